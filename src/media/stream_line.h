#pragma once

#include <QString>
#include <QStringList>

// One line of ffmpeg's report on an input, as `SourceInfo` keeps them:
//
//   Stream #0:1[0x2](eng): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, stereo, fltp, 128 kb/s (default)
//
// Each function gives an empty text for what its line lacks.

namespace tovicut {

enum class StreamKind { None, Video, Audio, Subtitle, Other };

/// `None` for a line that is no stream line.
[[nodiscard]] StreamKind streamKindOf(const QString& line);

/// "0:1". Never anything but digits and a colon, so it is safe on a command line.
[[nodiscard]] QString ParseStreamId(const QString& line);

/// "(eng)", or "(und)" for a stream without a language.
[[nodiscard]] QString ParseStreamLanguage(const QString& line);

/// What follows the kind, the codec first. A comma in brackets parts nothing: "yuv420p(tv, bt709)" is one field.
[[nodiscard]] QStringList streamFieldsOf(const QString& line);

/// "1280x720", as the picture is stored: before any rotation.
[[nodiscard]] QString ParseResolution(const QString& line);

/// "SAR 1:1 DAR 16:9", as the picture is stored.
[[nodiscard]] QString ParseSARDAR(const QString& line);

[[nodiscard]] bool isCoverPicture(const QString& line);

/// Whether a subtitle stream holds pictures, as DVDs and Blu-rays have them, rather than text.
[[nodiscard]] bool isPictureSubtitle(const QString& line);

/// A line, or a codec of it, as a window shows it: without the tag and number by which the file names the codec,
/// which tell a user nothing. "aac (LC) ([255][0][0][0] / 0x00FF), 48000 Hz" is "aac (LC), 48000 Hz".
[[nodiscard]] QString shownWithoutTag(const QString& text);

/// Each line of a report's streams, as a menu shows it. The menu keeps a stream's place, never this text.
[[nodiscard]] QStringList streamsShownOf(const QString& lines);

} // namespace tovicut
