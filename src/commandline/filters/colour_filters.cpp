/*
 * Turns the colour settings of a filter record into the text of ffmpeg filters. Each function
 * reads the record alone and shares no state with the others, so they can be called in any order.
 * Balance, matrix and curves can come back empty, which a caller must allow for when it joins
 * filters; the other two name their filter whatever the settings.
 */
#include "commandline/filters/colour_filters.h"

#include "commandline/state/filter_text.h"

#include <utility>

namespace tovicut {

QString colourBalanceFilter(const FilterObject& filter)
{
    const std::pair<const char*, int> adjustments[] = {
        {"rs", filter.ColorBalanceRS}, {"gs", filter.ColorBalanceGS}, {"bs", filter.ColorBalanceBS},
        {"rm", filter.ColorBalanceRM}, {"gm", filter.ColorBalanceGM}, {"bm", filter.ColorBalanceBM},
        {"rh", filter.ColorBalanceRH}, {"gh", filter.ColorBalanceGH}, {"bh", filter.ColorBalanceBH},
    };
    // Each adjustment other than zero becomes a colorbalance filter of its own, so two of them
    // give two filters in a row, in the order of the table.
    QStringList filters;
    for (const auto& [key, value] : adjustments) {
        if (value != 0)
            filters << FilterText("colorbalance").hundredths(key, value).toString();
    }
    return filters.join(',');
}

QString colourMatrixFilter(const FilterObject& filter)
{
    const QStringList matrices{"bt709", "bt601", "smpte240m", "fcc"};
    // An index outside the list falls back to bt709. Source 1 with destination 0 gives
    // "colormatrix=bt601:bt709".
    const QString source = matrices.value(filter.ColorMatrixSource, matrices.first());
    const QString destination = matrices.value(filter.ColorMatrixDestination, matrices.first());
    // ffmpeg refuses to convert a matrix to itself.
    return source == destination ? QString() : "colormatrix=" + source + ':' + destination;
}

QString curvesFilter(const FilterObject& filter)
{
    FilterText curves("curves");
    curves.choice({}, filter.CurvesPreset,
                  {"", "color_negative", "cross_process", "darker", "increase_contrast", "lighter", "linear_contrast",
                   "medium_contrast", "negative", "strong_contrast", "vintage"});
    curves.file("psfile", filter.CurvesASVFile);
    // Without any option the filter is left out rather than written as a bare name.
    return curves.hasOptions() ? curves.toString() : QString();
}

QString histogramFilter(const FilterObject& filter)
{
    return FilterText("histeq")
        .hundredths("strength", filter.HisteqStrength)
        .hundredths("intensity", filter.HisteqIntensity)
        .choice("antibanding", filter.HisteqAntibanding, {"none", "weak", "strong"})
        .toString();
}

QString vignetteFilter(const FilterObject& filter)
{
    return FilterText("vignette")
        .hundredths("angle", filter.VignetteAngle)
        .choice("mode", filter.VignetteMode, {"forward", "backward"})
        .choice("eval", filter.VignetteEval, {"init", "frame"})
        .flag("dither", filter.VignetteDither)
        .choice("aspect", filter.VignetteAspect, {"1/1", "3/2", "16/9", "4/3"})
        .toString();
}

} // namespace tovicut
