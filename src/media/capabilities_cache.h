#pragma once

#include "model/ffmpeg_capabilities.h"

#include <QDateTime>

#include <optional>

// What an ffmpeg executable can do does not change while the file stays as it is, and finding out takes dozens of its
// starts. So a check is kept in the cache folder, under the executable's path, size, modification time and inode: a
// copy that keeps the time and the size of the file it replaces, put in its place by a rename, is a file of its own.

namespace tovicut {

struct ExecutableFile {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    quint64 inode = 0;

    [[nodiscard]] static ExecutableFile at(const QString& path);
    bool operator==(const ExecutableFile&) const = default;
};

/// None when the file was not checked as it is now. `folder` is the cache folder, unless a test keeps its own.
[[nodiscard]] std::optional<FFmpegCapabilities> keptCapabilities(const ExecutableFile& executable,
                                                                 const QString& folder = {});

void keepCapabilities(const ExecutableFile& executable, const FFmpegCapabilities& capabilities,
                      const QString& folder = {});

} // namespace tovicut
