#include "model/batch.h"

#include <algorithm>

namespace tovicut {

JobPtr Batch::jobAt(int row) const
{
    return row >= 0 && row < size() ? m_jobs[row] : nullptr;
}

int Batch::rowOf(const JobPtr& job) const
{
    const auto found = std::ranges::find(m_jobs, job);
    return found == m_jobs.end() ? -1 : static_cast<int>(found - m_jobs.begin());
}

bool Batch::IsAnyBatchItemConverting() const
{
    return std::ranges::any_of(m_jobs, &batchObject::IsConverting);
}

bool Batch::IsAnyBatchItemQueued() const
{
    return std::ranges::find(m_jobs, JobStatus::Queued, &batchObject::status) != m_jobs.end();
}

void Batch::add(const JobPtr& job)
{
    emit jobAboutToBeAdded(size());
    m_jobs.push_back(job);
    emit jobAdded(job);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a reference could be to the very element that is erased.
bool Batch::remove(JobPtr job)
{
    const int row = rowOf(job);
    if (row < 0 || job->IsConverting)
        return false;

    if (job == selectedJob())
        select(jobAt(row + 1 < size() ? row + 1 : row - 1));
    emit jobAboutToBeRemoved(row);
    m_jobs.erase(m_jobs.begin() + row);
    emit jobRemoved(job);
    return true;
}

bool Batch::removeAll()
{
    if (IsAnyBatchItemConverting())
        return false;

    select(nullptr);
    while (!isEmpty())
        remove(m_jobs.back());
    return true;
}

bool Batch::move(const JobPtr& job, int row)
{
    const int from = rowOf(job);
    if (from < 0 || from == row || !jobAt(row) || IsAnyBatchItemConverting())
        return false;

    emit jobAboutToBeMoved(from, row);
    JobPtr moved = std::move(m_jobs[from]);
    m_jobs.erase(m_jobs.begin() + from);
    m_jobs.insert(m_jobs.begin() + row, std::move(moved));
    emit jobMoved();
    return true;
}

void Batch::select(const JobPtr& job)
{
    if (job == selectedJob())
        return;
    m_selected = job;
    emit selectionChanged(job);
}

bool Batch::canPasteSettings() const
{
    return rowOf(m_copied.lock()) >= 0;
}

void Batch::pasteSettingsOnto(const JobPtr& job)
{
    if (!job || !canPasteSettings())
        return;
    CopyBatchSettings(*m_copied.lock(), *job);
    announceSettings(job);
}

void Batch::SaveSettingsTemplate()
{
    if (const JobPtr job = selectedJob())
        m_settingsTemplate = job->settings();
}

void Batch::ApplySettingsTemplate(JobSettings& job) const
{
    if (m_settingsTemplate)
        CopyBatchSettings(*m_settingsTemplate, job);
}

} // namespace tovicut
