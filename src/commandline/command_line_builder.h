#pragma once

#include "commandline/build_request.h"
#include "model/batch_object.h"
#include "model/ffmpeg_capabilities.h"
#include "model/preferences.h"
#include "model/run_plan.h"

#include <span>

namespace tovicut {

/// What a build needs to know beyond its job.
struct BuildContext {
    const Preferences& preferences;
    FFmpegCapabilities capabilities;
    /// The sources of a merge or a DVD image, and the jobs whose planned outputs are taken names.
    std::span<const JobPtr> BatchList;
};

/// Decides all that a run of the job will do. It changes no job, starts no program and writes only temporary files.
[[nodiscard]] RunPlan BuildCommandLine(const batchObject& job, const BuildContext& context,
                                       const BuildRequest& request = {});

/// Gives the job a plan that is no refusal, along with its output name and its status texts. From the moment the job is
/// queued or converting, no other build takes the plan's output names.
void adoptPlan(batchObject& job, RunPlan plan);

} // namespace tovicut
