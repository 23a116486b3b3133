/*
 * Leads to one entry of one job through a weak pointer that is looked up anew at each use, so a
 * copy kept by a late caller never keeps the job alive.
 */
#include "settingswindow/editor.h"

namespace tovicut {

Editor::Editor(Batch& batch, const Preferences& preferences, const JobPtr& job, const SettingsEntry& entry,
               QWidget& page, FFmpegCapabilities ffmpeg)
    : m_batch(&batch),
      m_preferences(&preferences),
      m_job(job),
      m_entry(entry),
      m_page(&page),
      m_ffmpeg(std::move(ffmpeg))
{
}

std::optional<Subject> Editor::subject() const
{
    const JobPtr job = m_job.lock();
    // The row is tested first, since `hasEntry` is given the dereferenced job.
    if (m_batch->rowOf(job) < 0 || !hasEntry(*job, m_entry))
        return std::nullopt;
    return Subject{*job, m_entry.index, m_ffmpeg, m_preferences};
}

void Editor::edit(const Change& change) const
{
    if (const std::optional<Subject> current = subject()) {
        change(*current);
        m_batch->announceSettings(m_job.lock());
    }
}

} // namespace tovicut
