#pragma once

#include "model/ffmpeg_capabilities.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// Neither test calls `done` from within the call, nor at all when `owner` is destroyed first.

namespace tovicut {

struct FFmpegCheck {
    QString text; ///< For the information sheet: the version text, or why the executable is of no use
    FFmpegCapabilities capabilities;
};

/// Whether a file starts and speaks of ffmpeg.
void IsFFmpegBinary(const QString& path, QObject* owner, std::function<void(bool)> done);

/// Asks an executable for its version, and a usable one for its encoders, muxers and filters. For the executable in
/// use, go through `FFmpegInUse`, which keeps the answer.
void CheckFFmpegBinary(const QString& path, QObject* owner, std::function<void(const FFmpegCheck&)> done);

/// The verdict on what "ffmpeg -version" has printed.
[[nodiscard]] FFmpegCheck judgeVersionText(const QString& text);

/// The names that "ffmpeg -encoders", "-muxers" or "-filters" has printed; none when the text is no such list.
[[nodiscard]] std::optional<QSet<QString>> namesListedIn(const QString& text);

} // namespace tovicut
