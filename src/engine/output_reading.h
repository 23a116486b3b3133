#pragma once

#include "model/source_info.h"

#include <functional>
#include <optional>

class QObject;

namespace tovicut {

/// What ffmpeg found as it read a written file through to its end, packet by packet, as a player would.
struct WrittenFile {
    SourceInfo streams;
    /// How far its video and sound reach from where they begin. None when ffmpeg read no packet of them.
    std::optional<double> seconds;
    std::optional<qint64> kilobytes; ///< Of its video and sound
    /// Why the reading did not end by itself: it was killed, crashed or took too long. Nothing else then tells
    /// anything about the file.
    QString unread;
};

/// Reads the file without decoding it. `done` is never called from within this call, and not at all when `owner` is
/// destroyed first. Returns a stop for the reading, which then ends as killed; it does nothing once `done` has been
/// called.
std::function<void()> readWrittenFile(const QString& ffmpeg, const QString& path, QObject* owner,
                                      std::function<void(const WrittenFile&)> done);

} // namespace tovicut
