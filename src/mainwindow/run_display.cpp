/*
 * Connects the signals of the scheduler and the batch to the main window, the terminal windows,
 * the dialogs and the application's icon. The constructor makes the connections once, and from
 * then on the signals drive the display. Two things go by direct call instead: the scheduler hands
 * lines for review to a function set here, and a caller can ask for the selected job's terminal.
 */
#include "mainwindow/run_display.h"

#include "controls/pictures.h"
#include "engine/scheduler.h"
#include "mainwindow/icon_progress.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_toolbar.h"
#include "mainwindow/main_window.h"
#include "tools/run_dialogs.h"
#include "tools/terminal_windows.h"

#include <QApplication>

namespace tovicut {
namespace {

void showPlainIcon()
{
    QApplication::setWindowIcon(iconOf(Picture::flatVersion9128));
}

} // namespace

RunDisplay::RunDisplay(MainWindow& window, const Workspace& workspace)
    : m_window(window),
      m_workspace(workspace),
      m_terminals(new TerminalWindows(workspace.batch, &window)),
      m_dialogs(new RunDialogs(&window))
{
    followInWindow();
    followInTerminals();
    followOnDesktop();

    // Qt drops a connection when its receiver goes, but this function holds a bare pointer to this
    // object, which must live as long as the scheduler may call it.
    workspace.scheduler.setLineReviewer(
        [this](const QString& line, ReviewAnswer answer) { m_dialogs->review(line, std::move(answer)); });
}

void RunDisplay::showTerminalOfSelectedJob()
{
    m_terminals->show(m_workspace.batch.selectedJob());
}

void RunDisplay::followInWindow()
{
    const Scheduler* scheduler = &m_workspace.scheduler;
    // The state comes from two sources. Reading both afresh at either signal keeps the toolbar
    // right whichever of them changed.
    const auto updateToolbar = [this] {
        m_window.toolbar().showRunState(m_workspace.batch.IsAnyBatchItemConverting(), m_workspace.scheduler.isPaused());
    };
    connect(&m_workspace.batch, &Batch::jobStateChanged, this, updateToolbar);
    connect(scheduler, &Scheduler::pausedChanged, this, updateToolbar);

    connect(scheduler, &Scheduler::runStarted, this, [this](const JobPtr& job, RunKind kind) {
        // Runs of another kind slide no progress into the row.
        if (kind == RunKind::Conversion)
            m_window.jobList().slideProgressIn(job);
    });
    connect(scheduler, &Scheduler::runEnded, &m_window.jobList(), &JobList::closeSummary);
    connect(scheduler, &Scheduler::messageRaised, &m_window, &MainWindow::tell);
    connect(scheduler, &Scheduler::errorLogRaised, m_dialogs, &RunDialogs::showErrorLog);
}

void RunDisplay::followInTerminals()
{
    const Scheduler* scheduler = &m_workspace.scheduler;
    connect(scheduler, &Scheduler::runStarted, this,
            [this](const JobPtr& job, RunKind, const QString& output) { m_terminals->nameAfter(job, output); });
    connect(scheduler, &Scheduler::consoleCleared, m_terminals, &TerminalWindows::reload);
    connect(scheduler, &Scheduler::consoleTextAdded, m_terminals, &TerminalWindows::addText);
}

void RunDisplay::followOnDesktop()
{
    const Scheduler* scheduler = &m_workspace.scheduler;
    connect(scheduler, &Scheduler::iconProgressChanged, this, [this](qint64 progressSum, int convertingCount) {
        // The batch's size is read at each signal, so the icon follows jobs that were added or
        // removed meanwhile.
        QApplication::setWindowIcon(progressIcon(progressSum, convertingCount, m_workspace.batch.size()));
    });
    connect(scheduler, &Scheduler::iconProgressEnded, this, showPlainIcon);
    // Without a duration, the alert lasts until the window becomes active.
    connect(scheduler, &Scheduler::attentionRequested, this, [this] { QApplication::alert(&m_window); });
    connect(scheduler, &Scheduler::beepRequested, this, QApplication::beep);
    showPlainIcon();
}

} // namespace tovicut
