#pragma once

#include <QString>

namespace tovicut {

/// Where updates come from, what they replace, and what the user may choose.
struct UpdateSetup {
    QString AppCastURL; ///< Without one, every check fails.
    QString runningVersion;
    QString installedBundle; ///< Empty when the program does not run from a bundle

    bool AllowVersionSkip = false;
    bool RequireUpdateInstall = true;
    bool CheckForNotificationsInSilentMode = true;

    [[nodiscard]] bool AllowUpdateInstall() const { return !installedBundle.isEmpty(); }
    /// A build without a feed offers no update check, which could only fail.
    [[nodiscard]] bool hasFeed() const { return !AppCastURL.isEmpty(); }

    /// That of this build, in the place from which it runs.
    [[nodiscard]] static UpdateSetup ofThisProgram();
};

} // namespace tovicut
