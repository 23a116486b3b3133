#pragma once

#include <QLineEdit>
#include <QRegularExpression>

namespace tovicut {

/// A text field that limits what the user enters but shows any text that it is given, which neither a mask nor a
/// validator can do. Typing replaces a placeholder such as "Auto" whole.
class FilteredField : public QLineEdit {
    Q_OBJECT

public:
    /// An empty pattern admits everything.
    FilteredField(const QString& pattern, QString placeholder, QWidget* parent = nullptr);

    /// Keeps the cursor where it is when the field has this text already.
    void showText(const QString& text);

signals:
    /// The user has changed the text in a way that the pattern admits.
    void typed();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] bool admits(const QString& text) const;
    void filter(const QString& edited);
    void selectPlaceholder();

    QRegularExpression m_pattern;
    QString m_placeholder;
    QString m_accepted;
};

} // namespace tovicut
