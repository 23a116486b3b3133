#pragma once

#include "commandline/state/build_context.h"
#include "commandline/state/build_request.h"
#include "model/batch_object.h"
#include "model/run_plan.h"

namespace tovicut {

/// Decides all that a run of the job will do. It changes no job, starts no program and writes only temporary files.
[[nodiscard]] RunPlan BuildCommandLine(const batchObject& job, const BuildContext& context,
                                       const BuildRequest& request = {});

/// Gives the job a plan that is no refusal, along with its output name and its status texts. From the moment the job is
/// queued or converting, no other build takes the plan's output names.
void adoptPlan(batchObject& job, RunPlan plan);

} // namespace tovicut
