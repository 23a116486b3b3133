#pragma once

#include "base/user_message.h"
#include "model/batch.h"
#include "model/preferences.h"

#include <optional>

namespace tovicut {

[[nodiscard]] QString preferencesPath();

/// Reads the file, once, at start. What it lacks or holds damaged keeps its value. When no ffmpeg is listed, one is
/// looked for in the application's folder and on the search path; when no output folder is set, it is the movies
/// folder.
void LoadPreferences(Preferences& preferences, NewJobDefaults& defaults);

/// A failure leaves the earlier file whole and is not reported: this runs while the program quits.
void SavePreferences(const Preferences& preferences, const NewJobDefaults& defaults);

/// Why the preferences cannot be saved, when their name is taken by something that is never replaced: a device, a pipe
/// or a folder, or a link to one; or why they are not to be, when the file is there but cannot be read, and a save
/// would put defaults in place of what it holds. Said at the start, as the quit that would save them is silent.
[[nodiscard]] std::optional<UserMessage> preferencesFileProblem();

/// The entries of the file whose values no setting takes, such as "1,5" for a number of jobs, which keep their
/// defaults, and which the next save replaces: said at the start, so that nothing is changed untold.
[[nodiscard]] std::optional<UserMessage> untakenPreferences();

/// The size at which the main window opens on a screen that may be smaller than the one it was last on.
[[nodiscard]] QSize mainWindowSizeOnScreen(QSize stored, QSize screen);

} // namespace tovicut
