#pragma once

#include <QString>

// The bundle is the relocatable folder that cmake/MakeBundle.cmake makes. Only a program in one can replace itself.

namespace tovicut {

[[nodiscard]] QString bundleIn(const QString& folder);
[[nodiscard]] QString executableOf(const QString& bundle);

/// Whether this folder holds the program.
[[nodiscard]] bool isBundle(const QString& folder);

/// The bundle to which an executable belongs; empty for that of a system package or a build tree.
[[nodiscard]] QString bundleAround(const QString& executable);

enum class InstallOutcome { Ok, Unauthorized, Error };

/// Puts a copy of `newBundle` in the place of `installed`, which goes to the Trash under the name of its version.
/// With any outcome but `Ok` nothing has changed.
[[nodiscard]] InstallOutcome installBundle(const QString& newBundle, const QString& installed,
                                           const QString& installedVersion);

} // namespace tovicut
