#pragma once

#include "base/user_message.h"
#include "model/batch.h"
#include "model/preferences.h"

#include <QMainWindow>

#include <deque>

class QStackedWidget;

namespace tovicut {

class FrontScreen;
class JobList;
class MainToolbar;
class PanelPage;
class SettingsColumn;
class StatusLine;

/// Whether the toolbar items that change the batch stay usable while a panel shows.
enum class BatchItems { Enabled, Disabled };

/// Arranges the pieces of the window and switches its pages. What their buttons do is connected from outside.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Batch& batch, Preferences& preferences);

    [[nodiscard]] MainToolbar& toolbar() const { return *m_toolbar; }
    [[nodiscard]] StatusLine& statusLine() const { return *m_statusLine; }
    [[nodiscard]] FrontScreen& frontScreen() const { return *m_frontScreen; }
    [[nodiscard]] JobList& jobList() const { return *m_jobList; }
    [[nodiscard]] SettingsColumn& settingsColumn() const { return *m_settingsColumn; }

    /// Shows the job area, the front screen or the first steps, as the batch and the known ffmpeg call for. The window
    /// follows the batch by itself.
    void ChangeMainPanel();

    /// Puts a tool's page in the job list's place, and keeps it as a child.
    void enterPanel(PanelPage* page, BatchItems items);
    /// Brings back the job list and the whole toolbar. Emptying the batch does so too.
    void leavePanel();

    /// Shows a message as soon as the earlier ones have been read.
    void tell(const UserMessage& message);

    /// Makes the window taller, as far as the screen allows, when its rows do not fit.
    void growToShowJobs();
    /// Notes its place and size in the preferences.
    void storeGeometry();

    /// False while a job converts, which the user is then told.
    [[nodiscard]] bool mayQuit();

signals:
    /// The user has closed the window, which ends the program.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void arrange();
    void restorePlace();
    void showFirstMessage();

    Batch& m_batch;
    Preferences& m_preferences;
    MainToolbar* m_toolbar;
    StatusLine* m_statusLine;
    FrontScreen* m_frontScreen;
    QWidget* m_gettingStarted;
    JobList* m_jobList;
    SettingsColumn* m_settingsColumn;
    QWidget* m_jobArea;
    QStackedWidget* m_pages;
    QStackedWidget* m_listSide;
    std::deque<UserMessage> m_messages;
};

} // namespace tovicut
