#pragma once

#include "commandline/command_line_builder.h"
#include "model/source_info.h"
#include "support/inspection.h"

#include <vector>

// A job's way from a file to its output, with the real ffmpeg and without the event loop.

namespace tovicut {

/// A job for a media file, with a built-in preset loaded. Its output folder is "out" in the scratch home.
JobPtr makeJob(const QString& source, const QString& preset = "H264 Main Profile [.mp4]");
/// The same for a source probed once for many jobs.
JobPtr makeJob(const QString& source, const SourceInfo& probed, const QString& preset);
/// What the program's probe finds of a media file, as a job is made of it.
SourceInfo probedForJob(const QString& source);

/// What the ffmpeg under test says of itself.
FFmpegCapabilities testCapabilities();

/// The plan of a job, under the preferences of a first start.
RunPlan planOf(const batchObject& job, const BuildRequest& request = {});
/// The plan of the first job of a batch.
RunPlan planOf(const std::vector<JobPtr>& batch, const BuildRequest& request);

/// The arguments of the line that writes the job's output.
QStringList argumentsOf(const batchObject& job);

/// What follows the last `option` among the arguments; empty when there is none.
QString valueOf(const QStringList& arguments, const QString& option);

struct Conversion {
    RunPlan plan;
    bool succeeded = false;
    QString log;    ///< The refusal, or every line that ran with ffmpeg's messages
    QString output; ///< The plan's `outputFile`

    [[nodiscard]] ProbedFile probed() const { return ffprobe(output); }
};

/// Runs a plan's extraction, scans and lines, up to the first line that fails. A DVD plan ends with its VOB files.
Conversion runPlan(const RunPlan& plan);

/// Builds the job and runs it: `ASSERT_TRUE(result.succeeded) << result.log`.
Conversion convert(const batchObject& job, const BuildRequest& request = {});

/// The same for a job that has to succeed. Returns its output, or throws with the log.
QString converted(const batchObject& job, const BuildRequest& request = {});

/// For a table of jobs each refused or done: whether this one was done, to be read further. One whose `refusal` is not
/// empty must have been refused before the run with that text, and any other must have succeeded.
bool isDoneAsTabled(const Conversion& conversion, const char* refusal);

} // namespace tovicut
