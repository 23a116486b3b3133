#pragma once

#include "app/main_menu_bar.h"
#include "controls/lazy_window.h"
#include "engine/scheduler.h"
#include "mainwindow/drop_handler.h"
#include "mainwindow/ffmpeg_setup.h"
#include "mainwindow/file_intake.h"
#include "mainwindow/image_tools.h"
#include "mainwindow/job_editor.h"
#include "mainwindow/job_refusals.h"
#include "mainwindow/joining_tools.h"
#include "mainwindow/main_window.h"
#include "mainwindow/run_display.h"
#include "mainwindow/source_tools.h"
#include "media/ffmpeg_in_use.h"
#include "preferences/window_preferences.h"
#include "tools/about_window.h"
#include "tools/workspace.h"
#include "update/update_setup.h"

#include <QPointer>

namespace tovicut {

class SparkPlug;

/// The application object: it makes the program's objects and connects them.
class Tovicut : public QObject {
    Q_OBJECT

public:
    /// Reads the preferences file.
    explicit Tovicut(Desktop& desktop, const UpdateSetup& updates = {});

    /// Shows the main window, after the installation guide when no ffmpeg is known, and imports the files.
    void start(const QStringList& files = {});

    /// Files that another start of the program has handed over, which are taken as a file manager's documents. With
    /// none, that start only asked for the window.
    void takeOver(const QStringList& files, const tovicut::HandOverPtr& handOver = {});

    /// For a program that runs beside another of the same preferences: it tells the user why, once its window shows,
    /// and leaves the preferences to the other.
    void leavePreferencesAlone(const UserMessage& reason);

    /// Tells the user what is wrong once the window shows: started from a file manager, the program has no terminal
    /// that would show it.
    void tell(const UserMessage& message);

    /// Ends the program however the windows stand, as a logout asks: the runs stop as Stop would stop them, and the
    /// preferences are written before `finished`.
    void end();

    [[nodiscard]] const Workspace& workspace() const { return m_workspace; }
    [[nodiscard]] MainWindow& window() { return m_window; }

signals:
    /// `end` has begun, and the program converts nothing more: what another start hands over now is not taken.
    void ending();
    /// The main window has been closed and the preferences are written.
    void finished();

private:
    void connectMenus();
    void connectMainWindow();
    void connectJobButtons();
    void connectQuitting();
    void connectUpdates();
    void linkMenuItem(MenuCommand command, const QString& address);
    void refuseHandOvers();

    WindowPreferences* makePreferencesWindow();

    void open(const QStringList& files);
    void savePreferences();
    void relaunch();

    // Each of these may refer to those above it.
    Batch m_batch;
    Preferences m_preferences;
    FFmpegInUse m_ffmpeg;
    Scheduler m_scheduler;
    Workspace m_workspace;
    MainWindow m_window;
    MainMenuBar* m_menuBar;
    SparkPlug* m_updater;
    FFmpegSetup m_ffmpegSetup;
    FileIntake m_intake;
    DropHandler m_dropHandler;
    RunDisplay m_runDisplay;
    SourceTools m_sourceTools;
    JoiningTools m_joiningTools;
    ImageTools m_imageTools;
    JobEditor m_jobEditor;
    JobRefusals m_jobRefusals;
    LazyWindow<WindowPreferences> m_preferencesWindow;
    LazyWindow<WindowAbout> m_about;
    QPointer<QDialog> m_guide;
    QStringList m_filesAfterGuide;
    std::vector<HandOverPtr> m_handOversAfterGuide;
    bool m_isEnding = false;
    bool m_writesPreferences = true;
};

} // namespace tovicut
