#pragma once

#include <QString>

namespace tovicut {

/// An ASS text whose cues lie between 0 and `seconds`, cut from a source from its in-point on: a cue that spans either
/// end is cut there, and one that ends by 0 or begins at `seconds` or later is left out.
[[nodiscard]] QString cuesWithin(const QString& ass, double seconds);

/// Does that to a file that ffmpeg has written. A file that holds no ASS text is given a script without cues, so that
/// the lines can still read it, and the result is false.
bool keepCuesWithin(const QString& file, double seconds);

} // namespace tovicut
