#include "mainwindow/settingslist/settings_rows.h"

namespace tovicut {

std::vector<SettingsRow> settingsRowsOf(const JobSettings& job)
{
    using enum SettingsPage;
    std::vector<SettingsRow> rows;
    const auto add = [&](SettingsPage page, int index = 0) {
        const SettingsEntry entry{page, index};
        rows.push_back({titleOf(job, entry), entry});
    };

    add(General);
    add(Advanced);
    if (job.EncodeTrimming)
        rows.push_back({"Trimming"});
    if (job.EncodeMetadataObjects)
        add(Metadata);
    if (job.EncodeVideoStreamsObjects)
        rows.push_back({"Video (" + job.EncodeVideoStreamsObjects->codec + ')', SettingsEntry{Video}});
    for (int index = 0; index < std::ssize(job.EncodeAudioStreamsObjects); ++index)
        add(Audio, index);
    for (int index = 0; index < std::ssize(job.EncodeSubtitleObjects); ++index)
        add(job.EncodeSubtitleObjects[index].Type == SubtitleKind::Soft ? SoftSubtitle : HardSubtitle, index);
    for (int index = 0; index < std::ssize(job.EncodeFilterObjects); ++index)
        rows.push_back({job.EncodeFilterObjects[index].filterType, SettingsEntry{Filter, index}});
    return rows;
}

void removeRecordOf(const SettingsRow& row, JobSettings& job)
{
    if (!row.entry) {
        job.EncodeTrimming = false;
        return;
    }

    using enum SettingsPage;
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
