#pragma once

#include "tools/merge/joining_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace tovicut {

/// Joins the sources of all jobs into one file, in the first job's format.
class ContainerControlMerging : public JoiningPanel {
    Q_OBJECT

public:
    explicit ContainerControlMerging(const Workspace& workspace, QWidget* parent = nullptr);

signals:
    /// The user wants the preset menu for the first job. `menuPosition` is on the screen.
    void formatMenuRequested(const tovicut::JobPtr& job, const QPoint& menuPosition);

protected:
    void prepare(const JobPtr& lead) override;
    void preselect(const BatchSummary& summary) override;
    void start() override;

private:
    void followFormatBox();
    void requestFormatMenu();
    void merge(const JobPtr& lead, const QString& name);

    QComboBox* m_mode;
    QLabel* m_reasons; ///< Why only re-encoding is offered, or nothing, and what the output will lack
    QCheckBox* m_sameFormat;
    QPushButton* m_chooseFormat;
};

} // namespace tovicut
