#pragma once

#include "settingswindow/settings_entry.h"

#include <optional>
#include <vector>

namespace tovicut {

/// One line of a job's settings list.
struct SettingsRow {
    QString caption;
    std::optional<SettingsEntry> entry; ///< Nothing for the trimming, which has a window of its own

    bool operator==(const SettingsRow&) const = default;
};

[[nodiscard]] std::vector<SettingsRow> settingsRowsOf(const JobSettings& job);

/// Takes the record of one of `settingsRowsOf(job)` out of the job. The general and advanced records stay.
void removeRecordOf(const SettingsRow& row, JobSettings& job);

} // namespace tovicut
