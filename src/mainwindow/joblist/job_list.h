#pragma once

#include "mainwindow/joblist/job_list_model.h"
#include "mainwindow/joblist/job_row_delegate.h"
#include "mainwindow/joblist/progress_slides.h"

#include <QListView>
#include <QPointer>

#include <optional>
#include <vector>

namespace tovicut {

/// The rows of the batch. Its selection and the batch's selected job follow each other.
class JobList : public QListView {
    Q_OBJECT

public:
    explicit JobList(Batch& batch, QWidget* parent = nullptr);

    /// In the order of their rows.
    [[nodiscard]] std::vector<JobPtr> selectedJobs() const;
    /// The job under a point of the viewport; null for none.
    [[nodiscard]] JobPtr jobAt(const QPoint& point) const;

    /// The list takes no clicks and no keys while this window shows, so that the job it works on stays selected.
    void holdWhileVisible(QWidget* window);

    void slideProgressIn(const JobPtr& job) { m_slides.slideIn(job); }
    void closeSummary();

signals:
    /// `menuPosition` is on the screen.
    void presetBoxClicked(const tovicut::JobPtr& job, const QPoint& menuPosition);
    void stateButtonClicked(const tovicut::JobPtr& job);
    void aboutToRemoveJobs();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    struct RowDrag {
        WeakJobPtr job;
        QPoint start;
        std::optional<int> gap; ///< The row before which the job would land; nothing until the pointer has moved
    };

    [[nodiscard]] bool takesInput() const;
    [[nodiscard]] RowHit hitAt(const QPoint& point) const;
    [[nodiscard]] int topOfRow(int row) const { return row * jobRowHeight - verticalOffset(); }

    void selectJobOfRows();
    void selectRowOfJob(const JobPtr& job);
    void repaintJob(const JobPtr& job);
    void setHover(const RowHit& hover);
    void activate(const RowHit& hit);
    void dragRowTo(const QPoint& point);
    void removeSelectedJobs();

    Batch& m_batch;
    JobListModel m_model;
    ProgressSlides m_slides;
    JobRowDelegate m_delegate;
    std::vector<QPointer<QWidget>> m_holders;
    QPointer<QWidget> m_summary;
    std::optional<RowDrag> m_drag;
};

} // namespace tovicut
