#pragma once

#include "model/batch.h"

#include <QAbstractListModel>

namespace tovicut {

/// The batch as a list of rows. A row holds only its file's name: the delegate paints from the job itself.
class JobListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit JobListModel(const Batch& batch, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    [[nodiscard]] QModelIndex indexOf(const JobPtr& job) const { return index(m_batch.rowOf(job)); }

private:
    const Batch& m_batch;
};

} // namespace tovicut
