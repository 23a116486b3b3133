#pragma once

#include "base/user_message.h"
#include "model/batch.h"

#include <QString>

#include <optional>
#include <vector>

namespace tovicut {

/// Applies a preset to a job and makes it the one that new jobs start with. The job must already have its
/// `AudioStreams` and `VideoStreams`, since a preset gives a job no stream that its source lacks.
///
/// False when there is no such preset, or its file holds none; the job is then unchanged.
bool LoadPresetFile(const QString& presetName, PresetLoadMethod loadMethod, batchObject& job, NewJobDefaults& defaults);

/// Gives a new job the preset of `defaults`. When that one is gone, both return to the preset of a first start.
void loadDefaultPreset(batchObject& job, NewJobDefaults& defaults);

/// Stores a job's settings as the user preset of this name, in place of an earlier one. Returns what went wrong.
[[nodiscard]] std::optional<UserMessage> SavePresetFile(const QString& presetName, const JobSettings& job);

/// Makes a file the user preset of its name, in place of an earlier one. A file that holds no preset replaces nothing.
[[nodiscard]] bool copyToUserPresets(const QString& path);

/// Where the user preset of this name is stored. No name leads out of the preset folder.
[[nodiscard]] QString userPresetPath(const QString& presetName);

struct UserPreset {
    QString name; ///< The file's name without ".prf", which is what `LoadPresetFile` takes
    QString menuText;
    QString path;
};

/// The preset files in the application's folder, sorted by name.
[[nodiscard]] std::vector<UserPreset> userPresets();

} // namespace tovicut
