/*
 * Turns the stored settings of the field filters into filter text for ffmpeg's video chain. Each
 * function reads its own members of the FilterObject and returns a string, so no state passes
 * between them. Menu settings are positions in the lists written here, which makes the order of a
 * list part of what a stored setting means.
 */
#include "commandline/filters/field_filters.h"

#include "commandline/state/filter_text.h"

namespace tovicut {

QString telecineFilter(const FilterObject& filter)
{
    const QString matching = FilterText("fieldmatch")
                                 .choice("order", filter.TelecineOrder, {"auto", "bff", "tff"})
                                 .choice("mode", filter.TelecineMode, {"pc", "", "pc_u", "pc_n_ub", "pcn", "pcn_ub"})
                                 .choice("field", filter.TelecineField, {"", "bottom", "top"})
                                 .choice("combmatch", filter.TelecineCombMatch, {"", "sc", "full"})
                                 .choice("combdbg", filter.TelecineCombdbg, {"", "pcn", "pcnub"})
                                 .toString();
    // `decimate` has to follow the matching: fieldmatch rebuilds the film frames and leaves a
    // duplicate in each group of five, which decimate then drops, taking 29.97 fps to 23.976.
    return filter.TelecineDecimate ? matching + ",decimate" : matching;
}

QString yadifFilter(const FilterObject& filter)
{
    // The settings are positions, not yadif's own values: a Yadifparity of 0 writes -1, and 2
    // writes 1.
    return FilterText("yadif")
        .choice("mode", filter.YadifMode, {"0", "1", "2", "3"})
        .choice("parity", filter.Yadifparity, {"-1", "0", "1"})
        .choice("deint", filter.YadifAuto, {"0", "1"})
        .toString();
}

QString kernelDeinterlaceFilter(const FilterObject& filter)
{
    return FilterText("kerndeint")
        .number("thresh", filter.Kerndeintthres)
        .flag("map", filter.Kerndeintmap)
        .flag("order", filter.Kerndeintorder)
        .flag("sharp", filter.Kerndeintsharp)
        .flag("twoway", filter.Kerndeinttwosharp)
        .toString();
}

QString motionDeinterlaceFilter(const FilterObject& filter, const FFmpegCapabilities& ffmpeg)
{
    // Bottom comes first here, so 0 means "bff"; in telecineFilter's order list 0 is "auto" and 1
    // is "bff".
    const auto parities = {"bff", "tff"};
    // ffmpeg 5 has no mcdeint. The motion-adaptive bwdif comes closest.
    if (ffmpeg.majorVersion < 7)
        return FilterText("bwdif")
            .text("mode", "send_frame")
            .choice("parity", filter.MCDeintParity, parities)
            .toString();

    return FilterText("mcdeint")
        .choice("mode", filter.MCDeintMode, {"fast", "medium", "slow", "extra_slow"})
        .choice("parity", filter.MCDeintParity, parities)
        .number("qp", filter.MCDeintQP)
        .toString();
}

QString w3fDeinterlaceFilter(const FilterObject& filter)
{
    // Written by name because ffmpeg numbers these the other way round: position 0 here is
    // "complex", which is 1 to w3fdif.
    return FilterText("w3fdif")
        .choice("filter", filter.w3fdifFilter, {"complex", "simple"})
        .choice("deint", filter.w3fdifDeint, {"all", "interlaced"})
        .toString();
}

QString temporalInterlaceFilter(const FilterObject& filter)
{
    // Without names ffmpeg assigns values by place, so the mode must stay ahead of the flag.
    return FilterText("tinterlace")
        .choice({}, filter.TInterlacedMode, {"0", "1", "2", "3", "4", "5", "6"})
        .text({}, filter.TInterlacedLowPass ? "low_pass_filter" : "")
        .toString();
}

// Must agree with the mode list in temporalInterlaceFilter: 0 and 3 turn 720x576 into 720x1152,
// while its other modes keep the height.
bool weavesFields(const FilterObject& filter)
{
    // "merge" and "pad"
    return filter.TInterlacedMode == 0 || filter.TInterlacedMode == 3;
}

QString interleaveFilter(const FilterObject& filter)
{
    const auto modes = {"none", "deinterleave", "interleave"};
    return FilterText("il")
        .choice("luma_mode", filter.ILluma_mode, modes)
        .choice("chroma_mode", filter.ILChroma_mode, modes)
        .choice("alpha_mode", filter.ILAlpha_mode, modes)
        .text("luma_swap", filter.ILluma_swap ? "1" : "")
        .text("chroma_swap", filter.ILChroma_swap ? "1" : "")
        .text("alpha_swap", filter.ILAlpha_swap ? "1" : "")
        .toString();
}

QString dejudderFilter(const FilterObject& filter)
{
    // Position 2 writes a cycle of 20.
    return FilterText("dejudder").choice({}, filter.Dejudder, {"4", "5", "20"}).toString();
}

} // namespace tovicut
