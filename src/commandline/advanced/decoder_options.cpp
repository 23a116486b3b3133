#include "commandline/advanced/sections.h"

#include "base/text.h"
#include "commandline/advanced/option_table.h"
#include "commandline/streams/video_options.h"

namespace tovicut {

using namespace option_table;

namespace {

QString forcedFrameRate(const BuildState& build)
{
    const double rate = build.clock.decodingRate;
    return rate > 0 ? frameRateText(rate) : QString();
}

QString formatFlags(const BuildState& build)
{
    static const Value tickedFlags = flags({
        {&A::EncodeOption_DecodeIgnidx, "+ignidx"},
        {&A::EncodeOption_DecodeGenPTS, "+genpts"},
        {&A::EncodeOption_DecodeDoNotFillVal, "+nofillin"},
        {&A::EncodeOption_DecodeDisableAVParser, "+noparse"},
        {&A::EncodeOption_DecodeIgnoreDTS, "+igndts"},
        {&A::EncodeOption_Decodesortdts, "+sortdts"},
        {&A::EncodeOption_Decodediscardcorrupt, "+discardcorrupt"},
    });
    // Recorded transport streams often have packets without a timestamp. So has the picture of a program stream, a
    // DVD's VOB or an MPEG file, where it has B-frames, and every picture of a GXF file, whose packets carry only the
    // time at which they are decoded: encoded, its frames are stamped anew, but a copy needs each packet's time, and
    // Matroska stops half-way at the first that has none, where a program stream is written without any.
    const QString sourceFormat = build.job.InputFormat.section(',', 0, 0);
    const bool untimedPictureCopied = build.VideoIsCopied && (sourceFormat == "mpeg" || sourceFormat == "gxf");
    const bool addsTimestamps = (endsWithText(build.job.sourcePath, ".ts") || untimedPictureCopied)
                                && !advancedOf(build).EncodeOption_DecodeGenPTS;
    return (addsTimestamps ? "+genpts" : "") + tickedFlags(build);
}

} // namespace

QStringList decoderOptions(const BuildState& build)
{
    static const QStringList skippedFrames{"", "none", "noref", "bidir", "nokey", "all"};
    // Every check that finds a fault, short of stopping at the first one.
    static const QString veryAggressive = "careful+compliant+aggressive+crccheck+bitstream+buffer";
    static const std::vector<Option> table{
        {"-r", forcedFrameRate},
        {"-err_detect", menu(&A::EncodeOption_DecodeErrorDetectionAgressivity,
                             {"", "careful", "compliant", "aggressive", veryAggressive})},
        {"-ec", menu(&A::EncodeOption_DecodeErrorConcealment, {"", "guess_mvs", "deblock"})},
        {"-skip_loop_filter", menu(&A::EncodeOption_DecodeSkipLoopFilter, skippedFrames)},
        {"-skip_idct", menu(&A::EncodeOption_DecodeIDCTFilter, skippedFrames)},
        {"-skip_frame", menu(&A::EncodeOption_DecodeFrameFilter, skippedFrames)},
        {"-fflags", formatFlags},
    };
    return argumentsFor(build, table);
}

void showMotionVectors(BuildState& build)
{
    const QString vectors = menu(&A::EncodeOption_VisMotionVectors, {"", "pf", "bf", "bb"})(build);
    if (vectors.isEmpty())
        return;
    build.InputProbeArgs += {"-flags2", "+export_mvs"};
    build.videoGraph.prepend("codecview=mv=" + vectors);
}

} // namespace tovicut
