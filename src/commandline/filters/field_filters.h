#pragma once

#include "model/ffmpeg_capabilities.h"
#include "model/filter_object.h"

namespace tovicut {

// The filters that work on the fields of interlaced or telecined video.

[[nodiscard]] QString telecineFilter(const FilterObject& filter);
[[nodiscard]] QString yadifFilter(const FilterObject& filter);
[[nodiscard]] QString kernelDeinterlaceFilter(const FilterObject& filter);
[[nodiscard]] QString motionDeinterlaceFilter(const FilterObject& filter, const FFmpegCapabilities& ffmpeg);
[[nodiscard]] QString w3fDeinterlaceFilter(const FilterObject& filter);
[[nodiscard]] QString temporalInterlaceFilter(const FilterObject& filter);
/// Whether that filter weaves two pictures into one frame of twice their height.
[[nodiscard]] bool weavesFields(const FilterObject& filter);
[[nodiscard]] QString interleaveFilter(const FilterObject& filter);
[[nodiscard]] QString dejudderFilter(const FilterObject& filter);

} // namespace tovicut
