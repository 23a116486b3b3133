/*
 * Edits the trim range of one job, which `m_job` holds weakly from `open` until the window closes.
 * `load` carries the range from the job to the slide, and `storeRange` carries each change of the
 * slide back and announces it to the batch. Changes made elsewhere come in through `followJob`,
 * which ignores the window's own announcements by means of `m_isStoring`. The pictures are asked
 * for separately, by `previewTrim`.
 */
#include "tools/trimming_window.h"

#include "base/time_text.h"
#include "commandline/state/trimming.h"
#include "controls/theme.h"
#include "controls/time_slide.h"
#include "controls/tool_window.h"
#include "model/batch.h"
#include "model/preferences.h"
#include "tools/range_frames.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QScopedValueRollback>

namespace tovicut {
namespace {

constexpr QSize viewSize(280, 181);

ShownRange rangeOf(const batchObject& job)
{
    const auto orZero = [](const QString& frames) { return frames.isEmpty() ? QString("0") : frames; };
    // An empty stop time means the end of the job: one that plays for 90 seconds and has no stop
    // gets a range that ends at 90. Empty frame counts are shown as "0".
    return {.start = TimeToSeconds(job.EncodeTrimmingStart),
            .stop = TimeToSeconds(job.EncodeTrimmingStop.isEmpty() ? playedTimeOf(job) : job.EncodeTrimmingStop),
            .startFrames = orZero(job.EncodeTrimmingStartFrame),
            .stopFrames = orZero(job.EncodeTrimmingStopFrame)};
}

} // namespace

WindowTrimming::WindowTrimming(Batch& batch, const Preferences& preferences, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_batch(batch),
      m_preferences(preferences),
      m_frames(new RangeFrames(viewSize)),
      m_slide(new TimeSlide(RangeMode::Trim))
{
    setWindowTitle("Video Trimming");
    applyDarkLook(this);
    arrange();

    connect(m_slide, &TimeSlide::rangeChanged, this, &WindowTrimming::storeRange);
    connect(m_slide, &TimeSlide::refreshRequested, this, &WindowTrimming::previewTrim);
    connect(&batch, &Batch::jobSettingsChanged, this, &WindowTrimming::followJob);
    connect(&batch, &Batch::selectionChanged, this, [this](const JobPtr& job) {
        // The window stays with the job it was opened for, so selecting another job, or none,
        // closes it. Selecting the same job again does not.
        if (!job || job != m_job.lock())
            close();
    });
}

void WindowTrimming::arrange()
{
    auto* endCaption = new QLabel("End Frame");
    // The caption is as wide as the view below it and the other caption takes the rest of the row,
    // so "End Frame" begins at the left edge of the right-hand picture.
    endCaption->setFixedWidth(viewSize.width());
    auto* captions = new QHBoxLayout;
    captions->addWidget(new QLabel("Start Frame"), 1);
    captions->addWidget(endCaption);

    auto* liveUpdate = new QCheckBox("Realtime Update");
    connect(liveUpdate, &QCheckBox::toggled, m_slide, &TimeSlide::setLiveUpdate);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 16);
    layout->setSpacing(10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(captions);
    layout->addWidget(m_frames);
    layout->addWidget(m_slide);
    layout->addWidget(liveUpdate);
}

void WindowTrimming::open(const JobPtr& job)
{
    if (!job || job->IsConverting)
        return;

    // The job has to be set before `load()`, whose call of `previewTrim` returns at once when
    // there is none.
    m_job = job;
    m_frames->clear();
    load(*job);
    presentToolWindow(this);
}

void WindowTrimming::closeEvent(QCloseEvent*)
{
    // From here on, changes of the slide are neither stored nor previewed, as both handlers find
    // no job.
    m_job.reset();
    m_frames->clear();
}

void WindowTrimming::followJob(const JobPtr& job)
{
    if (m_isStoring || job != m_job.lock())
        return;
    // When trimming has been switched off for the job, there is no range left to edit.
    if (job->EncodeTrimming)
        load(*job);
    else
        close();
}

void WindowTrimming::load(const batchObject& job)
{
    m_slide->Initialise(TimeToSeconds(playedTimeOf(job)), rangeOf(job));
    previewTrim();
}

void WindowTrimming::storeRange()
{
    const JobPtr job = m_job.lock();
    if (!job)
        return;

    // All five fields are written before the change is announced, so listeners find times, length
    // and frames that belong together.
    const ShownRange range = m_slide->range();
    job->EncodeTrimmingStart = clockText(range.start);
    job->EncodeTrimmingStop = clockText(range.stop);
    job->EncodeTrimmingLength = clockText(m_slide->length());
    job->EncodeTrimmingStartFrame = range.startFrames;
    job->EncodeTrimmingStopFrame = range.stopFrames;

    // Loading our own change again would rewrite the field in which the user is typing.
    const QScopedValueRollback storing(m_isStoring, true);
    m_batch.announceSettings(job);
}

void WindowTrimming::previewTrim()
{
    const JobPtr job = m_job.lock();
    if (!job)
        return;
    // An empty range has no start picture, so the reason takes its place and no frames are
    // requested. `refresh` is reached only with a range that has some length.
    if (const QString reason = m_slide->emptyRangeReason(); !reason.isEmpty()) {
        m_frames->showStartReason(reason);
        return;
    }
    const ShownRange range = m_slide->range();
    // Both moments are worked out from the same clock texts and frame counts that `storeRange`
    // writes into the job, so the pictures show the stored trim, with any rounding by `clockText`
    // included.
    m_frames->refresh({.ffmpeg = m_preferences.SelectedFFmpegBinary,
                       .source = job->sourcePath,
                       .start = trimSeconds(clockText(range.start), range.startFrames),
                       .end = trimSeconds(clockText(range.stop), range.stopFrames),
                       .width = viewSize.width(),
                       .height = viewSize.height(),
                       .clockStart = job->FlacGranulesBegin});
}

} // namespace tovicut
