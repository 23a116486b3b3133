#include "commandline/output/general_options.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "commandline/state/output_muxer.h"
#include "commandline/streams/stream_map.h"
#include "commandline/streams/subtitle_options.h"
#include "media/probe.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"

namespace tovicut {
namespace {

QStringList movieFlags(const GeneralObject& general)
{
    QStringList flags;
    if (general.EncodeOption_WriteMoovAtom)
        flags << "faststart";
    if (general.EncodeOption_WriteSeparateMoov)
        flags << "separate_moof";
    if (general.EncodeOption_AddRTP)
        flags << "rtphint";
    return flags.isEmpty() ? QStringList() : QStringList{"-movflags", flags.join('+')};
}

QStringList allStreamsOptions(BuildState& build)
{
    // A container that holds text in a form of its own, as MP4 does, refuses a copy of another half-way.
    const QStringList subtitleCodecs = allSubtitleStreamsOptions(build);
    if (build.SubtitleArgs.isEmpty())
        return allStreamsMap(build) + subtitleCodecs;

    // The last option wins, and a subtitle record has its reasons for its codec.
    build.SubtitleArgs = subtitleCodecs + build.SubtitleArgs;
    return allStreamsMap(build);
}

} // namespace

QStringList BuildGeneralOptions(BuildState& build)
{
    const GeneralObject& general = build.job.EncodeGeneralObject;
    QStringList options;
    if (general.EncodeOption_H264Bitstream)
        options << QStringList{"-bsf:v", "h264_mp4toannexb"};
    options << movieFlags(general);
    if (general.EncodeOption_NotCopyChapters)
        options << QStringList{"-map_chapters", "-1"};
    if (general.EncodeOption_ForceKeyFramesChapter)
        options << QStringList{"-force_key_frames", "chapters-0.1"};
    if (build.allStreams)
        options << allStreamsOptions(build);
    if (general.EncodeOption_CopyAllDataStreams)
        options << QStringList{"-c:d", "copy"};
    if (general.EncodeOption_FinishShortestStream)
        options << "-shortest";

    // "M" is a million, so the one number means megabytes to the first option and seconds to the second.
    if (const QString& size = general.EncodeOption_ProbeSize;
        !size.trimmed().isEmpty() && !sameText(size, Stored::Auto)) {
        const std::optional<double> millions = typedNumberOf(typed::probeMegabytes, size);
        if (!millions)
            build.refuse(QString("The probe size \"%1\" is no number of millions that FFmpeg takes.").arg(size),
                         howToType(typed::probeMegabytes));
        const QString written = numberText(millions.value_or(0)) + 'M';
        build.InputProbeArgs = QStringList{"-probesize", written, "-analyzeduration", written} + build.InputProbeArgs;
    } else {
        build.InputProbeArgs = analysisOptions(build.job.AnalysedSeconds) + build.InputProbeArgs;
    }
    return options;
}

QStringList BuildContainerOptions(const BuildState& build)
{
    QStringList options;
    if (const QString muxer = forcedMuxerOf(build.job); !muxer.isEmpty())
        options << "-f" << muxer;

    if (build.keepsTimesBelowZero(EarlyStream::Picture, build.video != nullptr))
        options << QStringList{"-avoid_negative_ts", "disabled"};

    // The DV muxer gives up when a picture reaches it before the sound that belongs to it.
    if (build.writesDv())
        options << QStringList{"-audio_preload", "100000"};

    // AVI has no tag of its own for H.265, and without one the video reads back as raw data: an encoded one, and a
    // copy of one from a file that keeps no such tag, as Matroska and a raw stream do.
    bool writesHevc = build.video && sameText(build.video->codec, "H265") && !build.is<ConcatMergeRequest>();
    if (build.VideoIsCopied)
        writesHevc = sameText(build.job.VideoCodec.section(' ', 0, 0), "hevc");
    QString tag = build.job.EncodeGeneralObject.EncodeOption_FOURCC;
    if (tag.isEmpty() && writesHevc && outputMuxerOf(build) == "avi")
        tag = "HEVC";
    if (!tag.isEmpty())
        options << "-vtag" << tag;
    return options;
}

} // namespace tovicut
