#pragma once

#include "model/filter_object.h"

#include <optional>
#include <span>

namespace tovicut {

enum class FilterKind {
    Cropping,
    Padding,
    VideoFade,
    Watermark,
    Scale,
    Rotate,
    Telecine,
    Yadif,
    KernelDeinterlacing,
    MotionDeinterlacing,
    W3FDeinterlacing,
    TemporalInterlacing,
    InterleaveFields,
    DctDenoise,
    RenderTimecode,
    ColorBalance,
    ColorCurves,
    ColorMatrix,
    HistogramEq,
    Dejudder,
    Boxblur,
    EnhancedLbg,
    EdgeDetect,
    Vignette,
    DrawText,
    Unsharpen,
    Denoise3D,
    Volume,
    AudioFade,
    AudioTempo,
    Earwax,
    Binaural,
};

enum class FilterMedium { Video, Audio };

struct FilterType {
    FilterKind kind;
    FilterMedium medium;
    const char* text;      ///< Its name for the user, and the `filterType` of its records
    FilterObject start;    ///< The values of a new record
    bool inAddMenu = true; ///< The others come only from presets
};

/// Every filter, in the order of the Add menu.
[[nodiscard]] std::span<const FilterType> filterTypes();
[[nodiscard]] const FilterType& filterTypeOf(FilterKind kind);

/// Nothing for a record whose `filterType` we do not know. Such a record is kept but has no effect.
[[nodiscard]] std::optional<FilterKind> kindOf(const FilterObject& filter);

[[nodiscard]] FilterObject newFilter(FilterKind kind);

} // namespace tovicut
