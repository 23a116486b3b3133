#pragma once

#include "presets/built_in_presets.h"
#include "presets/preset_file.h"

// What the user does with presets. The job remembers each choice, for its row and for the menu's check mark.

namespace tovicut {

void choosePreset(const BuiltInPreset& preset, batchObject& job, NewJobDefaults& defaults);

/// `menuPosition` counts the user presets. A file that cannot be read leaves the job as it was.
void choosePreset(const UserPreset& preset, int menuPosition, batchObject& job, NewJobDefaults& defaults);

/// The job takes the name only when the file has been written. Returns what went wrong.
[[nodiscard]] std::optional<UserMessage> saveAsUserPreset(const QString& name, JobSettings& job);

} // namespace tovicut
