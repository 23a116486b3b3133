#include "media/dropped_items.h"

#include "base/text.h"
#include "media/ffmpeg_installation.h"

#include <QDir>
#include <QFileInfo>

namespace tovicut {
namespace {

/// All files in and below a folder, depth first and in reverse order of their names. Links are left out.
QStringList filesBelow(const QString& folder)
{
    const auto entriesOf = [](const QString& path) {
        return QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                        QDir::Name | QDir::IgnoreCase);
    };

    QStringList files;
    QFileInfoList stack = entriesOf(folder);
    while (!stack.isEmpty()) {
        const QFileInfo entry = stack.takeLast();
        if (entry.isDir())
            stack += entriesOf(entry.absoluteFilePath());
        else
            files << entry.absoluteFilePath();
    }
    return files;
}

Drop collect(const QStringList& paths)
{
    Drop drop{.kind = Drop::Kind::Files};
    for (const QString& path : paths) {
        const QFileInfo item(path);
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
    const QFileInfo first(QDir::cleanPath(paths.first()));
    if (sameText(first.suffix(), "app"))
        return {};

    if (!first.isDir() && first.suffix().isEmpty() && containsText(first.fileName(), "ffmpeg"))
        return {.kind = Drop::Kind::FFmpegExecutable, .files = {first.absoluteFilePath()}};
    if (!hasFFmpeg(preferences))
        return {.kind = Drop::Kind::FFmpegMissing};
    if (!first.isDir() && target == DropTarget::JobRow && isAnyOf(first.suffix(), {"srt", "ass"}))
        return {.kind = Drop::Kind::Subtitle, .files = {first.absoluteFilePath()}};
    return collect(paths);
}

} // namespace tovicut
