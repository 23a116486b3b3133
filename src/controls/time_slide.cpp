/*
 * Keeps a bar and two time entries on the same range and signals what the user changes. The
 * entries hold the times: typing goes from them to the bar through updateSlider, and a drag goes
 * from the bar to them through takeDrag. Both ways end in updateLimitsAndLength, where each entry
 * becomes a limit of the other and the length and any complaint are renewed. Setting an entry's
 * time from code emits no Changed, so the two directions do not set each other off. A preview
 * keeps its length as a number of its own, apart from the stop.
 */
#include "controls/time_slide.h"

#include "base/time_text.h"
#include "controls/theme.h"
#include "controls/time_selector.h"
#include "controls/up_down_arrows.h"

#include <QBoxLayout>
#include <QLabel>

namespace tovicut {
namespace {

// In seconds, the upper limit for stepPreviewLength.
constexpr int longestPreview = 61;

} // namespace

TimeSlide::TimeSlide(RangeMode mode, QWidget* parent)
    : QWidget(parent),
      m_mode(mode),
      m_bar(new RangeBar(mode, this)),
      m_start(new TimeSelector(this)),
      m_stop(new TimeSelector(this)),
      m_length(new QLabel(this)),
      m_reason(new QLabel(this))
{
    m_start->setObjectName("TextFieldStartTime");
    m_stop->setObjectName("TextFieldStopTime");
    m_length->setObjectName("TextFieldLength");
    m_length->setFont(fontOfSize(mode == RangeMode::Trim ? 20 : 16));
    m_reason->setObjectName("RangeReason");
    m_reason->setWordWrap(true);
    m_reason->setStyleSheet("color: rgb(230, 70, 70)");
    m_reason->hide();
    arrange();

    connect(m_start, &TimeSelector::Changed, this, &TimeSlide::takeEntries);
    connect(m_stop, &TimeSelector::Changed, this, &TimeSlide::takeEntries);
    connect(m_bar, &RangeBar::dragged, this, &TimeSlide::takeDrag);
    connect(m_bar, &RangeBar::released, this, [this] {
        // A live trim has already asked for pictures at each step of the drag, so its release adds
        // nothing. A preview asks again on release even when it is live.
        if (!m_isLive || m_mode == RangeMode::Preview)
            emit refreshRequested();
    });
    Initialise(0, {});
}

void TimeSlide::arrange()
{
    auto* entries = new QHBoxLayout;
    entries->addWidget(m_start);
    entries->addStretch();
    if (m_mode == RangeMode::Trim) {
        entries->addWidget(m_length);
        entries->addStretch();
        entries->addWidget(m_stop);
    } else {
        auto* arrows = new UpDownArrows;
        arrows->setObjectName("LengthArrows");
        connect(arrows, &UpDownArrows::stepped, this, &TimeSlide::stepPreviewLength);
        entries->addWidget(new QLabel("Preview Length :"));
        entries->addWidget(m_length);
        entries->addWidget(arrows);
        // The hidden entry still holds the stop, which limits the start.
        m_stop->hide();
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(10);
    layout->addWidget(m_bar);
    layout->addLayout(entries);
    layout->addWidget(m_reason);
}

void TimeSlide::Initialise(int playTime, const ShownRange& range)
{
    m_playTime = playTime;
    // The limits of the previous range still stand here, so each entry gets new limits before its
    // time. Otherwise, after a start of 40, a new stop of 20 would be raised to 40. The stop comes
    // second because its lower limit is the new start.
    m_start->setLimits(0, playTime);
    m_start->setTime(range.start);
    m_start->setFrames(range.startFrames);
    m_stop->setLimits(m_start->time(), playTime);
    m_stop->setTime(range.stop);
    m_stop->setFrames(range.stopFrames);
    updateSlider();
    // No field is chosen for the user.
    setFocus();
}

ShownRange TimeSlide::range() const
{
    return {m_start->time(), m_stop->time(), m_start->frames(), m_stop->frames()};
}

int TimeSlide::length() const
{
    // Whole seconds alone count: from 10.5 to 12.0 the length is 2.
    return m_mode == RangeMode::Trim ? m_stop->time() - m_start->time() : m_previewLength;
}

QString TimeSlide::emptyRangeReason() const
{
    // The whole seconds keep the start before the stop, but the digits after the point may carry it past: 10.5 on a
    // clip that ends at 10.0.
    if (m_mode != RangeMode::Trim || m_playTime <= 0 || m_start->seconds() < m_stop->seconds())
        return {};
    const auto timeOf = [](const TimeSelector& entry) { return clockText(entry.time()) + '.' + entry.frames(); };
    return QString("The start, %1, lies %2 the end, %3: nothing is left to convert. Choose an earlier start.")
        .arg(timeOf(*m_start), m_start->seconds() > m_stop->seconds() ? "past" : "at", timeOf(*m_stop));
}

void TimeSlide::takeEntries()
{
    updateSlider();
    // Without a play time there is no range to report, yet the refresh is still requested.
    if (m_playTime > 0)
        emit rangeChanged();
    emit refreshRequested();
}

void TimeSlide::takeDrag(RangeEnd end, int time)
{
    (end == RangeEnd::Start ? m_start : m_stop)->setTime(time);
    // The bar is where the user has just dragged it, so it is not set again: updateSlider would
    // hand it whole seconds in the middle of the drag.
    updateLimitsAndLength();
    emit rangeChanged();
    if (m_isLive)
        emit refreshRequested();
}

void TimeSlide::stepPreviewLength(int step)
{
    // A step beyond the limits is dropped, not clamped: at 61 the up arrow changes and signals
    // nothing.
    const int length = m_previewLength + step;
    if (length < 1 || length > longestPreview)
        return;
    m_previewLength = length;
    takeEntries();
}

void TimeSlide::updateSlider()
{
    m_bar->setRange(m_start->time(), m_stop->time(), m_playTime);
    updateLimitsAndLength();
}

void TimeSlide::updateLimitsAndLength()
{
    // With a start of 10 and a stop of 20 in a play time of 60, the start may go from 0 to 20 and
    // the stop from 10 to 60. Both may meet on the same second, and fractions are not limited, so
    // emptyRangeReason has to look at the result.
    m_start->setLimits(0, m_stop->time());
    m_stop->setLimits(m_start->time(), m_playTime);
    // A trim shows a clock time, a preview its bare seconds in two digits: 3 reads "03".
    m_length->setText(m_mode == RangeMode::Trim ? clockText(length()) : QString::asprintf("%02d", length()));
    const QString reason = emptyRangeReason();
    m_start->setUntaken(reason);
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
}

} // namespace tovicut
