#include "commandline/filters/effect_filters.h"

#include "base/numbers.h"
#include "commandline/state/filter_text.h"
#include "model/filter_kind.h"

#include <QSize>

#include <algorithm>

namespace tovicut {
namespace {

constexpr int neutralSharpness = 15;

void addBlur(FilterText& blur, const QString& plane, int radius, int power)
{
    blur.number(plane + "_radius", radius).number(plane + "_power", power);
}

/// unsharp takes odd sides from 3 to 23 whose sum is at most 26, and fails at its start on any other. A side between
/// them becomes the next odd one, and the longer side of two that are too long together gives way.
QSize matrixOf(int width, int height)
{
    static constexpr int leastSide = 3;
    static constexpr int longestSide = 23;
    static constexpr int longestSum = 26;
    const auto odd = [](int side) { return std::clamp(side | 1, leastSide, longestSide); };
    QSize matrix(odd(width), odd(height));
    while (matrix.width() + matrix.height() > longestSum) {
        if (matrix.width() >= matrix.height())
            matrix.rwidth() -= 2;
        else
            matrix.rheight() -= 2;
    }
    return matrix;
}

void addSharpness(FilterText& unsharp, const QString& plane, int width, int height, double sharpness)
{
    const QSize matrix = matrixOf(width, height);
    unsharp.number(plane + "_msize_x", matrix.width())
        .number(plane + "_msize_y", matrix.height())
        .number(plane + "_amount", (sharpness - neutralSharpness) / 10);
}

bool writesChromaSharpness(const FilterObject& filter)
{
    return filter.UnsharpenChromaAmount != neutralSharpness;
}

/// elbg takes a codebook of one entry and one step at least.
int atLeastOne(int count)
{
    return std::max(count, 1);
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
    if (writesChromaSharpness(filter)) {
        addSharpness(unsharp, "chroma", filter.UnsharpenChromamsizex, filter.UnsharpenChromamsizey,
                     filter.UnsharpenChromaAmount);
    }
    return unsharp.toString();
}

QString codebookFilter(const FilterObject& filter)
{
    return FilterText("elbg")
        .number("codebook_length", atLeastOne(filter.elbgLength))
        .number("nb_steps", atLeastOne(filter.elbgSteps))
        .number("seed", filter.elbgSeed)
        .toString();
}

QStringList effectAdaptations(const FilterObject& filter)
{
    QStringList notes;
    const auto noteMatrix = [&](const char* plane, int width, int height) {
        if (const QSize matrix = matrixOf(width, height); matrix != QSize(width, height))
            notes << QString("The %1 matrix of %2x%3 becomes %4x%5: (Un)Sharpen takes odd sides from 3 to 23, and 26 "
                             "together.")
                         .arg(plane)
                         .arg(width)
                         .arg(height)
                         .arg(matrix.width())
                         .arg(matrix.height());
    };
    const auto noteCount = [&](const char* name, int count) {
        if (atLeastOne(count) != count)
            notes << QString("%1 of %2 becomes 1: Enhanced LBG takes 1 and more.").arg(name).arg(count);
    };
    const std::optional<FilterKind> kind = kindOf(filter);
    if (kind == FilterKind::Unsharpen) {
        noteMatrix("luma", filter.Unsharpenlumamsizex, filter.Unsharpenlumamsizey);
        if (writesChromaSharpness(filter))
            noteMatrix("chroma", filter.UnsharpenChromamsizex, filter.UnsharpenChromamsizey);
    }
    if (kind == FilterKind::EnhancedLbg) {
        noteCount("A codebook length", filter.elbgLength);
        noteCount("A maximum of iterations", filter.elbgSteps);
    }
    const auto hundredths = [](int value) { return numberText(value / 100.0); };
    // Measured on both versions: the weak edges are those between the two thresholds, and there are none.
    if (kind == FilterKind::EdgeDetect && filter.EdgeDetectLow > filter.EdgeDetectHigh)
        notes << QString("A low threshold of %1 above the high one of %2 finds no weaker edges: Edge Detect keeps to "
                         "the high one.")
                     .arg(hundredths(filter.EdgeDetectLow), hundredths(filter.EdgeDetectHigh));
    // The vignette holds its angle to a quarter turn, and every wider angle draws the picture of π/2.
    if (constexpr int widestVignette = 157; kind == FilterKind::Vignette && filter.VignetteAngle > widestVignette)
        notes << QString("A vignette angle of %1 (%2) becomes π/2 (1.57): the vignette opens no wider.")
                     .arg(QString::number(filter.VignetteAngle), hundredths(filter.VignetteAngle));
    // The 25 frames a second of the rendered timecode drop none.
    if (kind == FilterKind::RenderTimecode && filter.RenderTimecodeType == 0
        && filter.RenderTimeCodeStart.contains(';'))
        notes << QString("The rendered timecode starts at %1: at 25 frames a second it drops no frames.")
                     .arg(QString(filter.RenderTimeCodeStart).replace(';', ':').trimmed());
    return notes;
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
