#pragma once

#include "tools/workspace.h"

#include <QObject>

namespace tovicut {

class MainWindow;
class RunDialogs;
class TerminalWindows;

/// Shows what the scheduler does: in the toolbar and the rows, in terminal windows and error logs, and on the icon.
class RunDisplay : public QObject {
    Q_OBJECT

public:
    RunDisplay(MainWindow& window, const Workspace& workspace);

    void showTerminalOfSelectedJob();

private:
    void followInWindow();
    void followInTerminals();
    void followOnDesktop();

    MainWindow& m_window;
    Workspace m_workspace;
    TerminalWindows* m_terminals;
    RunDialogs* m_dialogs;
};

} // namespace tovicut
