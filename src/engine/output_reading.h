#pragma once

#include "model/source_info.h"

#include <functional>

class QObject;

namespace tovicut {

/// What a cheap look at a written file finds: its size, its header, and whether its last seconds can be read packet by
/// packet. It costs as little for an hour of film as for a clip.
struct WrittenFile {
    qint64 bytes = 0; ///< On the disk
    SourceInfo streams;
    /// The first line in which ffmpeg said that it could not read the file to its end, or empty.
    QString damage;
    /// Why the look did not end in a report: it was killed, crashed, took too long or failed before it opened the
    /// file. Nothing else then tells anything about the file.
    QString unread;
};

/// Looks at the file without decoding it. `done` is never called from within this call, and not at all when `owner` is
/// destroyed first. Returns a stop for the look, which then ends as killed; it does nothing once `done` has been
/// called.
std::function<void()> readWrittenFile(const QString& ffmpeg, const QString& path, QObject* owner,
                                      std::function<void(const WrittenFile&)> done);

} // namespace tovicut
