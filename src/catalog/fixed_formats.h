#pragma once

#include "catalog/rows.h"
#include "model/video_object.h"

#include <optional>

// DV and DNxHD exist only in certain combinations of size, frame rate, pixel format and bitrate.

namespace tovicut::catalog {

struct DvFormat {
    QString size;
    Menu frameRates;
    QString pixelFormat;
};

struct DnxhdFormat {
    Menu bitrates; ///< In kbit/s, as the bitrate menu has them
    bool interlaced = false;
};

[[nodiscard]] bool isDv(const VideoObject& video);
[[nodiscard]] bool isDnxhd(const VideoObject& video);

/// Null for another codec, and for a size that DV does not have.
[[nodiscard]] const DvFormat* dvFormatOf(const VideoObject& video);
/// The bitrates that DNxHD has for the record's size, frame rate and depth of its pixel format, as measured; none for
/// another codec, and for a combination that DNxHD does not have. At "Default" ffmpeg gives DNxHD the depth of the
/// source, whose pixel format is `sourcePixelFormat`.
[[nodiscard]] std::optional<DnxhdFormat> dnxhdFormatOf(const VideoObject& video, const QString& sourcePixelFormat = {});
/// Whether DNxHD has an interlaced profile at the record's size, frame rate, depth and bitrate, as measured: it codes
/// fields at 1080 lines alone, and at some of their bitrates.
[[nodiscard]] bool dnxhdCodesFields(const VideoObject& video);

} // namespace tovicut::catalog
