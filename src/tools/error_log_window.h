#pragma once

#include <QDialog>

namespace tovicut {

class ConsoleView;

/// The output of a failed run. It is not modal, stays in front, and deletes itself when it is closed.
class WindowProtection : public QDialog {
    Q_OBJECT

public:
    explicit WindowProtection(const QString& output, QWidget* parent = nullptr);

    /// The output of a further failed run, below the first.
    void addOutput(const QString& output);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ConsoleView* m_log;
};

} // namespace tovicut
