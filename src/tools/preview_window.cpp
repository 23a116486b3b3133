/*
 * Lets the user pick a range of the selected job, shows the frames at its two ends, and hands the
 * range to the scheduler as a preview run. The slide holds the range: its refresh signal leads to
 * new frames, and the Preview button reads the same range when it starts the run. `m_previewedJob`
 * is changed through `setPreviewedJob` alone, which also decides whether Preview or Stop is on
 * show. The selected job is looked up in the batch afresh at each step, so none of these methods
 * depends on an earlier look.
 */
#include "tools/preview_window.h"

#include "base/time_text.h"
#include "controls/messages.h"
#include "controls/theme.h"
#include "controls/time_slide.h"
#include "controls/tool_window.h"
#include "engine/scheduler.h"
#include "media/preview_player.h"
#include "model/batch.h"
#include "model/preferences.h"
#include "tools/range_frames.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>

namespace tovicut {
namespace {

constexpr QSize viewSize(200, 180);

} // namespace

WindowPreview::WindowPreview(const Workspace& workspace, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_workspace(workspace),
      m_frames(new RangeFrames(viewSize)),
      m_slide(new TimeSlide(RangeMode::Preview)),
      m_muteAudio(new QCheckBox("Mute Audio (Faster)")),
      m_realTime(new QCheckBox("Realtime Update")),
      m_preview(new QPushButton("Preview")),
      m_stop(new QPushButton("Stop"))
{
    setWindowTitle("Preview");
    applyDarkLook(this);
    m_muteAudio->setChecked(true);
    arrange();
    // This must follow `arrange()`, which gives the buttons their parent: `show()` on a button
    // without one would open it as a window of its own.
    setPreviewedJob(nullptr);

    connect(m_slide, &TimeSlide::refreshRequested, this, &WindowPreview::PreviewUpdate);
    connect(m_realTime, &QCheckBox::toggled, m_slide, &TimeSlide::setLiveUpdate);
    connect(m_preview, &QPushButton::clicked, this, &WindowPreview::startPreview);
    connect(m_stop, &QPushButton::clicked, this, &WindowPreview::stopPreview);
    // The end of the run brings Preview back, not the click on Stop: `stopPreview` only asks the
    // scheduler and leaves the buttons alone.
    connect(&workspace.scheduler, &Scheduler::runEnded, this, [this](const RunEnd& end) {
        if (end.kind == RunKind::Preview)
            setPreviewedJob(nullptr);
    });
    // The job list is held meanwhile, but an import or "Remove All" still changes the selection.
    connect(&workspace.batch, &Batch::selectionChanged, this, [this] {
        // A hidden window can skip this, because `open()` loads the selection before it shows the
        // window.
        if (isVisible())
            loadSelectedJob();
    });
}

void WindowPreview::arrange()
{
    auto* row = new QHBoxLayout;
    row->addWidget(m_muteAudio);
    row->addWidget(m_realTime);
    row->addStretch();
    for (QPushButton* button : {m_preview, m_stop}) {
        button->setMinimumWidth(80);
        row->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 16);
    layout->setSpacing(10);
    // The window is held at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_frames);
    layout->addWidget(m_slide);
    layout->addLayout(row);
}

void WindowPreview::open()
{
    const JobPtr job = m_workspace.batch.selectedJob();
    if (!job || job->IsConverting)
        return;

    loadSelectedJob();
    presentToolWindow(this, m_workspace.preferences.previewWindowPosition);
}

void WindowPreview::closeEvent(QCloseEvent*)
{
    // A preview does not outlive its window. With no preview under way this does nothing.
    stopPreview();
    m_frames->clear();
}

void WindowPreview::moveEvent(QMoveEvent*)
{
    // Moves of the hidden window are not recorded, so the position passed on by `open()` is the
    // last one it had on screen.
    if (isVisible())
        m_workspace.preferences.previewWindowPosition = pos();
}

void WindowPreview::loadSelectedJob()
{
    const JobPtr job = m_workspace.batch.selectedJob();
    // Without a job the slide is set up with 0 seconds. A job that plays for 90 seconds gets a
    // slide of 90 with the stop at 90.
    const int playTime = job ? TimeToSeconds(playedTimeOf(*job)) : 0;
    m_slide->Initialise(playTime, {.stop = playTime});
    // A refresh leaves the old pictures up until new ones come, so without this the previous job's
    // frames would stand beside the new range. With no job selected, the views simply stay empty.
    m_frames->clear();
    PreviewUpdate();
}

void WindowPreview::PreviewUpdate()
{
    const JobPtr job = m_workspace.batch.selectedJob();
    if (!job)
        return;
    const double start = m_slide->range().start;
    // The end is worked out from the length that `startPreview` also passes on, so the second
    // picture matches the end of what is played: a start of 12 and a length of 5 ask for the frame
    // at 17.
    m_frames->refresh({.ffmpeg = m_workspace.preferences.SelectedFFmpegBinary,
                       .source = job->sourcePath,
                       .start = start,
                       .end = start + m_slide->length(),
                       .width = viewSize.width(),
                       .height = viewSize.height(),
                       .clockStart = job->FlacGranulesBegin});
}

void WindowPreview::startPreview()
{
    const JobPtr job = m_workspace.batch.selectedJob();
    if (!job) {
        showMessage(this, {"No batch file selected to preview", "Please select a batchfile."});
        return;
    }
    if (job->IsConverting || job->status == JobStatus::Queued)
        return;
    const Preferences& preferences = m_workspace.preferences;
    // This check comes before `setPreviewedJob`, since a return after it would leave Stop on show
    // with no run whose end could bring Preview back.
    if (const auto missing = missingPlayerMessage(preferences.PrefPreviewPlayer, preferences.SelectedFFmpegBinary)) {
        showMessage(this, *missing);
        return;
    }

    // The job is noted before the scheduler is called, so that a run which ends within that call
    // can still reset it. In the other order the reset would come first and Stop would stay.
    setPreviewedJob(job);
    m_workspace.scheduler.StartPreviewJob(job, {.startSeconds = m_slide->range().start,
                                                .lengthSeconds = m_slide->length(),
                                                .muteAudio = m_muteAudio->isChecked()});
}

void WindowPreview::stopPreview()
{
    // The job is held weakly, so one that has been destroyed meanwhile is not kept alive here, and
    // nothing is asked of the scheduler.
    if (const JobPtr job = m_previewedJob.lock())
        m_workspace.scheduler.stopPreview(job);
}

void WindowPreview::setPreviewedJob(const JobPtr& job)
{
    m_previewedJob = job;
    QPushButton* coming = job ? m_stop : m_preview;
    QPushButton* going = job ? m_preview : m_stop;
    // The order matters for the keyboard: a hidden button cannot take the focus, and hiding the
    // one that has it would make Qt pass it to some other widget. So the new button is shown
    // first, takes over the focus, and only then does the old one go.
    coming->show();
    if (focusWidget() == going)
        coming->setFocus();
    going->hide();
}

} // namespace tovicut
