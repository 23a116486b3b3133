#include "commandline/line_assembly.h"

#include "commandline/jobs/merge_job.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/stored_line.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/rate_control.h"
#include "commandline/streams/video_options.h"
#include "media/stream_line.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace tovicut {
namespace {

/// By ffmpeg's numbers: the middle pass both reads and writes the statistics.
enum class Pass { Only = 0, First = 1, Final = 2, Middle = 3 };

int passCount(const BuildState& build)
{
    if (!build.video || build.is<ImagesRequest>() || !passesUnreachedBecause(build.job).isEmpty())
        return 1;
    const int most = build.videoEncoder == "libtheora" ? 2 : 3;
    return std::clamp(build.job.EncodeGeneralObject.EncodeOption_XPassEncoding, 0, most - 1) + 1;
}

QString passLogPrefix(const QString& outputFile)
{
    // ffmpeg appends to the prefix, and the whole has to fit the 255 bytes of a file name.
    constexpr qsizetype longestName = 110;
    QByteArray name = QFile::encodeName(QFileInfo(outputFile).fileName());
    if (name.size() > longestName)
        name = QCryptographicHash::hash(name, QCryptographicHash::Sha256);
    return siblingOf(outputFile, "tovicut_" + QString::fromLatin1(name.toHex()));
}

bool writesOutput(Pass pass)
{
    return pass == Pass::Only || pass == Pass::Final;
}

/// ffmpeg names a log after the number of its stream, which changes when a pass drops audio that stands before it.
bool passesKeepAudio(const BuildState& build)
{
    return build.allStreams && !build.audioStreams.empty() && ParseStreamId(build.job.VideoStreams) != "0:0";
}

QStringList passOptions(const BuildState& build, Pass pass)
{
    if (pass == Pass::Only)
        return {};

    QStringList options{"-pass", QString::number(static_cast<int>(pass)), "-passlogfile",
                        passLogPrefix(build.plan.outputFile)};
    // The first pass only gathers statistics, which x264 does as well at its fast settings.
    if (pass == Pass::First && build.videoEncoder == "libx264")
        options << "-fastfirstpass"
                << "1";
    if (pass != Pass::Final && !passesKeepAudio(build))
        options << "-an";
    return options;
}

/// libx265 ignores "-pass". ffmpeg honours only the last list of parameters, which may be the user's own.
void addX265Pass(QStringList& options, const BuildState& build, Pass pass)
{
    static const QRegularExpression special(R"(([\\':=]))");
    const QString log = QString(passLogPrefix(build.plan.outputFile) + "-x265.log").replace(special, R"(\\1)");
    const QString parameters = "pass=" + QString::number(static_cast<int>(pass)) + ":stats=" + log;

    const qsizetype list = options.lastIndexOf("-x265-params");
    if (list >= 0 && list + 1 < options.size())
        options[list + 1] += ':' + parameters;
    else
        options << "-x265-params" << parameters;
}

QStringList filterOptions(const BuildState& build, Pass pass)
{
    QStringList options;
    if (!build.mergeSegments.empty())
        options << mergeGraph(build, writesOutput(pass) ? MergedAudio::Mapped : MergedAudio::Unmapped);
    else if (writesOutput(pass))
        options << build.audioChain.arguments(build.audioStreams) << build.videoGraph.arguments();
    else
        options << build.videoGraph.arguments();

    if (build.videoGraph.burnsSubtitles() || (build.subtitleStreams.isEmpty() && !build.allStreams))
        options << "-sn";
    return options + build.FilterAspectArgs;
}

QStringList inputOptions(const BuildState& build)
{
    return build.CustomDecodeArgs + build.InputProbeArgs + build.TrimStartArgs;
}

QStringList inputs(const BuildState& build)
{
    return inputOptions(build) + build.InputArgs + build.ExtraInputArgs;
}

QStringList outputOptions(const BuildState& build, Pass pass)
{
    const bool isX265 = build.videoEncoder == "libx265";

    QStringList options = passOptions(build, pass) + build.StreamMapArgs + build.TargetArgs;
    if (writesOutput(pass))
        options << build.AudioArgs;
    options << build.VideoOptionArgs << build.SubtitleArgs << build.GeneralArgs << build.AdvancedArgs;
    if (isX265 && !build.x265Params.isEmpty())
        options << "-x265-params" << build.x265Params.join(':');
    options << build.ContainerArgs << filterOptions(build, pass) << build.MetadataArgs << build.CustomEncodeArgs;
    if (isX265 && pass != Pass::Only)
        addX265Pass(options, build, pass);
    return options + build.TrimDurationArgs;
}

QString statisticsLine(const BuildState& build, Pass pass)
{
    // The null muxer alone would let through another number of frames than the final pass gets.
    QStringList ending{"-f", "rawvideo"};
    if (passesKeepAudio(build)) {
        ending = build.VideoOptionArgs.contains("-vsync") ? QStringList() : QStringList{"-vsync", "cfr"};
        ending << QStringList{"-f", "null"};
    }
    ending << QStringList{"-y", "/dev/null"};

    // A merge needs its sound in every pass, since the longest stream decides where the next source begins. ffmpeg 7
    // crashes when the graph itself discards it.
    if (!build.mergeSegments.empty() && !build.audioStreams.empty())
        ending << "-map" << mergedAudioLabel << build.TrimDurationArgs << QStringList{"-f", "null", "/dev/null"};
    return storedLine(inputs(build) + outputOptions(build, pass) + ending);
}

bool mainOutputIsEmpty(const BuildState& build)
{
    return !build.video && build.audioStreams.empty() && !build.is<ConcatMergeRequest>();
}

/// Notes the muxer and the filters of the main output, as the lines will have them.
void noteMainOutput(BuildState& build)
{
    const QString extension = build.is<DvdRequest>() ? QString() : QFileInfo(build.plan.outputFile).suffix();
    build.uses({.kind = FFmpegPart::Kind::Muxer,
                .name = outputMuxerOf(build),
                .shown = extension.isEmpty() ? QString() : '.' + extension});
    if (!build.mergeSegments.empty()) {
        build.usesFiltersOf(mergeGraph(build, MergedAudio::Mapped).value(1));
        return;
    }
    build.usesFiltersOf(build.videoGraph.arguments().value(1));
    if (!build.audioChain.arguments(build.audioStreams).isEmpty())
        build.usesFiltersOf(build.audioChain.text());
    // What the scans find takes the place of these.
    if (build.videoGraph.chain().contains(detectedCropFilter()))
        build.uses({.kind = FFmpegPart::Kind::Filter, .name = "crop"});
    if (build.audioChain.normalises())
        build.uses({.kind = FFmpegPart::Kind::Filter, .name = "volume"});
}

/// The muxers of the passes before the last, which write only their statistics.
void noteStatisticsPasses(BuildState& build)
{
    build.uses({.kind = FFmpegPart::Kind::Muxer, .name = passesKeepAudio(build) ? "null" : "rawvideo"});
    if (!build.mergeSegments.empty() && !build.audioStreams.empty())
        build.uses({.kind = FFmpegPart::Kind::Muxer, .name = "null"});
}

} // namespace

void storeLines(BuildState& build)
{
    RunPlan& plan = build.plan;
    if (build.is<DvdRequest>()) {
        noteMainOutput(build);
        plan.encode_FFmpegCommandLine = storedTemplate(
            inputOptions(build), build.ExtraInputArgs + outputOptions(build, Pass::Only) + QStringList{"-y"});
        return;
    }

    // ffmpeg refuses an output without a stream, so the audio files are then all that the job writes.
    if (mainOutputIsEmpty(build) && !plan.extraOutputs.isEmpty()) {
        plan.outputFile = plan.extraOutputs.takeFirst();
        plan.encode_FFmpegCommandLine = storedLine(inputs(build) + build.ExtraOutputArgs);
        return;
    }

    noteMainOutput(build);
    const int passes = passCount(build);
    if (passes >= 2) {
        noteStatisticsPasses(build);
        plan.passLogPrefix = passLogPrefix(plan.outputFile);
        plan.encode_FFmpegCommandLinePass1 = statisticsLine(build, Pass::First);
    }
    if (passes == 3)
        plan.encode_FFmpegCommandLinePass3 = statisticsLine(build, Pass::Middle);
    plan.encode_FFmpegCommandLine =
        storedLine(inputs(build) + outputOptions(build, passes == 1 ? Pass::Only : Pass::Final)
                   + QStringList{"-y", plan.outputFile} + build.ExtraOutputArgs);
}

} // namespace tovicut
