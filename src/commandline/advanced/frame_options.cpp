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
    // A container that keeps no time at which a frame is shown times FLAC by its samples, and moves it on by the lead
    // of a picture decoded ahead: beside B-frames a click played 48 ms after its flash on ffmpeg 5 and 96 ms on 7, and
    // the sound lasted that much longer. x264 and x265 write B-frames by themselves unless they are told.
    const QString count = pageBFrames(build);
    const bool bySelf = isAnyOf(build.videoEncoder, {"libx264", "libx265"});
    if (keepsNoShowingTimes(outputMuxerOf(build)) && (bySelf || !count.isEmpty())
        && std::ranges::any_of(build.audioStreams,
                               [](const OutputAudioStream& sound) { return sound.codec == "flac"; }))
        return "0";
    return count;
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
