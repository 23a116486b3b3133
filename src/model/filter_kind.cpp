/*
 * Keeps one static table that ties each filter kind to its medium, its text and the values of a
 * new record, and answers every lookup from it by a linear search. A record stores only the text,
 * so `newFilter` writes the text that `kindOf` later matches. Changing a text here therefore cuts
 * off records that were saved under the old one.
 */
#include "model/filter_kind.h"

#include "base/text.h"

#include <algorithm>

namespace tovicut {

std::span<const FilterType> filterTypes()
{
    using enum FilterKind;
    using enum FilterMedium;
    // Names the `false` that the last column, `inAddMenu`, takes in the rows below.
    constexpr bool onlyFromPresets = false;
    // Static, because the returned span and the references taken from it point into this array.
    // Fields that a row does not name keep the defaults of `FilterObject`: a new Boxblur has luma
    // radius 2 but chroma radius 0.
    static const FilterType types[] = {
        {Cropping, Video, "Cropping"},
        {Padding, Video, "Padding"},
        {VideoFade, Video, "Video Fade-In/Out"},
        {Watermark, Video, "Watermark"},
        {Scale, Video, "Scale"},
        {Rotate, Video, "Rotate", {.RotateBilinearInterpolation = true}},
        {Telecine, Video, "Telecine", {.TelecineDecimate = true}},
        {Yadif, Video, "Yadif"},
        {KernelDeinterlacing, Video, "Kernel Deinterlacing"},
        {MotionDeinterlacing, Video, "Motion-compensation Deinterlacing", {.MCDeintQP = 1}},
        {W3FDeinterlacing, Video, "W3F Deinterlacing Filter"},
        {TemporalInterlacing, Video, "Temporal Field Interlacing"},
        {InterleaveFields, Video, "(De)interleave Fields"},
        {DctDenoise, Video, "Denoise Frames (2D DCT)"},
        {RenderTimecode,
         Video,
         "Render Timecode",
         {.RenderTimeCodeStart = "09:57:00:00", .RenderTimecodeFontSize = "20"}},
        {ColorBalance, Video, "Color Balance"},
        {ColorCurves, Video, "Color Curves"},
        {ColorMatrix, Video, "Convert Color Matrix"},
        {HistogramEq, Video, "Color Histogram EQ", {.HisteqStrength = 20, .HisteqIntensity = 21}},
        {Dejudder, Video, "Dejudder"},
        {Boxblur, Video, "Boxblur", {.BoxBlurLumaRadius = 2, .BoxBlurLumaPower = 2}},
        {EnhancedLbg, Video, "Enhanced LBG", {.elbgLength = 256, .elbgSteps = 1, .elbgSeed = -1}},
        {EdgeDetect, Video, "Edge Detect", {.EdgeDetectLow = 7, .EdgeDetectHigh = 19, .EdgeDetectMode = 1}},
        {Vignette, Video, "Vignette", {.VignetteAngle = 70}},
        {DrawText,
         Video,
         "Draw Text",
         {.DrawTextText = "Type here your text",
          .DrawTextFont = "Arial",
          .DrawTextSize = "22",
          .DrawTextPosX = "0",
          .DrawTextPosY = "0",
          .DrawTextAlpha = 100}},
        {Unsharpen, Video, "(Un)Sharpen", {}, onlyFromPresets},
        {Denoise3D, Video, "3D Denoise", {}, onlyFromPresets},
        {Volume, Audio, "Adjust Volume", {.VolumeClipping = true}},
        {AudioFade, Audio, "Audio Fade-In Fade-Out"},
        {AudioTempo, Audio, "Audio Tempo", {.Atempo = 100}},
        {Earwax, Audio, "Earwax", {.Earwax = true}},
        {Binaural, Audio, "Bauer stereo to binaural"},
    };
    return types;
}

const FilterType& filterTypeOf(FilterKind kind)
{
    // The result is dereferenced unchecked, so every enumerator needs a row in the table.
    return *std::ranges::find(filterTypes(), kind, &FilterType::kind);
}

std::optional<FilterKind> kindOf(const FilterObject& filter)
{
    for (const FilterType& type : filterTypes()) {
        if (sameText(filter.filterType, type.text))
            return type.kind;
    }
    return std::nullopt;
}

FilterObject newFilter(FilterKind kind)
{
    const FilterType& type = filterTypeOf(kind);
    FilterObject filter = type.start;
    // The table's start values leave `filterType` empty; without this line `kindOf` would not
    // recognise the new record.
    filter.filterType = type.text;
    return filter;
}

} // namespace tovicut
