#include "settingswindow/filtered_field.h"

#include <QKeyEvent>

namespace tovicut {

FilteredField::FilteredField(const QString& pattern, QString placeholder, QWidget* parent)
    : QLineEdit(parent),
      m_pattern(pattern.isEmpty() ? QString() : QRegularExpression::anchoredPattern(pattern)),
      m_placeholder(std::move(placeholder))
{
    connect(this, &QLineEdit::textEdited, this, &FilteredField::filter);
}

void FilteredField::showText(const QString& text)
{
    m_accepted = text;
    if (m_accepted == this->text())
        return;
    setText(m_accepted);
    if (hasFocus())
        selectPlaceholder();
    else
        setCursorPosition(0);
}

bool FilteredField::admits(const QString& text) const
{
    const QRegularExpressionMatch match = m_pattern.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    return text.isEmpty() || match.hasMatch() || match.hasPartialMatch();
}

void FilteredField::filter(const QString& edited)
{
    // A preset may bring a text that could not be typed, and the user must be able to delete it key by key.
    const bool shortensForeignText = !admits(m_accepted) && m_accepted != m_placeholder && m_accepted.contains(edited);
    if (admits(edited) || shortensForeignText) {
        m_accepted = edited;
        emit typed();
        return;
    }

    const auto cursor = static_cast<int>(cursorPosition() - (edited.size() - m_accepted.size()));
    setText(m_accepted);
    setCursorPosition(cursor);
    selectPlaceholder();
}

void FilteredField::selectPlaceholder()
{
    if (text() == m_placeholder)
        selectAll();
}

void FilteredField::keyPressEvent(QKeyEvent* event)
{
    selectPlaceholder();
    QLineEdit::keyPressEvent(event);
}

void FilteredField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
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
