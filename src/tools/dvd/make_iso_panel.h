#pragma once

#include "tools/dvd/dvd_job.h"
#include "tools/merge/joining_panel.h"

class QCheckBox;
class QComboBox;

namespace tovicut {

/// Authors a video DVD from the sources of all jobs. Its choices last from one use to the next.
class ContainerControlMakeISO : public JoiningPanel {
    Q_OBJECT

public:
    explicit ContainerControlMakeISO(const Workspace& workspace, QWidget* parent = nullptr);

signals:
    /// The image is ready and the user wants it on a disc. It comes in time to hold the after-batch action.
    void burnRequested(const QString& image);

protected:
    void prepare(const JobPtr& lead) override;
    void preselect(const BatchSummary& summary) override;
    void start() override;

private:
    QComboBox* addMenu(const QString& caption, const char* name, const QStringList& rows);
    QCheckBox* addBox(const QString& caption, const char* name);

    void applyChoices();
    void makeImage(const QString& image);
    void offerBurning(const RunEnd& end);

    QComboBox* m_format;
    QComboBox* m_shape;
    QComboBox* m_borders;
    QComboBox* m_chapters;
    QCheckBox* m_burn;
    QCheckBox* m_removeVobFiles;
    BorderFilter m_borderFilter;
};

} // namespace tovicut
