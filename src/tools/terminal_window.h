#pragma once

#include "model/batch_object.h"

#include <QWidget>

class QAbstractButton;
class QPrinter;

namespace tovicut {

class ConsoleView;

/// Shows the command line and the console output of one job. `TerminalWindows` makes and feeds these.
class TerminalWindow : public QWidget {
    Q_OBJECT

public:
    explicit TerminalWindow(const JobPtr& job, QWidget* parent = nullptr);

    /// Starts again from what the job's `EncodeTerminalOutput` holds.
    void reload();
    void addText(const QString& text);

    void saveLog(const QString& path);
    void PrintText(QPrinter& printer) const;

private:
    [[nodiscard]] bool isJobConverting() const;
    void askWhereToSave();
    void askForPrinter();
    void clearOutput();
    void trackEnd();

    WeakJobPtr m_job;
    ConsoleView* m_screen;
    QAbstractButton* m_tracking;
};

} // namespace tovicut
