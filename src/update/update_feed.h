#pragma once

#include <QString>

#include <variant>

namespace tovicut {

/// What the feed says of this program. Nothing in it is trimmed, decoded or checked, and what is missing is empty.
struct ApplicationInfo {
    QString Name;
    QString NewestVersion;
    QString CurrentVersion; ///< The running one
    QString WebpageURL;
    QString ReleasenotesURL;
    QString DownloadURL;
    QString Signature; ///< The archive's MD5 digest
    QString NotificationTitle;
    QString NotificationMessage;
    QString NotificationURL;
    QString Platform; ///< "Intel" or "UB": the family of tags from which the values come
};

/// Tovicut's entry, or why there is none. A feed only looks like XML: it is searched as text.
[[nodiscard]] std::variant<ApplicationInfo, QString> readUpdateFeed(const QString& feed, const QString& runningVersion);

/// Compares the first three numbers of the two versions.
[[nodiscard]] bool UpdateIsAvailable(const ApplicationInfo& info);

/// Identifies the feed's notice by its wording.
[[nodiscard]] QString notificationSignature(const ApplicationInfo& info);

} // namespace tovicut
