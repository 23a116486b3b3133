/*
 * Shows the batch as flat rows by turning its signals into the paired begin and end calls of Qt's
 * models, and reads counts and names from the batch on demand, keeping no copy.
 */
#include "mainwindow/joblist/job_list_model.h"

#include <QFileInfo>

namespace tovicut {

JobListModel::JobListModel(const Batch& batch, QObject* parent) : QAbstractListModel(parent), m_batch(batch)
{
    connect(&batch, &Batch::jobAboutToBeAdded, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&batch, &Batch::jobAdded, this, [this] { endInsertRows(); });
    connect(&batch, &Batch::jobAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&batch, &Batch::jobRemoved, this, [this] { endRemoveRows(); });

    // Qt names the row before which the moved one lands, counted before the move.
    connect(&batch, &Batch::jobAboutToBeMoved, this,
            [this](int from, int to) { beginMoveRows({}, from, from, {}, to > from ? to + 1 : to); });
    // By the rule above, a job going from row 1 to row 3 is announced with 4, and one going from 3
    // to 1 with 1.
    connect(&batch, &Batch::jobMoved, this, [this] { endMoveRows(); });
}

int JobListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : m_batch.size();
}

QVariant JobListModel::data(const QModelIndex& index, int role) const
{
    const JobPtr job = m_batch.jobAt(index.row());
    if (!job || role != Qt::DisplayRole)
        return {};
    return QFileInfo(job->sourcePath).fileName();
}

} // namespace tovicut
