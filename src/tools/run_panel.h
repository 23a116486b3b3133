#pragma once

#include "engine/run_end.h"
#include "tools/panel_card.h"
#include "tools/workspace.h"

namespace tovicut {

class ProgressRow;

/// A panel that takes the job list's place for one run, which the first job carries: a form above the progress row
/// and the buttons. While the run lasts, Stop stands in for Cancel and Start, and the options are locked.
class RunPanel : public PanelCard {
    Q_OBJECT

signals:
    /// The user has cancelled, or the run has ended in whatever way.
    void finished();

protected:
    RunPanel(const Workspace& workspace, RunKind kind, QWidget* parent);

    /// The Start button. It calls `showRunning` if it does start the run.
    virtual void start() = 0;
    /// The Cancel button, before the panel goes.
    virtual void cancel() {}

    void addRow(const QString& caption, QWidget* field);
    /// A row that is locked while the run lasts.
    void addOption(const QString& caption, QWidget* field);
    void addGap();

    void showReady();
    void showRunning();
    /// Greys Start out where the run cannot be made, as the panel's own rows say.
    void setStartable(bool startable);
    [[nodiscard]] bool isRunning() const { return m_isRunning; }

    [[nodiscard]] const Workspace& workspace() const { return m_workspace; }
    /// Null when the batch is empty.
    [[nodiscard]] JobPtr leadJob() const;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setRunning(bool running);
    void followJob(const JobPtr& job);
    void followEnd(const RunEnd& end);

    Workspace m_workspace;
    RunKind m_kind;
    QList<QWidget*> m_options;
    ProgressRow* m_progress;
    QPushButton* m_cancel;
    QPushButton* m_start;
    QPushButton* m_stop;
    bool m_isRunning = false;
};

} // namespace tovicut
