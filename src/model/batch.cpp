#include "model/batch.h"

#include <algorithm>

namespace tovicut {
namespace {

/// Puts the job's own record in the place of each of the template's that `isOthers`, or leaves that place out where
/// the job has none: a place is left out only beyond the job's own records, which the copy then keeps in full.
template <typename Record, typename Predicate>
void keepOwnRecords(std::vector<Record>& chosen, const std::vector<Record>& own, Predicate isOthers)
{
    std::vector<Record> kept;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!isOthers(chosen[i]))
            kept.push_back(chosen[i]);
        else if (i < own.size())
            kept.push_back(own[i]);
    }
    chosen = std::move(kept);
}

} // namespace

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
    if (!m_settingsTemplate)
        return;
    // A sound or subtitle file was chosen for the recording of the job it came with, and would take the place of the
    // new job's own. The new job keeps its own record in that place; a paste, which is asked for, still shares the
    // file.
    JobSettings chosen = *m_settingsTemplate;
    keepOwnRecords(chosen.EncodeAudioStreamsObjects, job.EncodeAudioStreamsObjects,
                   [](const AudioObject& audio) { return !audio.ExternalFile.isEmpty(); });
    keepOwnRecords(chosen.EncodeSubtitleObjects, job.EncodeSubtitleObjects, [](const SubtitleObject& subtitle) {
        return (subtitle.SoftUseExternalFile && !subtitle.ExternalSoftSubtitleFile.isEmpty())
               || (subtitle.HardburningUseExternalFile && !subtitle.ExternalHardburningSubtitleFile.isEmpty());
    });
    CopyBatchSettings(chosen, job);
}

} // namespace tovicut
