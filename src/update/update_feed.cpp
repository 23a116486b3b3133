/*
 * Finds the program's own entry in the text of an update feed and turns it into an
 * ApplicationInfo, or into a sentence that says why there is none. The text is cut at its opening
 * tags, the entry is chosen by name, and its values are read from tags that begin with a platform.
 * The other two functions work on such a result alone: one compares its versions, the other makes
 * an identifier from its notice.
 */
#include "update/update_feed.h"

#include "base/numbers.h"
#include "base/text.h"

#include <QCryptographicHash>

#include <array>

namespace tovicut {
namespace {

/// A value that is never closed runs to the next tag of its kind, or to the end of the entry.
QString tagValue(const QString& entry, const QString& tag)
{
    return entry.section('<' + tag + '>', 1, 1).section("</" + tag + '>', 0, 0);
}

ApplicationInfo GetApplicationInfo(const QString& entry, const QString& platform, const QString& runningVersion)
{
    // For "Intel" and "version" this reads the tag intel_version.
    const auto field = [&](const char* name) { return tagValue(entry, platform.toLower() + '_' + name); };
    return {.Name = tagValue(entry, "name"),
            .NewestVersion = field("version"),
            .CurrentVersion = runningVersion,
            .WebpageURL = field("webpage"),
            .ReleasenotesURL = field("releasenote"),
            .DownloadURL = field("download"),
            .Signature = field("signature"),
            .NotificationTitle = field("notification_title"),
            .NotificationMessage = field("notification_message"),
            .NotificationURL = field("notification_url"),
            .Platform = platform};
}

std::array<int, 3> versionNumbers(const QString& version)
{
    const QStringList pieces = version.split('.');
    // value() gives an empty string for a missing piece, so "2.1" is not read past its end.
    return {leadingInt(pieces.value(0)), leadingInt(pieces.value(1)), leadingInt(pieces.value(2))};
}

} // namespace

std::variant<ApplicationInfo, QString> readUpdateFeed(const QString& feed, const QString& runningVersion)
{
    if (!startsWithText(feed, "<sparkplug>"))
        return "Invalid AppCast data returned by the server.";

    // The first piece is what stands before the first entry.
    for (const QString& entry : feed.split("<application>").mid(1)) {
        if (!sameText(tagValue(entry, "name"), "Tovicut"))
            continue;
        // The feed alone decides, whatever processor we run on.
        for (const char* platform : {"Intel", "UB"}) {
            // The UB tags are read only when the Intel ones give no version.
            if (ApplicationInfo info = GetApplicationInfo(entry, platform, runningVersion);
                !info.NewestVersion.isEmpty())
                return info;
        }
        // The first entry of that name decides, and later ones are not looked at.
        return "No AppCast data returned by the server for the current platform.";
    }
    return "No AppCast data returned by the server.";
}

bool UpdateIsAvailable(const ApplicationInfo& info)
{
    // Arrays compare from the left, number by number: 1.10.0 is newer than 1.9.5, since 10 > 9.
    return versionNumbers(info.NewestVersion) > versionNumbers(info.CurrentVersion);
}

QString notificationSignature(const ApplicationInfo& info)
{
    // The link has no part in this: a notice with a new link and the old wording keeps its
    // identifier.
    const QString wording = info.NotificationTitle + info.NotificationMessage;
    return QCryptographicHash::hash(wording.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
}

} // namespace tovicut
