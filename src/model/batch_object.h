#pragma once

#include "model/job_settings.h"
#include "model/run_plan.h"
#include "model/source_info.h"

#include <QImage>

#include <memory>
#include <optional>

namespace tovicut {

enum class JobStatus {
    Idle,
    Queued,
    Encoding,
    StopRequested,
    ImagesExtracted, ///< A movie-to-images run has ended well
};

/// One job: a source file, what is to become of it, and how far that has come. All paths are absolute.
struct batchObject : SourceInfo, JobSettings {
    QString sourcePath;
    QString destinationPath; ///< The output folder at the time of the import
    QString outputFile;      ///< Empty until the job is first built or the user names it
    QString outputPreviewFile;
    QImage screenshot;

    JobStatus status = JobStatus::Idle;
    bool IsConverting = false; ///< A run of any kind is in progress
    bool IsConverted = false;  ///< The latest conversion ended well

    /// What the job's queued or running run does. Its temporary files go when the last copy of it does.
    std::optional<RunPlan> plan;

    // Written while the job runs.
    double Encoding_Progress = 0; ///< Percent
    int qValue = 0;
    QString StatusText;
    QString EncodeElapsedTime;
    QString EncodeRemainingTime;
    QString EncodedFileSize;
    QString EncodeTerminalOutput;

    // The summary of the latest build of the job's command lines.
    QString StatusVideoText;
    QStringList StatusVideoNotes; ///< For the tool tip of the video's status
    QString StatusAudioText;
    QStringList StatusAudioNotes; ///< For the tool tip of the audio's status
    QString StatusSubtitlesText;
    QString StatusFilterText;
    QString StatusOutputFileText;
    std::optional<UserMessage> StatusRefusal; ///< Why Start would refuse the job as its settings stand; its row says it

    [[nodiscard]] const JobSettings& settings() const { return *this; }
};

/// Jobs are moved and removed while others run, so whoever needs one holds the job itself and never its row.
using JobPtr = std::shared_ptr<batchObject>;
using WeakJobPtr = std::weak_ptr<batchObject>;

} // namespace tovicut
