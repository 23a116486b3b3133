/*
 * Gives text fields two behaviours: a red mark on a text that a reader does not take, and a
 * placeholder that the next key replaces whole. The mark follows `textChanged`, which fires for
 * set and typed text alike. The placeholder flag is cleared by `textEdited`, which fires for the
 * user's changes alone.
 */
#include "settingswindow/filtered_field.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace tovicut {
namespace {

/// Watches one field's text. Its tool tip stands in front of the field's own, which the page sets as it shows a job.
class UntakenMark : public QObject {
public:
    UntakenMark(QLineEdit& field, FieldReader reader) : QObject(&field), m_field(field), m_reader(std::move(reader))
    {
        // Copied before `follow` can redden the field. Each later palette starts from this copy,
        // so a text that is taken again gets the field's own colour back.
        m_ownPalette = field.palette();
        field.installEventFilter(this);
        connect(&field, &QLineEdit::textChanged, this, &UntakenMark::follow);
        // The text already in the field sends no signal, so it is read once here.
        follow(field.text());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || m_reason.isEmpty())
            return QObject::eventFilter(watched, event);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_reason, &m_field);
        return true;
    }

private:
    void follow(const QString& text)
    {
        const QString reason = m_reader(text);
        if (reason == m_reason)
            return;
        m_reason = reason;
        QPalette palette = m_ownPalette;
        if (!m_reason.isEmpty())
            palette.setColor(QPalette::Text, QColor(200, 30, 30));
        m_field.setPalette(palette);
        m_field.setProperty("untaken", !m_reason.isEmpty());
    }

    QLineEdit& m_field;
    FieldReader m_reader;
    QPalette m_ownPalette;
    QString m_reason;
};

} // namespace

void markUntaken(QLineEdit& field, FieldReader reader)
{
    // The field is the parent and so deletes the mark.
    new UntakenMark(field, std::move(reader));
}

FilteredField::FilteredField(QString placeholder, QWidget* parent)
    : QLineEdit(parent), m_placeholder(std::move(placeholder))
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_showsPlaceholder = false;
        emit typed();
    });
}

void FilteredField::showText(const QString& text)
{
    // `setText` would send the cursor to the end, even in the middle of the user's typing.
    if (text == this->text())
        return;
    m_showsPlaceholder = !m_placeholder.isEmpty() && text == m_placeholder;
    setText(text);
    if (hasFocus())
        selectPlaceholder();
    else
        setCursorPosition(0);
}

void FilteredField::selectPlaceholder()
{
    if (m_showsPlaceholder)
        selectAll();
}

void FilteredField::keyPressEvent(QKeyEvent* event)
{
    // Selected before the base class sees the key, so that "5" typed into "Auto" gives "5".
    selectPlaceholder();
    QLineEdit::keyPressEvent(event);
}

void FilteredField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // Selected after the base class, which may set the cursor or the selection itself.
    selectPlaceholder();
}

void FilteredField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectPlaceholder();
}

void FilteredField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) // The field's own context menu
        emit left();
}

} // namespace tovicut
