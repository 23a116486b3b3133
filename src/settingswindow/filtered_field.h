#pragma once

#include <QLineEdit>

#include <functional>

namespace tovicut {

/// What to type in place of a text that a field does not take; empty for one that it takes.
using FieldReader = std::function<QString(const QString& text)>;

/// Has a field say where its text is typed whether the field takes it: a text that the reader does not take stands in
/// red, and its tool tip tells what to type instead. The text itself stays as typed, since a field that dropped a key
/// would turn "1.5" into 15.
void markUntaken(QLineEdit& field, FieldReader reader);

/// A text field that shows any text as it is typed or given. Typing replaces a placeholder such as "Auto" whole.
class FilteredField : public QLineEdit {
    Q_OBJECT

public:
    explicit FilteredField(QString placeholder, QWidget* parent = nullptr);

    /// Keeps the cursor where it is when the field has this text already.
    void showText(const QString& text);

signals:
    /// The user has changed the text.
    void typed();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void selectPlaceholder();

    QString m_placeholder;
    bool m_showsPlaceholder = false; ///< Given, not typed: a "-" that begins "-0.5" is the user's
};

} // namespace tovicut
