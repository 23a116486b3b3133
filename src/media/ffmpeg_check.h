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
    /// The formats' encoders that a usable executable has, for `AskEncoderFormats`; none for one of no use.
    QStringList encodersToAsk;
};

/// Whether a file starts and speaks of ffmpeg.
void IsFFmpegBinary(const QString& path, QObject* owner, std::function<void(bool)> done);

/// Asks an executable for its version, and a usable one for its encoders, muxers and filters, and for what these
/// `encoders` take, where it has them. For the executable in use, go through `FFmpegInUse`, which keeps the answer and
/// asks what the other encoders take.
void CheckFFmpegBinary(const QString& path, QObject* owner, std::function<void(const FFmpegCheck&)> done,
                       const QStringList& encoders = {});

/// What "ffmpeg -h encoder=NAME" says that the encoder takes; none when ffmpeg gave no answer. Every encoder is a start
/// of ffmpeg of its own, and the program needs only a few of them before a conversion.
void AskEncoderFormats(const QString& path, const QString& encoder, bool yieldsToOthers, QObject* owner,
                       std::function<void(const std::optional<EncoderFormats>&)> done);

/// The encoders that the formats may choose which the capabilities list, and whose formats they do not hold yet.
[[nodiscard]] QStringList unaskedEncoders(const FFmpegCapabilities& capabilities);

/// The verdict on what "ffmpeg -version" has printed.
[[nodiscard]] FFmpegCheck judgeVersionText(const QString& text);

/// The number of channels of a layout as ffmpeg names it, in any case: "5.1(side)", "quad", "2 channels (FC+LFE)";
/// 0 for a name that it is not.
[[nodiscard]] int channelsOfLayout(const QString& layout);

/// What "ffmpeg -h encoder=NAME" has printed.
[[nodiscard]] EncoderFormats encoderFormatsIn(const QString& text);

/// The names that "ffmpeg -encoders", "-muxers" or "-filters" has printed; none when the text is no such list.
[[nodiscard]] std::optional<QSet<QString>> namesListedIn(const QString& text);

} // namespace tovicut
