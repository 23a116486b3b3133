#pragma once

#include "mainwindow/joblist/job_row_geometry.h"
#include "mainwindow/joblist/progress_slides.h"

#include <QAbstractItemDelegate>

#include <optional>
#include <unordered_map>

namespace tovicut {

/// Paints a job's row from the job as it stands.
class JobRowDelegate : public QAbstractItemDelegate {
public:
    JobRowDelegate(const Batch& batch, const ProgressSlides& slides) : m_batch(batch), m_slides(slides) {}

    [[nodiscard]] JobRowGeometry geometryOf(const JobPtr& job, int rowWidth) const;

    [[nodiscard]] RowHit hover() const { return m_hover; }
    void setHover(const RowHit& hover) { m_hover = hover; }

    /// Whether the state button that the row shows at the moment stops its job; nothing where the row was never shown.
    [[nodiscard]] std::optional<bool> showsStop(const batchObject& job) const;
    void forget(const batchObject& job) { m_stopShown.erase(&job); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const Batch& m_batch;
    const ProgressSlides& m_slides;
    RowHit m_hover;
    /// What each row's state button showed when it was last painted. A job that ended is still shown with its stop
    /// button until its row is painted again, which a busy machine may put off for seconds.
    mutable std::unordered_map<const batchObject*, bool> m_stopShown;
};

} // namespace tovicut
