#pragma once

#include <QString>

namespace tovicut {

/// An ASS text whose cues end by `seconds` at the latest. A cue that would begin there or later is left out.
[[nodiscard]] QString cuesEndingAt(const QString& ass, double seconds);

/// Does that to a file that ffmpeg has written. A file that holds no ASS text is given a script without cues, so that
/// the lines can still read it, and the result is false.
bool endCuesAt(const QString& file, double seconds);

} // namespace tovicut
