/*
 * Copies a chosen ffmpeg into the application's folder and makes an executable the selected one;
 * copying changes no preferences, so registering is a separate call that takes the path to be
 * used.
 */
#include "media/ffmpeg_installation.h"

#include "platform/files.h"
#include "platform/special_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace tovicut {

bool hasFFmpeg(const Preferences& preferences)
{
    // False for an empty path and for a folder; a link counts by what it points to.
    return QFileInfo(preferences.SelectedFFmpegBinary).isFile();
}

QString installedPathOf(const QString& executable)
{
    return QDir(applicationFolder()).filePath(QFileInfo(executable).fileName());
}

std::optional<UserMessage> copyFFmpeg(const QString& executable)
{
    namespace fs = std::filesystem;
    const auto native = [](const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); };

    // By way of another name, because the file to replace may be running, or be the very one that is copied.
    const QString target = installedPathOf(executable);
    const QString unfinished = firstFreeName(target, ".part");
    std::error_code error;
    // A folder that exists already is no error. Each later step runs only while `error` is clear,
    // so the message names the first failure.
    fs::create_directories(native(applicationFolder()), error);
    if (!error)
        fs::copy_file(native(executable), native(unfinished), error);
    if (!error)
        fs::rename(native(unfinished), native(target), error);
    if (!error)
        return std::nullopt;

    // Only the rename touches `target`, so an earlier copy there survives a failure.
    QFile::remove(unfinished);
    return UserMessage{"The FFmpeg binary could not be copied.",
                       target + ": " + QString::fromStdString(error.message())};
}

void registerFFmpeg(Preferences& preferences, const QString& executable)
{
    // Cleared first, which leaves the new row as the only default.
    for (FFmpegEntry& entry : preferences.FFmpegVersionList)
        entry.isDefault = false;
    preferences.FFmpegVersionList.push_back({QFileInfo(executable).fileName(), executable, true});
    preferences.SelectedFFmpegBinary = executable;
}

} // namespace tovicut
