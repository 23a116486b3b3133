#pragma once

#include <QString>

// These only name the folders. Whoever writes into one creates it first.

namespace tovicut {

[[nodiscard]] QString preferencesFolder();

/// Holds the user's presets and an installed copy of ffmpeg.
[[nodiscard]] QString applicationFolder();

/// Holds what can be found out again, such as what an ffmpeg executable can do.
[[nodiscard]] QString cacheFolder();
[[nodiscard]] QString moviesFolder();
[[nodiscard]] QString musicFolder();

/// The desktop, or the home folder where there is none.
[[nodiscard]] QString desktopFolder();

/// The absolute path of a program beside our executable or else on the search path; empty when there is none.
[[nodiscard]] QString findProgram(const QString& name);

} // namespace tovicut
