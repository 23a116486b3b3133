#pragma once

#include <QString>

namespace tovicut {

/// How a photograph asks for its stored picture to be shown, as the EXIF orientation of a JPEG file counts it: 1 as
/// stored, 3 turned half round, 6 and 8 turned a quarter, the others mirrored. 1 for a file without one.
[[nodiscard]] int exifOrientationOf(const QString& path);

} // namespace tovicut
