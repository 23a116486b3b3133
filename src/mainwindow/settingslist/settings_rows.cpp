/*
 * Turns a job's settings into rows for the list, and takes the record behind a row out of the job
 * again. A row does not point into the job: it holds a page and an index into that page's vector.
 * It therefore fits only the job as it was when the rows were made, and after a removal the rows
 * must be made anew, since later indexes have moved down by one.
 */
#include "mainwindow/settingslist/settings_rows.h"

namespace tovicut {

std::vector<SettingsRow> settingsRowsOf(const JobSettings& job)
{
    using enum SettingsPage;
    std::vector<SettingsRow> rows;
    // Each caption starts with a blank. The painter leaves the room for it instead of drawing it.
    const auto add = [&](const QString& name, std::optional<SettingsEntry> entry) {
        rows.push_back({' ' + name, entry});
    };
    const auto addEntry = [&](SettingsPage page, int index = 0) {
        const SettingsEntry entry{page, index};
        add(titleOf(job, entry), entry);
    };

    addEntry(General);
    addEntry(Advanced);
    if (job.EncodeTrimming)
        add("Trimming", std::nullopt);
    if (job.EncodeMetadataObjects)
        addEntry(Metadata);
    if (job.EncodeVideoStreamsObjects)
        add("Video (" + job.EncodeVideoStreamsObjects->codec + ')', SettingsEntry{Video});
    for (int index = 0; index < std::ssize(job.EncodeAudioStreamsObjects); ++index)
        addEntry(Audio, index);
    // Soft and hard subtitles share one vector, and the index counts both: soft, hard, soft get 0,
    // 1 and 2, which is what removeRecordOf erases by.
    for (int index = 0; index < std::ssize(job.EncodeSubtitleObjects); ++index)
        addEntry(job.EncodeSubtitleObjects[index].Type == SubtitleKind::Soft ? SoftSubtitle : HardSubtitle, index);
    for (int index = 0; index < std::ssize(job.EncodeFilterObjects); ++index)
        addEntry(Filter, index);
    return rows;
}

void removeRecordOf(const SettingsRow& row, JobSettings& job)
{
    if (!row.entry) {
        job.EncodeTrimming = false;
        return;
    }

    using enum SettingsPage;
    // The index is not checked, so it must lie within the vector.
    const auto removeFrom = [&row](auto& records) { records.erase(records.begin() + row.entry->index); };
    switch (row.entry->page) {
    case General:
    case Advanced: break;
    case Metadata: job.EncodeMetadataObjects.reset(); break;
    case Video: job.EncodeVideoStreamsObjects.reset(); break;
    case Audio: removeFrom(job.EncodeAudioStreamsObjects); break;
    case SoftSubtitle:
    case HardSubtitle: removeFrom(job.EncodeSubtitleObjects); break;
    case Filter: removeFrom(job.EncodeFilterObjects); break;
    }
}

} // namespace tovicut
