/*
 * Joins the options for transport streams, stream headers, timestamps and threads into one list.
 * The transport stream part depends on the container and the thread part on the user's preference
 * and the codec; either can drop out whole. Within a table, a helper drops its single option by
 * returning an empty string. noteSliceCount reads the same sliceCount that fills -slices.
 */
#include "commandline/advanced/sections.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/bitrate_estimate.h"
#include "commandline/advanced/option_table.h"
#include "commandline/limits/option_reach.h"
#include "model/timecode.h"

#include <QThread>

namespace tovicut {

using namespace option_table;

namespace {

QString muxRate(const BuildState& build)
{
    const std::optional<qint64> bits = muxRateBits(typedTextOf(build, &A::EncodeOption_MpegTSMuxrate));
    if (!bits || *bits <= 0)
        return {};
    // The short form is used only where it loses nothing: 15000000 becomes 15000k, but 1500500
    // stays as it is.
    return *bits % 1000 == 0 ? QString::number(*bits / 1000) + 'k' : QString::number(*bits);
}

QStringList transportStreamOptions(const BuildState& build)
{
    // The table holds functions that read the build, not values, so it can be static and still
    // serve different jobs.
    static const std::vector<Option> table{
        {"-mpegts_m2ts_mode", ticked(&A::EncodeOption_MpegTSm2tsMode)},
        {"-mpegts_flags",
         flags({{&A::EncodeOption_MpegTSReemitPATPMT, "resend_headers"}, {&A::EncodeOption_MpegTSLATM, "+latm"}})},
        {"-mpegts_copyts", ticked(&A::EncodeOption_MpegTSDontoffset)},
        {"-mpegts_pmt_start_pid", typedCountOf(&A::EncodeOption_MpegTSPMTStart)},
        {"-mpegts_start_pid", typedCountOf(&A::EncodeOption_MpegTSStart_pid)},
        {"-pes_payload_size", typedCountOf(&A::EncodeOption_MpegTSPayloadSize)},
        {"-muxrate", muxRate},
    };
    // The record may keep these settings while another container is chosen, so they are dropped
    // here by container.
    return build.containerIs("AVCHD") || build.containerIs("MPEG TS") ? argumentsFor(build, table) : QStringList();
}

QStringList timestampOptions(const BuildState& build)
{
    const AdvancedObject& advanced = advancedOf(build);
    QStringList options;
    // This flag takes no value, and neither does -copyinkf. A table row would write a value after
    // the name, which ffmpeg would take for an output file.
    if (advanced.EncodeOption_CopyTimestamp)
        options << "-copyts";
    options << argumentsFor(build, {{"-copytb", menu(&A::EncodeOption_CopyTimeBase, {"", "0", "1"})}});
    if (advanced.EncodeOption_Copynonkeyframes)
        options << "-copyinkf";
    if (advanced.EncodeOption_Avoidnegativetimestamps)
        options += {"-avoid_negative_ts", "1"};
    if (advanced.EncodeOption_WriteTimeCode) {
        const QString& typed = advanced.EncodeOption_TimeCodeStart;
        // The timecode goes into the GOP headers only if that is ticked and the setting reaches
        // this encoder and ffmpeg version; otherwise -timecode carries it. One of the two is
        // written, never both.
        const bool inGops = advanced.EncodeOption_WriteGOPTimeCode
                            && reaches(build.job, {build.videoEncoder, build.context.capabilities.majorVersion},
                                       &A::EncodeOption_WriteGOPTimeCode);
        // A start of nothing but spaces counts as empty and gives the default for the chosen
        // timecode type.
        options << (inGops ? "-gop_timecode" : "-timecode")
                << (typed.trimmed().isEmpty() ? defaultTimecodeStart(advanced.EncodeOption_TimecodeType)
                                              : timecodeText(typed));
    }
    return options;
}

QString sliceCount(const BuildState& build)
{
    if (!reaches(build.job, {build.videoEncoder, build.context.capabilities.majorVersion},
                 &A::EncodeOption_ThreadSlides))
        return {};
    // Text that gives no count becomes 0 and writes nothing. A count of 8 is written for other
    // encoders that the setting reaches, but not for FFV1, whose list lacks it.
    const qint64 count = typedSliceCount(advancedOf(build).EncodeOption_ThreadSlides).value_or(0);
    // FFV1 lays its slices out as a grid that is nearly square.
    const bool fits = build.videoEncoder != "ffv1" || QList{4, 6, 12, 16, 20}.contains(count);
    return count > 0 && fits ? QString::number(count) : QString();
}

QString threadCount(const BuildState& build)
{
    // Row 1 stands for all processors, and the later rows for one thread less than their number:
    // row 5 gives 4. Row 0 would give -1, so threadOptions must turn it away first.
    constexpr int allProcessors = 1;
    const int row = build.context.preferences.PrefCoreSelecting;
    return QString::number(row == allProcessors ? QThread::idealThreadCount() : row - 1);
}

QStringList threadOptions(const BuildState& build)
{
    static const std::vector<Option> table{
        {"-thread_type", menu(&A::EncodeOption_ThreadType, {"", "slice", "frame"})},
        {"-slices", sliceCount},
        {"-threads", threadCount},
    };
    // This drops the thread type and the slices as well as the thread count.
    const bool isLeftToFFmpeg =
        build.context.preferences.PrefCoreSelecting < 1 || containsAnyOf(build.video->codec, {"WMV", "MJPEG", "RV20"});
    return isLeftToFFmpeg ? QStringList() : argumentsFor(build, table);
}

} // namespace

QStringList muxerOptions(const BuildState& build)
{
    static const std::vector<Option> streamHeaders{
        {"-seq_disp_ext", menu(&A::EncodeOption_MPEG2SeqDispExt, {"", "0", "1"})},
        {"-nitris_compat", ticked(&A::EncodeOption_DNXHDNitrisCompatibility)},
    };
    return transportStreamOptions(build) + argumentsFor(build, streamHeaders) + timestampOptions(build)
           + threadOptions(build);
}

void noteSliceCount(BuildState& build)
{
    const QString written = sliceCount(build);
    // x264 codes a row of macroblocks, of 16 lines, in one slice at most.
    const qint64 rows = (build.outputSize.height() + 15) / 16;
    // The rows are rounded up, so a height of 1080 has 68: 80 slices bring the note and 68 do not.
    // A height of 0 gives no rows and no note.
    if (build.videoEncoder == "libx264" && !written.isEmpty() && rows > 0 && written.toLongLong() > rows)
        build.plan.StatusVideoNotes
            << QString("%1 slices become %2: x264 codes no more slices than the picture's %2 rows of macroblocks.")
                   .arg(written)
                   .arg(rows);
}

} // namespace tovicut
