#include "commandline/filters/effect_filters.h"

#include "commandline/state/filter_text.h"

#include <algorithm>

namespace tovicut {
namespace {

constexpr int neutralSharpness = 15;

void addBlur(FilterText& blur, const QString& plane, int radius, int power)
{
    blur.number(plane + "_radius", radius).number(plane + "_power", power);
}

/// ffmpeg takes only odd sides from 3 on, whose sum is at most 26.
int matrixSide(int side)
{
    return std::clamp(side | 1, 3, 13);
}

void addSharpness(FilterText& unsharp, const QString& plane, int width, int height, double sharpness)
{
    unsharp.number(plane + "_msize_x", matrixSide(width))
        .number(plane + "_msize_y", matrixSide(height))
        .number(plane + "_amount", (sharpness - neutralSharpness) / 10);
}

} // namespace

QString dctDenoiseFilter(const FilterObject& filter)
{
    // The overlap is meant for blocks of 16 by 16, which "n=4" asks for. Left out, it is the largest that they allow.
    constexpr int largestOverlap = 15;
    FilterText denoise("dctdnoiz");
    denoise.number({}, filter.dctdnoizSigma);
    if (filter.dctdnoizOverlap < largestOverlap)
        denoise.number("overlap", filter.dctdnoizOverlap);
    return denoise.number("n", 4).toString();
}

QString denoise3DFilter(const FilterObject& filter)
{
    return FilterText("hqdn3d")
        .number("luma_spatial", filter.hqdn3dLumaSpatial)
        .number("chroma_spatial", filter.hqdn3dChromaSpatial)
        .number("luma_tmp", filter.hqdn3dLumatmp)
        .number("chroma_tmp", filter.hqdn3dchromatmp)
        .toString();
}

QString boxblurFilter(const FilterObject& filter)
{
    FilterText blur("boxblur");
    addBlur(blur, "luma", filter.BoxBlurLumaRadius, filter.BoxBlurLumaPower);
    if (filter.BoxBlurChromaRadius > 0)
        addBlur(blur, "chroma", filter.BoxBlurChromaRadius, filter.BoxBlurChromaPower);
    if (filter.BoxBlurAlphaRadius > 0)
        addBlur(blur, "alpha", filter.BoxBlurAlphaRadius, filter.BoxBlurAlphaPower);
    return blur.toString();
}

QString unsharpFilter(const FilterObject& filter)
{
    FilterText unsharp("unsharp");
    addSharpness(unsharp, "luma", filter.Unsharpenlumamsizex, filter.Unsharpenlumamsizey, filter.UnsharpenLumaAmount);
    if (filter.UnsharpenChromaAmount != neutralSharpness) {
        addSharpness(unsharp, "chroma", filter.UnsharpenChromamsizex, filter.UnsharpenChromamsizey,
                     filter.UnsharpenChromaAmount);
    }
    return unsharp.toString();
}

QString codebookFilter(const FilterObject& filter)
{
    return FilterText("elbg")
        .number("codebook_length", std::max(filter.elbgLength, 1))
        .number("nb_steps", std::max(filter.elbgSteps, 1))
        .number("seed", filter.elbgSeed)
        .toString();
}

QString edgeDetectFilter(const FilterObject& filter)
{
    return FilterText("edgedetect")
        .hundredths("low", filter.EdgeDetectLow)
        .hundredths("high", filter.EdgeDetectHigh)
        .number("mode", filter.EdgeDetectMode)
        .toString();
}

} // namespace tovicut
