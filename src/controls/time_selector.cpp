#include "controls/time_selector.h"

#include "base/numbers.h"
#include "base/time_text.h"
#include "controls/theme.h"
#include "controls/up_down_arrows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>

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
        connect(field, &QLineEdit::editingFinished, this, [this, field] { finishField(field); });
    }

    QPalette colours;
    colours.setColor(QPalette::Text, Qt::lightGray);
    m_frames->setPalette(colours);
    connect(m_frames, &QLineEdit::textEdited, this, &TimeSelector::Changed);
    // An emptied fraction is none.
    connect(m_frames, &QLineEdit::editingFinished, this, [this] {
        if (m_frames->text().isEmpty()) {
            setFrames("0");
            emit Changed();
        }
    });
    layout->addWidget(m_frames);

    auto* arrows = new UpDownArrows;
    connect(arrows, &UpDownArrows::stepped, this, &TimeSelector::stepSelectedField);
    layout->addSpacing(4);
    layout->addWidget(arrows);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    showTime();
    setFrames("0");
}

TimeSelector::~TimeSelector()
{
    // The fields outlive this part of the selector: a field that loses the focus as it is deleted ends its editing, and
    // its handlers would run on a selector that is no longer one.
    for (QLineEdit* field : {m_clockFields[0], m_clockFields[1], m_clockFields[2], m_frames}) {
        field->removeEventFilter(this);
        field->disconnect(this);
    }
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

double TimeSelector::seconds() const
{
    return m_time + fractionOfSecond(frames());
}

void TimeSelector::setUntaken(const QString& reason)
{
    if (reason == m_untaken)
        return;
    const std::array fields{m_clockFields[0], m_clockFields[1], m_clockFields[2], m_frames};
    // The fields' own colours come back as the time is taken again.
    if (m_untaken.isEmpty()) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            m_ownPalettes[i] = fields[i]->palette();
    }
    m_untaken = reason;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QPalette colours = m_ownPalettes[i];
        if (!reason.isEmpty())
            colours.setColor(QPalette::Text, QColor(200, 30, 30));
        fields[i]->setPalette(colours);
        fields[i]->setToolTip(reason);
    }
}

bool TimeSelector::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = static_cast<QLineEdit*>(watched);
    // What the field told of the last edit stands until the next one.
    if (event->type() == QEvent::FocusIn) {
        m_selectedField = field;
        field->setProperty("refusal", QVariant());
    }
    // A full field takes no further digit, so typing has to replace its text.
    if (event->type() == QEvent::MouseButtonRelease)
        field->selectAll();
    // A shortcut such as Ctrl+A is no typing.
    if (const auto* key = dynamic_cast<QKeyEvent*>(event);
        key && event->type() == QEvent::KeyPress
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return refusesKey(field, key->text());
    return QWidget::eventFilter(watched, event);
}

bool TimeSelector::refusesKey(QLineEdit* field, const QString& key)
{
    if (key.isEmpty() || !key.at(0).isPrint())
        return false;
    // The mark between two fields goes on to the next one, as "1.5" in the seconds means a second and a half.
    const auto next = std::ranges::find(m_clockFields, field);
    const bool endsField = (key == ":" && next != m_clockFields.end() && *next != m_clockFields.back())
                           || (key == "." && field == m_clockFields.back());
    if (endsField) {
        QLineEdit* following = field == m_clockFields.back() ? m_frames : *std::next(next);
        following->setFocus(Qt::TabFocusReason);
        following->selectAll();
        return true;
    }
    QString text = field->text();
    if (field->hasSelectedText())
        text.remove(field->selectionStart(), field->selectedText().size());
    text.insert(field->hasSelectedText() ? field->selectionStart() : field->cursorPosition(), key);
    int position = 0;
    if (field->validator()->validate(text, position) == QValidator::Acceptable)
        return false;
    tell(field, key.at(0).isDigit() ? "A field holds two digits: select them to type others."
                                    : "A time takes digits alone, each field two: hours, minutes, seconds and the "
                                      "digits after the point.");
    return true;
}

void TimeSelector::tell(QLineEdit* field, const QString& reason)
{
    field->setProperty("refusal", reason);
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), reason, field);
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
    // Typed digits mean what they say: 75 seconds are 00:01:15, where an arrow would go round to 00.
    m_time = std::clamp(timeWith(field, leadingInt(field->text())), m_earliest, m_latest);
    // The "2" of "25" may be too early or the "9" of "90" too late: a field shows what is typed until it is full or
    // left.
    if (field->text().size() >= 2)
        finishField(field);
    emit Changed();
}

void TimeSelector::finishField(QLineEdit* field)
{
    if (const int typed = timeWith(field, leadingInt(field->text())); typed != m_time)
        tell(field, QString("%1 lies beyond the range, which takes %2 to %3.")
                        .arg(clockText(typed), clockText(m_earliest), clockText(m_latest)));
    showTime();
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
