/*
 * Turns a drag over the main window into an action on files. An event filter answers the drag
 * while it hovers, and on a drop it notes the paths and the job under the pointer, then lets the
 * event loop call `take`. There the items are sorted into one kind, which goes to the ffmpeg
 * setup, the file intake or the question about subtitles. A subtitle reaches its job only after
 * that question is answered.
 */
#include "mainwindow/drop_handler.h"

#include "base/text.h"
#include "controls/messages.h"
#include "mainwindow/ffmpeg_setup.h"
#include "mainwindow/file_intake.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_window.h"
#include "media/dropped_items.h"
#include "platform/name_bytes.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

namespace tovicut {
namespace {

// Addresses that are not local are left out in silence: two files and a web link give two paths,
// and a link alone gives an empty list, which makes the filter refuse the drag.
QStringList localFilesOf(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& address : data.urls()) {
        if (address.isLocalFile())
            paths << pathFromAddress(address);
    }
    return paths;
}

/// Returns why not, when the job cannot take the file.
std::optional<UserMessage> addSubtitleFile(batchObject& job, const QString& file, SubtitleKind kind)
{
    if (kind == SubtitleKind::Soft && containsText(job.EncodeContainer, "VOB"))
        return UserMessage{"FFmpeg (and Tovicut) does not support adding soft subtitles for VOB containers.",
                           "Please use hardburn subtitles instead."};
    // Both refusals come before the list is touched, so a refused file leaves the job's subtitles
    // as they were.
    if (auto refusal = refusalToAddSubtitle(job.EncodeSubtitleObjects, kind))
        return refusal;

    job.EncodeSubtitleObjects.push_back(
        kind == SubtitleKind::Soft
            ? SubtitleObject{.Type = kind, .SoftUseExternalFile = true, .ExternalSoftSubtitleFile = file}
            : SubtitleObject{
                .Type = kind, .HardburningUseExternalFile = true, .ExternalHardburningSubtitleFile = file});
    return std::nullopt;
}

} // namespace

DropHandler::DropHandler(MainWindow& window, const Workspace& workspace, FileIntake& intake, FFmpegSetup& ffmpegSetup)
    : m_window(window), m_workspace(workspace), m_intake(intake), m_ffmpegSetup(ffmpegSetup)
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

// Returning true keeps these three events from the window's own handlers, even when the drag is
// refused. All others pass through.
bool DropHandler::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return false;

    // The cast holds for all three types, as Qt derives the enter and move events from
    // `QDropEvent`.
    auto& drop = static_cast<QDropEvent&>(*event);
    const QStringList paths = localFilesOf(*drop.mimeData());
    // After a move the file manager would delete the files.
    drop.setDropAction(Qt::CopyAction);
    // Qt falls back to another action where the source does not offer copying, so the action is
    // read back: a drag that allows only a move is refused.
    drop.setAccepted(!paths.isEmpty() && drop.dropAction() == Qt::CopyAction);

    // The file manager's drag hangs for as long as this event is being handled.
    if (drop.isAccepted() && event->type() == QEvent::Drop)
        QTimer::singleShot(0, this, [this, paths, job = jobUnder(drop)] { take(paths, job); });
    return true;
}

// The event was sent to the window, so its position is mapped from there to the list's viewport.
// Gives null while the list is hidden.
JobPtr DropHandler::jobUnder(const QDropEvent& event) const
{
    const JobList& list = m_window.jobList();
    return list.isVisible() ? list.jobAt(list.viewport()->mapFrom(&m_window, event.position().toPoint())) : nullptr;
}

void DropHandler::take(const QStringList& paths, const JobPtr& jobUnderPointer)
{
    m_window.raise();
    m_window.activateWindow();

    const DropTarget target = jobUnderPointer ? DropTarget::JobRow : DropTarget::Window;
    const Drop drop = sortDroppedItems(paths, target, m_workspace.preferences);
    for (const UserMessage& message : drop.skipped)
        m_window.tell(message);

    switch (drop.kind) {
    case Drop::Kind::Nothing: break;
    // Only the first file counts here and for a subtitle, while `ImportFiles` gets the whole list.
    case Drop::Kind::FFmpegExecutable: m_ffmpegSetup.InstallDroppedFFmpeg(drop.files.first()); break;
    case Drop::Kind::FFmpegMissing: m_ffmpegSetup.showMissing(); break;
    case Drop::Kind::Subtitle: AttachDroppedSubtitle(drop.files.first(), jobUnderPointer); break;
    case Drop::Kind::Files: m_intake.ImportFiles(drop.files); break;
    }
}

// `job` must not be null, since its source path is read at once for the message.
void DropHandler::AttachDroppedSubtitle(const QString& file, const JobPtr& job)
{
    const QString hard = "Hardburning";
    const QString soft = "Soft Subtitles";
    const UserMessage message{"Subtitles dropped on " + QFileInfo(job->sourcePath).fileName(),
                              "Do you want to use this for Hardburning subtitles or adding Soft Subtitles?"};
    // The file, the job and both button texts are captured by value, so they outlast this call.
    // Any answer but the two leaves the job unchanged.
    ask(&m_window, {message, {hard, soft}}, [=, this](const QString& answer) {
        if (answer != hard && answer != soft)
            return;
        if (const auto refusal = addSubtitleFile(*job, file, answer == hard ? SubtitleKind::Hard : SubtitleKind::Soft))
            m_window.tell(*refusal);
        else
            m_workspace.batch.announceSettings(job);
    });
}

} // namespace tovicut
