#include "commandline/advanced/sections.h"

#include "base/text.h"
#include "commandline/advanced/option_table.h"
#include "commandline/state/output_muxer.h"

#include <algorithm>

namespace tovicut {

using namespace option_table;

namespace {

QString pageBFrames(const BuildState& build)
{
    return number(&A::EncodeOption_BFrames, {.from = 2, .offset = -2})(build);
}

/// x265 takes its B-frames from its own parameters, which stand over this option.
QString commonBFrames(const BuildState& build)
{
    return build.videoEncoder == "libx265" ? pageBFrames(build) : bFrameCount(build);
}

QString referenceFrames(const BuildState& build)
{
    const QString count = number(&A::EncodeOption_Refs, {.from = 1, .offset = -1})(build);
    return count == "0" && build.videoEncoder == "libx265" ? "1" : count; // x265 cannot do without
}

} // namespace

QString bFrameCount(const BuildState& build)
{
    // x264 and x265 write B-frames by themselves, which a container that keeps no time at which a frame is shown would
    // play late.
    if (isAnyOf(build.videoEncoder, {"libx264", "libx265"}) && keepsNoShowingTimes(outputMuxerOf(build)))
        return "0";
    return pageBFrames(build);
}

bool asksForBFrames(const BuildState& build)
{
    const QString count = commonBFrames(build);
    const bool byOwnOptions = std::ranges::any_of(
        build.CustomEncodeArgs, [](const QString& word) { return word == "-bf" || word.startsWith("-bf:"); });
    return (!count.isEmpty() && count != "0") || byOwnOptions;
}

QStringList frameOptions(const BuildState& build)
{
    static const std::vector<Option> table{
        {"-qsquish", number(&A::EncodeOption_KeepQuantizerBetween, {.unless = 0.5})},
        {"-subq", number(&A::EncodeOption_MotionQuality, {.from = 1})},
        {"-me_range", number(&A::EncodeOption_MERange, {.from = 1})},
        {"-i_qfactor", number(&A::EncodeOption_PIQFactor, {.unless = 80, .divisor = 100})},
        {"-i_qoffset", number(&A::EncodeOption_PIQOffset, {.unless = 0, .divisor = 100})},
        {"-bf", commonBFrames},
        {"-b_strategy", menu(&A::EncodeOption_Strategy, {"", "0", "1", "2"})},
        {"-refs", referenceFrames},
    };
    return argumentsFor(build, table);
}

} // namespace tovicut
