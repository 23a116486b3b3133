#pragma once

#include "catalog/rows.h"
#include "model/video_object.h"

// DV and DNxHD exist only in certain combinations of size, frame rate, pixel format and bitrate.

namespace tovicut::catalog {

struct DvFormat {
    QString size;
    Menu frameRates;
    QString pixelFormat;
};

struct DnxhdFormat {
    QString size;
    QString frameRate;
    Menu bitrates;
    bool interlaced = false;
};

[[nodiscard]] bool isDv(const VideoObject& video);
[[nodiscard]] bool isDnxhd(const VideoObject& video);

/// Both are null for another codec, and for a size or frame rate that the codec does not have.
[[nodiscard]] const DvFormat* dvFormatOf(const VideoObject& video);
[[nodiscard]] const DnxhdFormat* dnxhdFormatOf(const VideoObject& video);

} // namespace tovicut::catalog
