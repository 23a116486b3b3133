#pragma once

#include "controls/lazy_window.h"
#include "mainwindow/settingslist/settings_rows.h"
#include "settingswindow/window_settings.h"
#include "tools/workspace.h"

#include <QObject>

namespace tovicut {

class MainWindow;
class SettingsList;

/// The ways to change a job's settings: the list in the settings column with its buttons, the settings window and the
/// preset menu.
class JobEditor : public QObject {
    Q_OBJECT

public:
    JobEditor(MainWindow& window, const Workspace& workspace);

    /// `position` is on the screen.
    void ShowPresetMenu(const JobPtr& job, const QPoint& position);

signals:
    /// The user wants to edit the range of this job.
    void trimmingRequested(const tovicut::JobPtr& job);

private:
    void edit(const SettingsRow& row);
    void ShowAddSettingsMenu();
    void removeSelectedRow();
    void askForPresetName();

    MainWindow& m_window;
    Batch& m_batch;
    FFmpegInUse& m_ffmpeg;
    SettingsList* m_list;
    LazyWindow<WindowSettings> m_settingsWindow;
};

} // namespace tovicut
