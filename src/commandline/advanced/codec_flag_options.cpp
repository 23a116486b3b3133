#include "commandline/advanced/sections.h"

#include "base/numbers.h"
#include "commandline/advanced/option_table.h"
#include "commandline/state/output_muxer.h"

namespace tovicut {

using namespace option_table;

namespace {

// Which encoders take which of these words is told by commandline/limits/option_reach.cpp.

/// ffmpeg's MPEG-2 encoder tells the decoder that its stream may hold B-frames, even where it writes none, unless it is
/// told that it has none: the decoder then holds each frame back until the next one arrives, which a muxer that
/// times the frames by their decoding shows as a picture a frame behind its sound, or in ASF as a first picture shown
/// for two frames. It refuses to say so beside B-frames, whose delay is the stream's own.
bool marksLowDelay(const BuildState& build)
{
    return build.videoEncoder == "mpeg2video" && timesFramesByDecoding(outputMuxerOf(build)) && !asksForBFrames(build);
}

Value codecFlags()
{
    const Value ticked = flags({
        {&A::EncodeOption_4Vector, "+mv4"},
        {&A::EncodeOption_PelMotion, "+qpel"},
        {&A::EncodeOption_Loop, "+loop"},
        {&A::EncodeOption_Globalheader, "+global_header"},
        {&A::EncodeOption_ILDCT, "+ildct"},
        {&A::EncodeOption_BitExact, "+bitexact"},
        {&A::EncodeOption_IntraCoding, "+aic"},
        {&A::EncodeOption_InterlacedMotion, "+ilme"},
        {&A::EncodeOption_ClosedGOP, "+cgop"},
    });
    return [ticked](const BuildState& build) { return ticked(build) + (marksLowDelay(build) ? "+low_delay" : ""); };
}

Value mpegFlags()
{
    return flags({
        {&A::EncodeOption_AlwaysTryMB, "+mv0"},
        {&A::EncodeOption_NAQ, "+naq"},
        {&A::EncodeOption_RateCBP, "+cbp_rd"},
        {&A::EncodeOption_RateQP, "+qp_rd"},
        {&A::EncodeOption_EnforceGOP, "+strict_gop"},
        {&A::EncodeOption_OptimalMB, "+skip_rd"},
    });
}

/// x264 takes the strength of its mode decision and that of its trellis in one option.
QString psychovisualStrengths(const BuildState& build)
{
    const AdvancedObject& advanced = advancedOf(build);
    const QString strength = number(&A::EncodeOption_PsyStrength, {.divisor = 100})(build);
    if (strength.isEmpty())
        return {};
    if (advanced.EncodeOption_PsyTrellis > 0)
        return strength + ':' + numberText(advanced.EncodeOption_PsyTrellis);
    return strength == "1" ? QString() : strength;
}

} // namespace

QStringList codecFlagOptions(const BuildState& build)
{
    static const QStringList scalers{
        "fast_bilinear",   "bilinear",        "bicubic",        "experimental", "neighbor", "area",
        "bicublin",        "gauss",           "sinc",           "lanczos",      "spline",   "accurate_rnd",
        "error_diffusion", "full_chroma_int", "full_chroma_inp"};
    static const std::vector<Option> table{
        // Without ":v" the flags would reach the audio encoders too.
        {"-flags:v", codecFlags()},
        {"-flags2:v",
         flags({{&A::EncodeOption_AllowSpeedTricks, "+fast"}, {&A::EncodeOption_PlaceGlobalHeaders, "+local_header"}})},
        {"-mpv_flags", mpegFlags()},
        {"-data_partitioning", ticked(&A::EncodeOption_DataPart)},
        {"-alternate_scan", ticked(&A::EncodeOption_Altscantable)},
        {"-mpeg_quant", ticked(&A::EncodeOption_UseMPEGQuantizer)},
        {"-scan_offset", ticked(&A::EncodeOption_Scanoffset)},
        {"-intra_vlc", ticked(&A::EncodeOption_IntraVLC)},
        {"-sws_flags", menu(&A::EncodeOption_Scaler, scalers)},
        {"-sws_dither", menu(&A::EncodeOption_ScalerDither, {"", "bayer", "ed"})},
        {"-psy-rd", psychovisualStrengths},
        {"-direct-pred", number(&A::EncodeOption_DirectPrediction, {.from = 1})},
        {"-pred", menu(&A::EncodeOption_PredictionMethode, {"", "left", "plane", "median"})},
        {"-mbd", menu(&A::EncodeOption_MBD, {"", "bits", "rd"})},
    };
    return argumentsFor(build, table);
}

} // namespace tovicut
