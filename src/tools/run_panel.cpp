/*
 * Carries a panel through one run of a fixed kind. Start calls the derived class, which calls
 * `showRunning` once the run is under way; from then on job changes feed the progress row, until
 * the scheduler reports the end of a run of that kind and `finished` is emitted. `m_isRunning`
 * ties this together: it gates the progress, the Enter key and the final signal.
 */
#include "tools/run_panel.h"

#include "engine/scheduler.h"
#include "model/batch.h"
#include "tools/progress_row.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <utility>

namespace tovicut {

RunPanel::RunPanel(const Workspace& workspace, RunKind kind, QWidget* parent)
    : PanelCard(parent),
      m_workspace(workspace),
      m_kind(kind),
      m_progress(new ProgressRow),
      m_cancel(new QPushButton("Cancel")),
      m_start(new QPushButton("Start")),
      m_stop(new QPushButton("Stop"))
{
    arrange(m_progress, {m_cancel, m_start, m_stop});
    m_start->setDefault(true);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        cancel();
        emit finished();
    });
    connect(m_start, &QPushButton::clicked, this, [this] {
        // With an empty batch the click does nothing, so `start()` is entered from here only when
        // there is a lead job.
        if (leadJob())
            start();
    });
    // The panel does not change here. It waits for `runEnded`, as it does for a run that ends by
    // itself.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_workspace.scheduler.stop(leadJob()); });
    connect(&workspace.batch, &Batch::jobStateChanged, this, &RunPanel::followJob);
    connect(&workspace.scheduler, &Scheduler::runEnded, this, &RunPanel::followEnd);
}

void RunPanel::addRow(const QString& caption, QWidget* field)
{
    form().addRow(caption, field);
}

void RunPanel::addOption(const QString& caption, QWidget* field)
{
    addRow(caption, field);
    m_options << field;
}

void RunPanel::addGap()
{
    form().addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void RunPanel::showReady()
{
    setRunning(false);
}

void RunPanel::showRunning()
{
    // Else the focus would pass to Stop, where a second press of the same key ends the run.
    setFocus();
    setRunning(true);
}

void RunPanel::setRunning(bool running)
{
    m_isRunning = running;
    // Clearing in both directions keeps the figures of the last run from showing when the next one
    // starts.
    m_progress->clear();
    m_progress->setVisible(running);
    m_cancel->setVisible(!running);
    m_start->setVisible(!running);
    m_stop->setVisible(running);
    for (QWidget* option : std::as_const(m_options))
        option->setEnabled(!running);
}

JobPtr RunPanel::leadJob() const
{
    return m_workspace.batch.jobAt(0);
}

void RunPanel::followJob(const JobPtr& job)
{
    // The plan may be null, so it is tested before its kind is read.
    if (m_isRunning && job->plan && job->plan->kind == m_kind)
        m_progress->showProgressOf(*job);
}

void RunPanel::followEnd(const RunEnd& end)
{
    // The kind is compared first, so the end of another kind of run leaves the flag alone. The
    // exchange lets `finished` out once per run. Buttons and options keep their running state
    // until `showReady()` is called.
    if (end.kind == m_kind && std::exchange(m_isRunning, false))
        emit finished();
}

void RunPanel::setStartable(bool startable)
{
    m_start->setEnabled(startable);
}

void RunPanel::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, as when a minimised window returns, and
    // then the focus stays where the user had it.
    if (!event->spontaneous())
        m_start->setFocus();
}

// Enter presses Start unless Cancel has the focus. `click()` does nothing on a disabled button, so
// `setStartable(false)` holds for the key too. During a run the key goes to the base class.
void RunPanel::keyPressEvent(QKeyEvent* event)
{
    // Qt heeds a default button only in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_isRunning)
        (m_cancel->hasFocus() ? m_cancel : m_start)->click();
    else
        PanelCard::keyPressEvent(event);
}

} // namespace tovicut
