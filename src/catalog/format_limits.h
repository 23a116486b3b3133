#pragma once

#include <QStringList>

// What ffmpeg's encoders of the catalog's formats take is asked of the ffmpeg in use (`EncoderFormats`).

namespace tovicut::catalog {

/// The ffmpeg names of the encoders that the formats may choose, as the program writes them, which are asked what
/// they take.
[[nodiscard]] QStringList encodersOfFormats();

} // namespace tovicut::catalog
