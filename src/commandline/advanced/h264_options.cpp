#include "commandline/advanced/sections.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/h264_levels.h"
#include "commandline/advanced/advanced_options.h"
#include "commandline/advanced/option_table.h"
#include "commandline/state/output_muxer.h"
#include "model/stored_text.h"

#include <cmath>

namespace tovicut {

using namespace option_table;

namespace {

/// "41" for "4.1"; a level that is none, which the job is refused for, writes nothing.
QString level(const BuildState& build)
{
    const std::optional<double> level = typedLevel(advancedOf(build).EncodeOption_264Level);
    return level ? QString::number(std::lround(*level * 10)) : QString();
}

QString partitions(const BuildState& build)
{
    const QString& row = advancedOf(build).EncodeOption_264Partitions;
    return sameText(row, Stored::Default) ? QString() : row.toLower();
}

QString deblocking(const BuildState& build)
{
    constexpr qint64 neutralRow = 6;
    const qint64 alpha = advancedOf(build).EncodeOption_264DeblockAlpha - neutralRow;
    const qint64 beta = advancedOf(build).EncodeOption_264DeblockBeta - neutralRow;
    return alpha == 0 && beta == 0 ? QString() : QString("%1:%2").arg(alpha).arg(beta);
}

/// A player of AVI shows each picture as it is decoded, which B-frames in a pyramid hold back a frame more than the
/// decoder's one: a flash showed 57 ms after its click at 25 frames a second, and 17 ms after it without the pyramid,
/// as without B-frames, on ffmpeg 5 and 7.
QString pyramid(const BuildState& build)
{
    if (keepsNoShowingTimes(outputMuxerOf(build)))
        return "none";
    return menu(&A::EncodeOption_264PyramidBframes, {"", "1", "2"})(build);
}

/// x264 codes the fields top first unless it is told otherwise, whatever the frames say of themselves, and the
/// stream then disagrees with its frames.
QString bottomFieldFirst(const BuildState& build)
{
    const bool interlaced = !ticked(&A::EncodeOption_264ForceInterlaced)(build).isEmpty();
    return interlaced && menu(&A::EncodeOption_FieldDominance, {"", "tff", "bff"})(build) == "bff" ? "1" : "";
}

QString interlacing(const BuildState& build)
{
    static const std::vector<Option> table{
        {"interlaced", ticked(&A::EncodeOption_264ForceInterlaced)},
        {"bff", bottomFieldFirst},
        {"no-interlaced", ticked(&A::EncodeOption_264ForceNoInterlaced)},
    };
    return parametersFor(build, table).join(':');
}

} // namespace

QStringList speedPresets()
{
    return {"",       "ultrafast", "superfast", "veryfast", "faster", "fast",
            "medium", "slow",      "slower",    "veryslow", "placebo"};
}

QStringList h264Options(const BuildState& build)
{
    static const std::vector<Option> table{
        {"-profile:v",
         menu(&A::EncodeOption_264Profile, {"", "baseline", "main", "high", "high10", "high422", "high444"})},
        {"-preset", menu(&A::EncodeOption_264Preset, speedPresets())},
        {"-tune", menu(&A::EncodeOption_264Tune,
                       {"", "film", "animation", "grain", "psnr", "ssim", "fastdecode", "zerolatency"})},
        {"-level", level},
        {"-wpredp", menu(&A::EncodeOption_264WeightedP, {"0", "1"})},
        {"-partitions", partitions},
        {"-aq-mode", menu(&A::EncodeOption_264AQMode, {"", "1", "2"})},
        {"-aq-strength", number(&A::EncodeOption_264AQStrength, {.unless = 100, .divisor = 100})},
        {"-deblock", deblocking},
        {"-b-pyramid", pyramid},
        {"-nal-hrd", menu(&A::EncodeOption_264Nalhrd, {"", "vbr", "cbr"})},
        {"-mbtree", ticked(&A::EncodeOption_MacroblockTree)},
        {"-bluray-compat", ticked(&A::EncodeOption_264ForceBluray)},
        {"-psy", ticked(&A::EncodeOption_264PsyVisOptimazation)},
        {"-intra-refresh", ticked(&A::EncodeOption_264IntraRefresh)},
        {"-ssim", ticked(&A::EncodeOption_264SSim)},
        {"-mixed-refs", ticked(&A::EncodeOption_264MixedRefs)},
        {"-aud", ticked(&A::EncodeOption_264AcessUnitDelimiters)},
        {"-weightb", onOrOff(&A::EncodeOption_264WeightedBframes)},
        {"-8x8dct", onOrOff(&A::EncodeOption_264HighTransform)},
        {"-fast-pskip", onOrOff(&A::EncodeOption_264FastPskip)},
        {"-x264opts", interlacing},
    };
    return argumentsFor(build, table);
}

void keepH264LevelTrue(BuildState& build)
{
    const QString& level = advancedOf(build).EncodeOption_264Level;
    const OutputFrame& frame = build.frame;
    const double rate = build.clock.frameRate;
    if (!build.AdvancedArgs.contains("-level") || !frame.isKnown()
        || catalog::h264LevelHolds(level, frame.size(), rate))
        return;
    removeOption(build.AdvancedArgs, "-level");
    build.plan.StatusVideoNotes << QString(
                                       "Level %1 holds no %2 at %3 fps: x264 gives the file the level that it needs.")
                                       .arg(level, sizeText(frame.size()), numberText(std::round(rate * 100) / 100));
}

} // namespace tovicut
