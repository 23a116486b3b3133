#include "commandline/advanced/sections.h"

#include "base/numbers.h"
#include "commandline/advanced/option_table.h"

namespace tovicut {

using namespace option_table;

namespace {

// Which encoders take which of these words is told by commandline/limits/option_reach.cpp.

Value codecFlags()
{
    return flags({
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
