#pragma once

#include "base/user_message.h"
#include "model/preferences.h"

#include <optional>

namespace tovicut {

/// The program that plays previews for a choice of the preferences: "vlc", or "ffplay" for the standard player.
[[nodiscard]] QString previewPlayerName(PreviewPlayer player);

/// Where the player is installed; empty when it is not. ffplay comes with ffmpeg, so it is looked for beside the
/// executable in use first.
[[nodiscard]] QString previewPlayerPath(PreviewPlayer player, const QString& ffmpeg);

/// What to tell a user who chooses a player that is not installed, or wants a preview from it.
[[nodiscard]] std::optional<UserMessage> missingPlayerMessage(PreviewPlayer player, const QString& ffmpeg);

} // namespace tovicut
