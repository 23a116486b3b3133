/*
 * Connects the controls that change a job's settings to the job itself: the list with its buttons,
 * the settings window, and the menus for presets and additions. Menus and sheets answer later
 * through signals, so their handlers hold on to the job they were opened for. Each change is made
 * on the job directly and then announced through the batch. The settings window is closed before
 * jobs or records that it may be showing go away.
 */
#include "mainwindow/job_editor.h"

#include "engine/scheduler.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_window.h"
#include "mainwindow/preset_menu.h"
#include "mainwindow/save_preset_window.h"
#include "mainwindow/settings_column.h"
#include "mainwindow/settingslist/add_menu.h"
#include "mainwindow/settingslist/settings_list.h"
#include "media/ffmpeg_in_use.h"
#include "presets/preset_choice.h"

#include <QAbstractButton>
#include <QApplication>

namespace tovicut {

JobEditor::JobEditor(MainWindow& window, const Workspace& workspace)
    : m_window(window),
      m_batch(workspace.batch),
      m_ffmpeg(workspace.ffmpeg),
      m_list(new SettingsList(workspace.batch)),
      m_settingsWindow([&window, workspace] {
          // The capabilities are passed as a function, so the window can ask for the current ones
          // after ffmpeg has been examined, not just those known when it was built.
          return new WindowSettings(
              workspace.batch, workspace.preferences, [&ffmpeg = workspace.ffmpeg] { return ffmpeg.capabilities(); },
              &window);
      })
{
    SettingsColumn& column = window.settingsColumn();
    column.setList(m_list);
    connect(m_list, &SettingsList::editClicked, this, &JobEditor::edit);
    connect(column.button(JobButton::AddStream), &QAbstractButton::clicked, this, &JobEditor::ShowAddSettingsMenu);
    connect(column.button(JobButton::RemoveStream), &QAbstractButton::clicked, this, &JobEditor::removeSelectedRow);
    connect(column.button(JobButton::SavePreset), &QAbstractButton::clicked, this, &JobEditor::askForPresetName);
    connect(&window.jobList(), &JobList::presetBoxClicked, this, &JobEditor::ShowPresetMenu);

    // A window that has not been built needs no news, and ifBuilt avoids building it just for
    // this.
    connect(&workspace.ffmpeg, &FFmpegInUse::learnt, this, [this] {
        if (WindowSettings* settings = m_settingsWindow.ifBuilt())
            settings->ffmpegLearnt();
    });

    const auto closeSettings = [this] { m_settingsWindow.close(); };
    connect(&workspace.scheduler, &Scheduler::closeSettingsRequested, this, closeSettings);
    // The list emits this before it removes anything, so the window closes while its job is still
    // in the batch.
    connect(&window.jobList(), &JobList::aboutToRemoveJobs, this, closeSettings);
}

// A queued job may start while a menu is open, so each choice looks at the job again.
void JobEditor::ShowPresetMenu(const JobPtr& job, const QPoint& position)
{
    if (!job || job->IsConverting)
        return;

    auto* menu = new PresetMenu(*job, &m_window);
    connect(menu, &PresetMenu::builtInPresetChosen, this, [this, job](const BuiltInPreset& preset) {
        if (job->IsConverting)
            return;
        m_settingsWindow.close();
        choosePreset(preset, *job, m_batch.defaults());
        m_batch.announceSettings(job);
    });
    connect(menu, &PresetMenu::userPresetChosen, this, [this, job](const UserPreset& preset, int menuPosition) {
        if (job->IsConverting)
            return;
        choosePreset(preset, menuPosition, *job, m_batch.defaults());
        m_batch.announceSettings(job);
    });
    menu->popup(position);
}

void JobEditor::ShowAddSettingsMenu()
{
    auto* menu = new AddMenu(&m_window);
    // The job is fixed when the menu opens; selecting another one meanwhile does not redirect the
    // addition.
    connect(menu, &AddMenu::chosen, this, [this, job = m_batch.selectedJob()](const Addition& addTo) {
        if (job->IsConverting)
            return;
        // An addition that is refused is explained to the user and not announced as a change.
        if (const Refusal refusal = addTo(*job))
            m_window.tell(*refusal);
        else
            m_batch.announceSettings(job);
    });
    menu->popup(m_window.settingsColumn().button(JobButton::AddStream)->mapToGlobal(QPoint(0, 2)));
}

void JobEditor::edit(const SettingsRow& row)
{
    // A row without an entry stands for the job's range, which is edited outside the settings
    // window.
    if (!row.entry) {
        m_settingsWindow.close();
        emit trimmingRequested(m_batch.selectedJob());
        return;
    }
    if (row.entry->page == SettingsPage::Video)
        QApplication::beep();
    m_settingsWindow->open(*row.entry);
    m_ffmpeg.askRestForPages();
}

void JobEditor::removeSelectedRow()
{
    const std::optional<SettingsRow> row = m_list->selectedRow();
    if (!row)
        return;

    // Left open, an editor would go on with the record that moves into the place of this one.
    m_settingsWindow.close();
    // The record is removed from the job directly, so the announcement has to come last, when the
    // job has its new settings.
    const JobPtr job = m_batch.selectedJob();
    removeRecordOf(*row, *job);
    m_batch.announceSettings(job);
}

void JobEditor::askForPresetName()
{
    auto* sheet = new WindowSaveUserPreset(&m_window);
    // The sheet stays open while the user types, so the job is captured now and the preset is made
    // from it whatever is selected later.
    connect(sheet, &WindowSaveUserPreset::named, this, [this, job = m_batch.selectedJob()](const QString& name) {
        // A returned message means that saving failed; only a preset that was saved leads to an
        // announcement.
        if (const std::optional<UserMessage> failure = saveAsUserPreset(name, *job))
            m_window.tell(*failure);
        else
            m_batch.announceSettings(job);
    });
    sheet->show();
}

} // namespace tovicut
