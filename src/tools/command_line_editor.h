#pragma once

#include <QDialog>

#include <functional>
#include <optional>

namespace tovicut {

/// Lets the user change a command line before it runs. It is modal once shown, and deletes itself when it is closed.
class WindowFFMPGLineEdit : public QDialog {
    Q_OBJECT

public:
    /// `answer` receives the text as typed after "Use", and nothing after any other way out.
    WindowFFMPGLineEdit(const QString& line, std::function<void(const std::optional<QString>&)> answer,
                        QWidget* parent = nullptr);
};

} // namespace tovicut
