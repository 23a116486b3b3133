/*
 * Makes the program's objects, connects them and carries the program from its start to its end.
 * Files arrive through `start` or `takeOver`; while the installation guide is up, they and their
 * hand-overs are parked in two members and passed to the intake when the guide finishes. The
 * program ends either because the main window has closed or through `end`. Both ways share one
 * flag, refuse the pending hand-overs, save the preferences and emit `finished`, so whichever
 * comes first does this alone.
 */
#include "app/tovicut.h"

#include "base/build_settings.h"
#include "controls/help_book.h"
#include "controls/messages.h"
#include "controls/tool_window.h"
#include "mainwindow/front_screen.h"
#include "mainwindow/job_commands.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_toolbar.h"
#include "mainwindow/settings_column.h"
#include "media/dropped_items.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/held_folder.h"
#include "platform/special_folders.h"
#include "preferences/preferences_file.h"
#include "tools/installation_guide.h"
#include "tools/media_info_window.h"
#include "update/bundle.h"
#include "update/spark_plug.h"

#include <QAbstractButton>
#include <QDir>
#include <QProcess>

#include <functional>
#include <tuple>
#include <utility>

namespace tovicut {
namespace {

// Runs while `m_preferences` is being initialized and also hands the loader the defaults inside
// `m_batch`, so `m_batch` must be declared before `m_preferences`.
Preferences storedPreferences(NewJobDefaults& defaults)
{
    Preferences preferences;
    LoadPreferences(preferences, defaults);
    return preferences;
}

} // namespace

// The menu bar is a child of `m_window` and is deleted with it, hence the plain pointer. The last
// two members are given functions that make their windows, not the windows themselves.
Tovicut::Tovicut(Desktop& desktop, const UpdateSetup& updates)
    : m_preferences(storedPreferences(m_batch.defaults())),
      m_ffmpeg(m_preferences),
      m_scheduler(m_batch, m_preferences, m_ffmpeg, desktop),
      m_workspace{m_batch, m_preferences, m_ffmpeg, m_scheduler, desktop},
      m_window(m_batch, m_preferences),
      m_menuBar(new MainMenuBar(&m_window)),
      m_updater(new SparkPlug(updates, desktop, std::bind_front(&MainWindow::mayQuit, &m_window), &m_window)),
      m_ffmpegSetup(m_window, m_workspace),
      m_intake(m_window, m_workspace, m_ffmpegSetup),
      m_dropHandler(m_window, m_workspace, m_intake, m_ffmpegSetup),
      m_runDisplay(m_window, m_workspace),
      m_sourceTools(m_window, m_workspace),
      m_joiningTools(m_window, m_workspace),
      m_imageTools(m_window, m_workspace),
      m_jobEditor(m_window, m_workspace),
      m_jobRefusals(m_workspace),
      m_preferencesWindow([this] { return makePreferencesWindow(); }),
      m_about([this] { return new WindowAbout(&m_window); })
{
    std::ignore = makePrivatePath(applicationFolder());
    holdOutputFolder(m_preferences.OutputFolder);
    // Many systems have no such folder, and ffmpeg creates none.
    if (m_preferences.OutputFolder == moviesFolder())
        QDir().mkpath(moviesFolder());

    m_window.setMenuBar(m_menuBar);
    connectMenus();
    connectMainWindow();
    connectJobButtons();
    connectQuitting();
    connectUpdates();
}

void Tovicut::start(const QStringList& files)
{
    if (m_preferences.AutoCheckUpdate && m_updater->setup().hasFeed())
        m_updater->StartUpdateCheck(CheckKind::Silent);
    if (!m_preferences.SelectedFFmpegBinary.isEmpty()) {
        open(files);
        return;
    }
    // Without a chosen ffmpeg the files wait for the guide. `finished` comes whether the dialog is
    // accepted or rejected, so they are opened even if the user dismisses it.
    m_filesAfterGuide = files;
    m_guide = new WindowHowToInstall(m_workspace.desktop, &m_window);
    connect(m_guide, &QDialog::finished, this, [this] {
        // `std::exchange` empties each list as it is read, so nothing is delivered twice. The
        // files go in first, because the hand-overs answered next are waiting for them.
        open(std::exchange(m_filesAfterGuide, {}));
        m_intake.answerOnceImported(std::exchange(m_handOversAfterGuide, {}));
    });
    m_guide->show();
}

void Tovicut::takeOver(const QStringList& files, const HandOverPtr& handOver)
{
    // While the guide is up, the main window and the files wait behind it.
    QWidget* front = &m_window;
    // The pointer is null if no guide was made or it has been deleted, and a finished guide is no
    // longer visible. Both cases take the direct way below.
    if (m_guide && m_guide->isVisible()) {
        m_filesAfterGuide += files;
        if (handOver)
            m_handOversAfterGuide.push_back(handOver);
        front = m_guide;
    } else {
        m_window.show();
        m_intake.OpenDocuments(files, handOver);
    }
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    front->setWindowState((front->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    front->raise();
    front->activateWindow();
}

// Covers the hand-overs parked behind the guide as well as those the intake holds. The parked list
// is emptied before the loop, so a second call does not refuse them again.
void Tovicut::refuseHandOvers()
{
    // Files that are not jobs yet would never be converted by a program that ends.
    for (const HandOverPtr& handOver : std::exchange(m_handOversAfterGuide, {}))
        handOver->refuse();
    m_intake.refuseHandOvers();
}

void Tovicut::leavePreferencesAlone(const UserMessage& reason)
{
    // Nothing sets this back: from here on `savePreferences` returns without writing.
    m_writesPreferences = false;
    tell(reason);
}

void Tovicut::tell(const UserMessage& message)
{
    // The timer fires only once the event loop runs, so this may be called before `start` has
    // shown the window. The message is copied because the caller's may be gone by then.
    QTimer::singleShot(0, &m_window, [this, message] { showMessage(&m_window, message); });
}

void Tovicut::end()
{
    // A second call, or one after the window has closed, does nothing.
    if (std::exchange(m_isEnding, true))
        return;
    refuseHandOvers();
    emit ending();
    const auto conclude = [this] {
        savePreferences();
        emit finished();
    };
    // With nothing running, no `runEnded` would come to conclude on.
    if (!m_scheduler.isRunning()) {
        conclude();
        return;
    }
    // `runEnded` can come while other runs are still going, so each one checks again. The helper
    // object is the connection's context: deleting it cuts the connection, and `conclude` runs
    // once.
    auto* const waiting = new QObject(this);
    connect(&m_scheduler, &Scheduler::runEnded, waiting, [this, waiting, conclude] {
        if (!m_scheduler.isRunning()) {
            delete waiting;
            conclude();
        }
    });
    // Comes after the connection, so that a run which ends during this call is not missed.
    m_scheduler.stopEverything();
}

void Tovicut::open(const QStringList& files)
{
    m_window.show();
    if (files.isEmpty())
        return;

    QStringList paths;
    for (const QString& file : files)
        paths << QFileInfo(file).absoluteFilePath();
    m_intake.ImportFiles(withFoldersWalked(paths));
}

void Tovicut::connectMenus()
{
    const auto on = [this](MenuCommand command, auto handler) {
        connect(m_menuBar->action(command), &QAction::triggered, this, handler);
    };
    on(MenuCommand::AddItem, [this] { m_intake.AddFiles(); });
    on(MenuCommand::About, [this] { m_about.present(); });
    on(MenuCommand::CheckUpdate, [this] { m_updater->StartUpdateCheck(CheckKind::Visible); });
    if (!m_updater->setup().hasFeed())
        m_menuBar->hideItem(MenuCommand::CheckUpdate);
    on(MenuCommand::Preferences, [this] { m_preferencesWindow.present(); });
    // Closes the window instead of calling `end`, so the window can still refuse. If it does
    // close, its `closed` signal ends the program.
    on(MenuCommand::FileQuit, [this] { m_window.close(); });
    on(MenuCommand::SettingCopyItem, [this] { copySettings(m_window, m_batch); });
    on(MenuCommand::SettingPasteItem, [this] { pasteSettings(m_window, m_batch); });
    on(MenuCommand::SettingPasteAllItem, [this] { pasteSettingsOntoAll(m_batch); });
    // With no tutorials of the maker's on the web, the user guide that comes with the program takes their place.
    if (QString(BuildSettings::tutorialsUrl).isEmpty())
        on(MenuCommand::HelpTutorials, [this] { OpenHelpBook(&m_window, m_workspace.desktop, HelpPage::UserGuide); });
    else
        linkMenuItem(MenuCommand::HelpTutorials, BuildSettings::tutorialsUrl);
    linkMenuItem(MenuCommand::HelpVisitTovicutWebsite, BuildSettings::makerUrl);
}

void Tovicut::linkMenuItem(MenuCommand command, const QString& address)
{
    // The lambda copies the address, since callers pass C strings and the `QString` made from them
    // is a temporary.
    connect(m_menuBar->action(command), &QAction::triggered, this,
            [this, address] { m_workspace.desktop.open(QUrl(address)); });
    if (address.isEmpty())
        m_menuBar->hideItem(command);
}

void Tovicut::connectMainWindow()
{
    const auto on = [this](ToolbarItem item, auto handler) {
        connect(m_window.toolbar().action(item), &QAction::triggered, this, handler);
    };
    on(ToolbarItem::Add, [this] { m_intake.AddFiles(); });
    on(ToolbarItem::RemoveAll, [this] { removeAllJobs(m_window, m_batch); });
    on(ToolbarItem::Convert, [this] { m_scheduler.convertOrStop(); });
    on(ToolbarItem::Pause, [this] { m_scheduler.togglePause(); });
    on(ToolbarItem::FFmpegInfo, [this] { m_ffmpegSetup.showInformation(); });

    const FrontScreen* front = &m_window.frontScreen();
    connect(front, &FrontScreen::addFilesClicked, &m_intake, &FileIntake::AddFiles);
    // Triggers the menu's action instead of opening the window here, so both ways share one
    // handler.
    connect(front, &FrontScreen::preferencesClicked, m_menuBar->action(MenuCommand::Preferences), &QAction::trigger);
    connect(front, &FrontScreen::userGuideClicked, this,
            [this] { OpenHelpBook(&m_window, m_workspace.desktop, HelpPage::UserGuide); });

    connect(&m_window.jobList(), &JobList::stateButtonClicked, &m_scheduler, &Scheduler::startOrStop);
}

void Tovicut::connectJobButtons()
{
    // The handlers below ask for the selected job when the button is clicked, not when they are
    // connected, so they follow the selection. Those that read its source path need a job to be
    // selected.
    const auto on = [this](JobButton button, auto handler) {
        connect(m_window.settingsColumn().button(button), &QAbstractButton::clicked, this, handler);
    };
    on(JobButton::Terminal, [this] { m_runDisplay.showTerminalOfSelectedJob(); });
    on(JobButton::MediaInfo,
       [this] { presentToolWindow(new WindowMediaInfo(m_batch.selectedJob()->sourcePath, &m_window)); });
    on(JobButton::Reveal, [this] { m_workspace.desktop.reveal(m_batch.selectedJob()->sourcePath); });
    on(JobButton::SaveAs, [this] { chooseOutputFile(m_window, m_workspace); });

    connect(&m_jobEditor, &JobEditor::trimmingRequested, &m_sourceTools, &SourceTools::openTrimming);
}

WindowPreferences* Tovicut::makePreferencesWindow()
{
    auto* window = new WindowPreferences(m_preferences, m_workspace.desktop, &m_window);
    connect(&m_ffmpegSetup, &FFmpegSetup::installed, window, &WindowPreferences::showExecutables);
    connect(window, &WindowPreferences::ffmpegChosen, &m_window, &MainWindow::ChangeMainPanel);
    // Goes through the menu's action, so a check asked for here is the same visible one.
    connect(window, &WindowPreferences::updateCheckRequested, m_menuBar->action(MenuCommand::CheckUpdate),
            &QAction::trigger);
    if (!m_updater->setup().hasFeed())
        window->hideUpdatePage();
    return window;
}

void Tovicut::connectQuitting()
{
    connect(&m_scheduler, &Scheduler::aboutToShutDown, this, &Tovicut::savePreferences);
    // This only asks the window to close; saving and `finished` follow from `closed` below.
    connect(&m_scheduler, &Scheduler::quitRequested, &m_window, &QWidget::close);
    connect(&m_window, &MainWindow::closed, this, [this] {
        // If `end` is still waiting for runs to stop, the flag is already set. A window closed
        // meanwhile does nothing here, and `end` saves and emits `finished` after the last run.
        if (std::exchange(m_isEnding, true))
            return;
        refuseHandOvers();
        savePreferences();
        emit finished();
    });
}

void Tovicut::connectUpdates()
{
    connect(m_updater, &SparkPlug::QuitButtonClicked, &m_window, &QWidget::close);
    connect(m_updater, &SparkPlug::InstallationComplete, this, &Tovicut::relaunch);
}

// If the window refuses to close, no new program is started and this one carries on.
void Tovicut::relaunch()
{
    // Closing writes the preferences, so it comes first. The new program is the one child that must outlive us.
    if (m_window.close())
        QProcess::startDetached(executableOf(m_updater->setup().installedBundle), {});
}

void Tovicut::savePreferences()
{
    if (!m_writesPreferences)
        return;
    // The geometry has to be stored before the write, or the file would miss it.
    m_window.storeGeometry();
    SavePreferences(m_preferences, m_batch.defaults());
}

} // namespace tovicut
