#pragma once

#include <QPlainTextEdit>

namespace tovicut {

/// Read-only plain text from a child process, in a fixed-width font.
class ConsoleView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ConsoleView(const QString& text = {}, QWidget* parent = nullptr);

    /// Adds to the end, and leaves the selection and the scroll position alone.
    void addText(const QString& text);

private:
    bool m_endsInCarriageReturn = false;
};

} // namespace tovicut
