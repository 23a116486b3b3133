#include "controls/time_selector.h"

#include "base/numbers.h"
#include "base/time_text.h"
#include "controls/theme.h"
#include "controls/up_down_arrows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

constexpr int clockHeight = 16;
constexpr int framesHeight = 13;
constexpr int mostHundredths = 99;

/// A field wraps around, and carries nothing into its neighbour.
int wrapped(int value)
{
    return value > 59 ? 0 : value < 0 ? 59 : value;
}

} // namespace

TimeSelector::TimeSelector(QWidget* parent)
    : QWidget(parent),
      m_clockFields{makeField("Hours", clockHeight), makeField("Minutes", clockHeight),
                    makeField("Seconds", clockHeight)},
      m_frames(makeField("Frames", framesHeight))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(1);
    for (QLineEdit* field : m_clockFields) {
        layout->addWidget(field);
        layout->addWidget(new QLabel(field == m_clockFields.back() ? "." : ":"));
        connect(field, &QLineEdit::textEdited, this, [this, field] { takeTypedText(field); });
        connect(field, &QLineEdit::editingFinished, this, &TimeSelector::showTime);
    }

    QPalette colours;
    colours.setColor(QPalette::Text, Qt::lightGray);
    m_frames->setPalette(colours);
    connect(m_frames, &QLineEdit::textEdited, this, &TimeSelector::Changed);
    layout->addWidget(m_frames);

    auto* arrows = new UpDownArrows;
    connect(arrows, &UpDownArrows::stepped, this, &TimeSelector::stepSelectedField);
    layout->addSpacing(4);
    layout->addWidget(arrows);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    showTime();
    setFrames("0");
}

QLineEdit* TimeSelector::makeField(const QString& name, int textHeight)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setAccessibleName(name);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), field));
    field->setFont(fontOfSize(textHeight));
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setFixedSize(28, 25);
    field->installEventFilter(this);
    return field;
}

void TimeSelector::setTime(int seconds)
{
    m_time = std::clamp(seconds, m_earliest, m_latest);
    showTime();
}

void TimeSelector::setLimits(int earliest, int latest)
{
    m_earliest = earliest;
    m_latest = std::max(earliest, latest);
    if (m_time < m_earliest || m_time > m_latest)
        setTime(m_time);
}

QString TimeSelector::frames() const
{
    return m_frames->text();
}

void TimeSelector::setFrames(const QString& text)
{
    m_frames->setText(text);
}

bool TimeSelector::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn)
        m_selectedField = field;
    // A full field takes no further digit, so typing has to replace its text.
    if (event->type() == QEvent::MouseButtonRelease)
        field->selectAll();
    return QWidget::eventFilter(watched, event);
}

int TimeSelector::timeWith(const QLineEdit* field, int value) const
{
    int time = 0;
    for (const QLineEdit* each : m_clockFields)
        time = time * 60 + (each == field ? value : leadingInt(each->text()));
    return time;
}

int TimeSelector::allowedTimeWith(const QLineEdit* field, int value) const
{
    const int time = timeWith(field, value);
    const bool isAllowed = time >= m_earliest && time <= m_latest;
    return std::clamp(isAllowed ? timeWith(field, wrapped(value)) : time, m_earliest, m_latest);
}

void TimeSelector::takeTypedText(QLineEdit* field)
{
    const int value = leadingInt(field->text());
    const int typed = timeWith(field, value);
    m_time = allowedTimeWith(field, value);

    // The "2" of "25" may be too early where "25" is not.
    const bool isUnfinished = field->text().size() < 2 && typed <= m_time;
    if (!isUnfinished)
        showTime();
    emit Changed();
}

void TimeSelector::stepSelectedField(int step)
{
    if (!m_selectedField)
        return;

    showTime();
    if (m_selectedField == m_frames) {
        // The field holds the digits after the point: "5" is half a second, so an arrow steps a hundredth and writes
        // both digits, from "50" to "51".
        const int hundredths = static_cast<int>(std::lround(fractionOfSecond(frames()) * 100)) + step;
        setFrames(QString::number(hundredths > mostHundredths ? 0 : std::max(hundredths, 0)).rightJustified(2, '0'));
    } else {
        setTime(allowedTimeWith(m_selectedField, leadingInt(m_selectedField->text()) + step));
    }
    emit Changed();
}

void TimeSelector::showTime()
{
    QStringList texts = clockText(m_time).split(':');
    for (QLineEdit* field : m_clockFields)
        field->setText(texts.takeFirst());
}

} // namespace tovicut
