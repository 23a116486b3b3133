#pragma once

#include "commandline/state/build_context.h"
#include "commandline/state/build_request.h"
#include "model/batch_object.h"
#include "model/run_plan.h"

namespace tovicut {

/// Decides all that a run of the job will do. It changes no job, starts no program and writes only temporary files.
[[nodiscard]] RunPlan BuildCommandLine(const batchObject& job, const BuildContext& context,
                                       const BuildRequest& request = {});

/// The encoders that the job's video and audio records choose, as its lines would use them where nothing else decides:
/// what they take can be asked before there is a source to build the lines from.
[[nodiscard]] QStringList encodersChosenBy(const JobSettings& job, const FFmpegCapabilities& capabilities);

/// Gives the plan a main line of the user's own. Such a line may leave out any stream and any length, but what it
/// writes must still be readable and hold all that ffmpeg wrote; where it names an output file in place of the job's,
/// that file is the one judged, shown and kept. An output that is no file is judged by ffmpeg's ending alone.
void takeEditedLine(RunPlan& plan, const QString& line);

/// Gives the job a plan that is no refusal, along with its output name and its status texts. From the moment the job is
/// queued or converting, no other build takes the plan's output names.
void adoptPlan(batchObject& job, RunPlan plan);

} // namespace tovicut
