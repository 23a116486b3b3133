/*
 * Shows what the sources have in common, keeps a snapshot of the lead job for taking back, and
 * asks where to write the joined file. open() takes the snapshot before the derived panel's
 * prepare() may change anything, and cancel() puts it back. showSummary() is the shared refresh:
 * it fills the rows and then hands the same summary to the derived panel's preselect().
 */
#include "tools/merge/joining_panel.h"

#include "commandline/state/output_names.h"
#include "controls/eliding_label.h"
#include "controls/save_dialog.h"
#include "media/ffmpeg_in_use.h"
#include "media/input_file_types.h"
#include "model/batch.h"
#include "platform/special_folders.h"

namespace tovicut {
namespace {

QString proposedName(const QString& source, const QString& suffix)
{
    // Only the last dot counts: "clip.v2.mov" with the suffix "-merged" gives "clip.v2-merged".
    const QString name = QFileInfo(source).fileName();
    return name.contains('.') ? name.left(name.lastIndexOf('.')) + suffix : name;
}

/// Where the lead job's own conversion would write: the output folder, or its source's where the user chose that.
QString outputFolderOf(const batchObject& lead, const Preferences& preferences)
{
    const QString folder = preferences.PrefOutputFolderSameAsSource || lead.destinationPath.isEmpty()
                               ? QFileInfo(lead.sourcePath).absolutePath()
                               : lead.destinationPath;
    // The chosen folder may have been removed or may not be a folder at all; the desktop then
    // takes its place.
    return QFileInfo(folder).isDir() ? folder : desktopFolder();
}

} // namespace

JoiningPanel::JoiningPanel(const Workspace& workspace, RunKind kind, const QString& filesCaption, QWidget* parent)
    : RunPanel(workspace, kind, parent),
      m_files(addSummaryRow(filesCaption, "mergeFilesLabel")),
      m_videoCodec(addSummaryRow("Video Codec :", "mergeVideoCodecLabel")),
      m_resolution(addSummaryRow("Resolution :", "mergerresolutionLabel")),
      m_frameRate(addSummaryRow("FPS :", "mergeFPSLabel")),
      m_audioCodec(addSummaryRow("Audio Codec :", "mergeAudioCodecLabel"))
{
    addGap();

    // Files can still be dropped on the window, and the run takes them too.
    connect(&workspace.batch, &Batch::jobAdded, this, [this] {
        // A hidden panel needs no refresh, as open() makes one. During a run the refresh would
        // reach preselect() and change the options under it.
        if (isVisible() && !isRunning())
            showSummary();
    });
}

QLabel* JoiningPanel::addSummaryRow(const QString& caption, const char* name)
{
    auto* value = new ElidingLabel;
    value->setObjectName(name);
    addRow(caption, value);
    return value;
}

void JoiningPanel::open()
{
    const JobPtr lead = leadJob();
    Batch& batch = workspace().batch;
    // This must come before prepare(), which may change the job and the defaults alike.
    m_before = Before{lead, lead->settings(), batch.defaults()};
    batch.select(lead);
    showReady();
    showSummary();
    prepare(lead);
}

void JoiningPanel::cancel()
{
    // Emptying the snapshot first makes a second cancel do nothing.
    const std::optional<Before> before = std::exchange(m_before, std::nullopt);
    if (!before)
        return;
    Batch& batch = workspace().batch;
    batch.defaults() = before->defaults;
    // The snapshot holds the job weakly, so it may be gone by now. The defaults are restored even
    // then.
    if (const JobPtr lead = before->lead.lock()) {
        // The cast limits the assignment to the JobSettings part; whatever else the job holds
        // stays as it is.
        static_cast<JobSettings&>(*lead) = before->settings;
        batch.announceSettings(lead);
    }
}

void JoiningPanel::showSummary()
{
    const BatchSummary summary =
        CheckMergeCompatibility(workspace().batch.BatchList(), workspace().ffmpeg.capabilities().majorVersion);
    m_files->setText(QString::number(summary.files));
    m_videoCodec->setText(summary.videoCodec);
    m_resolution->setText(summary.resolution);
    m_frameRate->setText(summary.frameRate);
    m_audioCodec->setText(summary.audioCodec);
    preselect(summary);
}

void JoiningPanel::askForName(const NameRequest& request, std::function<void(const JobPtr&, const QString&)> chosen)
{
    const JobPtr lead = leadJob();
    // The callback keeps the lead job that was asked about, so the answer goes to that one even if
    // the batch has another first job by then.
    askWhereToSave(window(),
                   {.title = request.title,
                    .folder = outputFolderOf(*lead, workspace().preferences),
                    .proposal = proposedName(lead->sourcePath, request.suffix),
                    .extension = request.extension.isEmpty() ? outputExtensionOf(*lead) : request.extension,
                    .typedExtensions = knownFileExtensions(),
                    .prompt = request.prompt},
                   [lead, chosen = std::move(chosen)](const QString& path) { chosen(lead, path); });
}

} // namespace tovicut
