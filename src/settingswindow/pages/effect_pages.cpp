/*
 * Builds the pages for denoising, blurring, sharpening, codebook and edge filters. Small helpers
 * hold what several rows have in common, and the ranges named in typed set the limits of most
 * other sliders. Rows bind to FilterObject fields by pointer to member. Where one setting matters
 * only with another, the row carries a function that looks at the current filter and returns a
 * reason, or an empty string when the row can be used.
 */
#include "model/typed_fields.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using F = FilterObject;

// Turns the numbers 0 to 15 into captions with a unit. As the list starts at 0, a row's position
// equals the overlap it names, and dropping the first row would break that match.
QStringList overlapRows()
{
    QStringList rows = numberRows(0, 15);
    // The whole text is compared before the unit is appended, so "1" becomes "1 Pixel" while "0"
    // and "11" become "0 Pixels" and "11 Pixels". The loop needs a reference, since a copy would
    // leave the list unchanged.
    for (QString& row : rows)
        row += row == "1" ? " Pixel" : " Pixels";
    return rows;
}

// Keeps the luma and chroma matrix sliders, horizontal and vertical, on the same limits of 3 to
// 63.
Row matrixSize(const QString& name, const QString& caption, int F::*size)
{
    return slider(name, caption, size).range(3, 63);
}

/// Blurs below the middle and sharpens above it. The field holds the position, not its distance from the middle.
Row sharpness(const QString& name, const QString& caption, int F::*amount)
{
    return slider(name, caption, amount).range(typed::sharpness).centred();
}

} // namespace

Page dctDenoisePage()
{
    return {
        slider("Convert_FilterdctdnoizSigma", "Noise Sigma Constant :", &F::dctdnoizSigma).range(typed::percent),
        menu("Convert_FilterdctdnoizOverlap", "Overlapping Pixels (16x16 block) :", &F::dctdnoizOverlap, overlapRows()),
    };
}

Page denoise3DPage()
{
    return {
        slider("Convert_Filterhqdn3dLumaSpatial", "Spatial Luma Strength :", &F::hqdn3dLumaSpatial)
            .range(typed::denoiseStrength),
        slider("Convert_Filterhqdn3dChromaspatial", "Spatial Chroma Strength :", &F::hqdn3dChromaSpatial)
            .range(typed::denoiseStrength),
        slider("Convert_Filterhqdn3dLumatmp", "Luma Temporal Strength :", &F::hqdn3dLumatmp)
            .range(typed::denoiseStrength),
        slider("Convert_Filterhqdn3dchromatmp", "Chroma Temporal Strength :", &F::hqdn3dchromatmp)
            .range(typed::denoiseStrength),
    };
}

Page boxblurPage()
{
    return {
        slider("Convert_FilterBoxBlurLumaRadius", "Luma Radius :", &F::BoxBlurLumaRadius).range(typed::blurRadius),
        slider("Convert_FilterBoxBlurLumaPower", "Luma Power :", &F::BoxBlurLumaPower).range(typed::blurPower),
        slider("Convert_FilterBoxBlurChromaRadius", "Chroma Radius :", &F::BoxBlurChromaRadius)
            .range(typed::blurRadius),
        slider("Convert_FilterBoxBlurChromaPower", "Chroma Power :", &F::BoxBlurChromaPower)
            .range(typed::blurPower)
            .unavailableWhen([](const F& filter) {
                // The power depends on the radius next to it: with a chroma radius of 0 the reason
                // is returned, with 1 the empty string frees the row. The test reads the filter it
                // is given, so it follows the current radius, not the one at the time the page was
                // built.
                return filter.BoxBlurChromaRadius > 0 ? "" : "Only a chroma radius above 0 blurs the chroma.";
            }),
        slider("Convert_FilterBoxBlurAlphaRadius", "Alpha Radius :", &F::BoxBlurAlphaRadius).range(typed::blurRadius),
        slider("Convert_FilterBoxBlurAlphaPower", "Alpha Power :", &F::BoxBlurAlphaPower)
            .range(typed::blurPower)
            .unavailableWhen([](const F& filter) {
                // Same rule as for chroma, but tied to the alpha radius, so one of the two power
                // rows can be open while the other is not. The luma power has no such condition.
                return filter.BoxBlurAlphaRadius > 0 ? "" : "Only an alpha radius above 0 blurs the alpha.";
            }),
    };
}

Page unsharpenPage()
{
    return {
        matrixSize("Convert_FilterUnsharpenlumamsizex", "Luma Matrix Horizontal Size :", &F::Unsharpenlumamsizex),
        matrixSize("Convert_FilterUnsharpenlumamsizey", "Luma Matrix Vertical Size :", &F::Unsharpenlumamsizey),
        sharpness("Convert_FilterUnsharpenLumaAmount", "Luma Effect Strength :", &F::UnsharpenLumaAmount),
        matrixSize("Convert_FilterUnsharpenChromamsizex", "Chroma Matrix Horizontal Size :", &F::UnsharpenChromamsizex),
        matrixSize("Convert_FilterUnsharpenChromamsizey", "Chroma Matrix Vertical Size :", &F::UnsharpenChromamsizey),
        sharpness("Convert_FilterUnsharpenChromaAmount", "Chroma Effect Strength :", &F::UnsharpenChromaAmount),
    };
}

Page enhancedLbgPage()
{
    return {
        slider("Convert_FilterelbgLength", "Codebook Length :", &F::elbgLength).range(typed::codebookLength),
        slider("Convert_Filterelbgsteps", "Max iterations for optimal mapping", &F::elbgSteps)
            .range(typed::codebookSteps),
        slider("Convert_FilterelbgSeed", "Random Seed :", &F::elbgSeed).range(typed::codebookSeed),
    };
}

Page edgeDetectPage()
{
    return {
        slider("Convert_FilterEdgeDetectLow", "Low Threshold :", &F::EdgeDetectLow).range(typed::percent),
        slider("Convert_FilterEdgeDetectHigh", "High Threshold :", &F::EdgeDetectHigh).range(typed::percent),
        menu("Convert_FilterEdgeDetectMode", "Mode :", &F::EdgeDetectMode, {"Wires", "Colormix"}),
    };
}

} // namespace tovicut
