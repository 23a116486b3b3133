#pragma once

#include "model/job_settings.h"

#include <optional>

namespace tovicut {

enum class SettingsPage { General, Advanced, Video, Audio, SoftSubtitle, HardSubtitle, Metadata, Filter };

/// One thing of a job that the settings window can edit.
struct SettingsEntry {
    SettingsPage page = SettingsPage::General;
    int index = 0; ///< Into the job's audio streams, subtitles or filters

    bool operator==(const SettingsEntry&) const = default;
};

/// Whether the job has this record. A filter of a type that we do not know does not count, since it has no page.
[[nodiscard]] bool hasEntry(const JobSettings& job, const SettingsEntry& entry);

/// "General", "Video Stream", "Audio 2 (AAC)", "Subtitle 1 (Soft)", "Cropping". The job must have the entry.
[[nodiscard]] QString titleOf(const JobSettings& job, const SettingsEntry& entry);

} // namespace tovicut
