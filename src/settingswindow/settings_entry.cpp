/*
 * Checks a settings entry, which is a page kind plus an index, against the records that a job
 * holds now, and words the window title for it. hasEntry does the bounds checks. titleOf leaves
 * them out and indexes the filter list directly, so it may be called only for an entry that
 * hasEntry accepts for the same job.
 */
#include "settingswindow/settings_entry.h"

#include "model/filter_kind.h"

namespace tovicut {
namespace {

template <typename Record>
bool holds(const std::vector<Record>& records, int index)
{
    // std::ssize is signed, so the comparison stays right for an int index, and an empty list
    // holds none.
    return index >= 0 && index < std::ssize(records);
}

bool hasSubtitle(const JobSettings& job, int index, SubtitleKind kind)
{
    return holds(job.EncodeSubtitleObjects, index) && job.EncodeSubtitleObjects[index].Type == kind;
}

} // namespace

bool hasEntry(const JobSettings& job, const SettingsEntry& entry)
{
    using enum SettingsPage;
    switch (entry.page) {
    case General:
    case Advanced: return true;
    case Video: return job.EncodeVideoStreamsObjects.has_value();
    case Audio: return holds(job.EncodeAudioStreamsObjects, entry.index);
    case SoftSubtitle: return hasSubtitle(job, entry.index, SubtitleKind::Soft);
    case HardSubtitle: return hasSubtitle(job, entry.index, SubtitleKind::Hard);
    case Metadata: return job.EncodeMetadataObjects.has_value();
    case Filter: return holds(job.EncodeFilterObjects, entry.index) && kindOf(job.EncodeFilterObjects[entry.index]);
    }
    return false;
}

QString titleOf(const JobSettings& job, const SettingsEntry& entry)
{
    using enum SettingsPage;
    // Indexes count from 0 and titles from 1. Soft and hard subtitles share one list, so a hard
    // one at index 1 after a soft one is "Subtitle 2 (Hard)".
    const QString number = QString::number(entry.index + 1);
    switch (entry.page) {
    case General: return "General";
    case Advanced: return "Advanced";
    case Video: return "Video Stream";
    case Audio: return soundTrackTitle(job, std::size_t(entry.index));
    case SoftSubtitle: return QString("Subtitle %1 (Soft)").arg(number);
    case HardSubtitle: return QString("Subtitle %1 (Hard)").arg(number);
    case Metadata: return "Metadata";
    case Filter: return job.EncodeFilterObjects[entry.index].filterType;
    }
    return {};
}

} // namespace tovicut
