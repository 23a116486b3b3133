#pragma once

#include <QSize>
#include <QString>

namespace tovicut::catalog {

/// Whether an H.264 level ("3.1", "4.1") takes pictures of `size` at `frameRate`: the number of macroblocks in a
/// frame and in a second, and the length of either side, as x264 checks them. True for no level, or one unknown.
[[nodiscard]] bool h264LevelHolds(const QString& level, QSize size, double frameRate);

} // namespace tovicut::catalog
