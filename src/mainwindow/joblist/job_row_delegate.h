#pragma once

#include "mainwindow/joblist/job_row_geometry.h"
#include "mainwindow/joblist/progress_slides.h"

#include <QAbstractItemDelegate>

namespace tovicut {

/// Paints a job's row from the job as it stands.
class JobRowDelegate : public QAbstractItemDelegate {
public:
    JobRowDelegate(const Batch& batch, const ProgressSlides& slides) : m_batch(batch), m_slides(slides) {}

    [[nodiscard]] JobRowGeometry geometryOf(const JobPtr& job, int rowWidth) const;

    [[nodiscard]] RowHit hover() const { return m_hover; }
    void setHover(const RowHit& hover) { m_hover = hover; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const Batch& m_batch;
    const ProgressSlides& m_slides;
    RowHit m_hover;
};

} // namespace tovicut
