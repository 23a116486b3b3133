#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"
#include "commandline/state/output_muxer.h"

namespace tovicut {

using namespace option_table;

namespace {

QString constantQuality(const BuildState& build)
{
    return build.video->CRF >= 0 ? QString::number(build.video->CRF) : QString();
}

/// No profile has more than six reference frames, and x265 gives up unless it may do without one.
QString nonConformance(const BuildState& build)
{
    constexpr int most = 6;
    const AdvancedObject& advanced = advancedOf(build);
    const bool byOwnMenu = advanced.EncodeOption_265maxref > most - 1;
    const bool byCommonMenu = advanced.EncodeOption_Refs > most + 1;
    return byOwnMenu || byCommonMenu ? "1" : "";
}

/// x265's own GOPs are open: after a seek to its key frame a player shows frames whose references lie before it.
QString closedGops(const BuildState& build)
{
    if (placesKeyFramesForSeeking(outputMuxerOf(build), build.videoEncoder, advancedOf(build)))
        return "1";
    return ticked(&A::EncodeOption_ClosedGOP)(build);
}

/// A player of AVI shows each picture as it is decoded, and x265's pyramid of B-frames holds one back a frame more than
/// the decoder's one, as x264's does.
QString withoutPyramid(const BuildState& build)
{
    if (keepsNoShowingTimes(outputMuxerOf(build)))
        return "1";
    return ticked(&A::EncodeOption_265bpyramid)(build);
}

} // namespace

QStringList h265Options(const BuildState& build)
{
    static const std::vector<Option> table{
        {"-preset", menu(&A::EncodeOption_265Preset, speedPresets())},
        {"-tune", menu(&A::EncodeOption_265Tune, {"", "psnr", "ssim", "fastdecode", "zerolatency"})},
    };
    return argumentsFor(build, table);
}

QStringList h265Parameters(const BuildState& build)
{
    // Some parameters name files that x265 writes, so no typed text may get in here as it stands.
    static const std::vector<Option> table{
        {"crf", constantQuality},
        {"no-wpp", ticked(&A::EncodeOption_265WaveFrontParallel)},
        {"ctu", menu(&A::EncodeOption_265CUSize, {"", "64", "32", "16"})},
        {"tu-intra-depth", number(&A::EncodeOption_265intradepth, {.from = 1})},
        {"tu-inter-depth", number(&A::EncodeOption_265interdepth, {.from = 1})},
        {"me", menu(&A::EncodeOption_265ME, {"dia", "hex", "umh", "star", "full"})},
        {"subme", number(&A::EncodeOption_265SUBME, {.unless = 2})},
        {"merange", number(&A::EncodeOption_265EMRange, {.unless = 57})},
        {"max-merge", number(&A::EncodeOption_265maxmerge, {.unless = 1, .offset = 1})},
        {"no-rect", ticked(&A::EncodeOption_265MotionPartitions)},
        {"no-amp", ticked(&A::EncodeOption_265AsymmetricMotionPartitions)},
        {"early-skip", ticked(&A::EncodeOption_265earlyskip)},
        {"ref", number(&A::EncodeOption_265maxref, {.unless = 2, .offset = 1})},
        {"allow-non-conformance", nonConformance},
        {"no-weightp", ticked(&A::EncodeOption_265noweightp)},
        {"weightb", ticked(&A::EncodeOption_265noweightb)},
        {"rdpenalty", number(&A::EncodeOption_265rdpenalty, {.from = 1})},
        {"tskip", ticked(&A::EncodeOption_265tskip)},
        {"tskip-fast", ticked(&A::EncodeOption_265tskipfast)},
        {"constrained-intra", ticked(&A::EncodeOption_265noconstrainedintra)},
        {"no-strong-intra-smoothing", ticked(&A::EncodeOption_265nostrongintrasmoothing)},
        {"bframes", bFrameCount},
        {"no-open-gop", closedGops},
        {"rc-lookahead", typedCountOf(&A::EncodeOption_RCLookAhead)},
        {"no-b-pyramid", withoutPyramid},
    };
    return parametersFor(build, table);
}

} // namespace tovicut
