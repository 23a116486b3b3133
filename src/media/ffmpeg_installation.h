#pragma once

#include "base/user_message.h"
#include "model/preferences.h"

#include <optional>

// The steps by which a file that has passed `IsFFmpegBinary` becomes the executable in use.

namespace tovicut {

/// Whether an executable is selected and its file is still there.
[[nodiscard]] bool hasFFmpeg(const Preferences& preferences);

/// Where `copyFFmpeg` puts this executable: under its own name in the application's folder.
[[nodiscard]] QString installedPathOf(const QString& executable);

/// Replaces the file at `installedPathOf` whole or not at all. Returns what went wrong; nothing when the copy is there.
[[nodiscard]] std::optional<UserMessage> copyFFmpeg(const QString& executable);

/// Adds a row to `FFmpegVersionList`, also for an executable that has one, and selects it.
void registerFFmpeg(Preferences& preferences, const QString& executable);

} // namespace tovicut
