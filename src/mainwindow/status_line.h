#pragma once

#include "model/batch.h"

#include <QLabel>

namespace tovicut {

/// The bar above the pages. It counts the jobs, and follows the batch by itself.
class StatusLine : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(const Batch& batch, QWidget* parent = nullptr);

    /// Shows a text in place of the counts, until it is called with an empty one.
    void showActivity(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateBatchStatusLine();

    const Batch& m_batch;
    QString m_activity;
};

} // namespace tovicut
