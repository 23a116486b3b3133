/*
 * Decides from the first dropped path what a drop means, and otherwise gathers files from all
 * paths, replacing folders by the files below them. The checks in `sortDroppedItems` run in a
 * fixed order and the first that fits ends them; only a drop that passes them all reaches
 * `collect`. Both ways of expanding folders share one walk, which uses a stack of its own instead
 * of recursion.
 */
#include "media/dropped_items.h"

#include "base/text.h"
#include "media/ffmpeg_installation.h"
#include "platform/name_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace tovicut {
namespace {

/// All files in and below a folder, depth first and in reverse order of their names. Links are left out. The names are
/// read as bytes, as a file manager would give them.
QStringList filesBelow(const QString& folder)
{
    const auto entriesBelow = [](const QString& path) {
        const QStringList entries = entriesOf(path);
        std::vector<std::pair<QString, QString>> byName; // The name of each entry, beside it
        byName.reserve(entries.size());
        for (const QString& entry : entries)
            byName.emplace_back(entry.sliced(entry.lastIndexOf('/') + 1), entry);
        std::ranges::sort(byName, [](const auto& one, const auto& other) {
            return one.first.compare(other.first, Qt::CaseInsensitive) < 0;
        });
        QStringList sorted;
        sorted.reserve(entries.size());
        for (const auto& entry : byName)
            sorted << entry.second;
        return sorted;
    };

    QStringList files;
    QStringList stack = entriesBelow(folder);
    while (!stack.isEmpty()) {
        // Taken from the end, so later names come first: a.avi, b/c.avi and d.avi give d.avi, then
        // b/c.avi, then a.avi, since the entries of b land on top of a.avi.
        const QString entry = stack.takeLast();
        if (QFileInfo(entry).isDir())
            stack += entriesBelow(entry);
        else
            files << entry;
    }
    return files;
}

Drop collect(const QStringList& paths)
{
    Drop drop{.kind = Drop::Kind::Files};
    for (const QString& path : paths) {
        const QFileInfo item(path);
        // Files found inside a folder are taken whatever their names; only a path dropped by
        // itself needs a suffix.
        if (item.isDir())
            drop.files += filesBelow(item.absoluteFilePath());
        else if (!item.suffix().isEmpty())
            drop.files << item.absoluteFilePath();
        else
            drop.skipped.push_back({item.fileName() + " has no extention.", "File is skipped."});
    }
    return drop;
}

} // namespace

Drop sortDroppedItems(const QStringList& paths, DropTarget target, const Preferences& preferences)
{
    if (paths.isEmpty())
        return {};
    // With its trailing slash, `Tool.app/` would have an empty file name and no suffix; cleaning
    // removes the slash.
    const QFileInfo first(QDir::cleanPath(paths.first()));
    if (sameText(first.suffix(), "app"))
        return {};

    // Comes before the check for ffmpeg, or dropping the executable would be answered with
    // `FFmpegMissing` while none is set up.
    if (!first.isDir() && first.suffix().isEmpty() && containsText(first.fileName(), "ffmpeg"))
        return {.kind = Drop::Kind::FFmpegExecutable, .files = {first.absoluteFilePath()}};
    if (!hasFFmpeg(preferences))
        return {.kind = Drop::Kind::FFmpegMissing};
    if (!first.isDir() && target == DropTarget::JobRow && isAnyOf(first.suffix(), {"srt", "ass"}))
        return {.kind = Drop::Kind::Subtitle, .files = {first.absoluteFilePath()}};
    return collect(paths);
}

// Unlike `collect`, keeps single files without a suffix and leaves their paths as given.
QStringList withFoldersWalked(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            files += filesBelow(path);
        else
            files << path;
    }
    return files;
}

} // namespace tovicut
