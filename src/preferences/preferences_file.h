#pragma once

#include "model/batch.h"
#include "model/preferences.h"

namespace tovicut {

[[nodiscard]] QString preferencesPath();

/// Reads the file, once, at start. What it lacks or holds damaged keeps its value. When no ffmpeg is listed, one is
/// looked for in the application's folder and on the search path; when no output folder is set, it is the movies
/// folder.
void LoadPreferences(Preferences& preferences, NewJobDefaults& defaults);

/// A failure leaves the earlier file whole and is not reported: this runs while the program quits.
void SavePreferences(const Preferences& preferences, const NewJobDefaults& defaults);

/// The size at which the main window opens on a screen that may be smaller than the one it was last on.
[[nodiscard]] QSize mainWindowSizeOnScreen(QSize stored, QSize screen);

} // namespace tovicut
