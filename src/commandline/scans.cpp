#include "commandline/scans.h"

#include "base/numbers.h"
#include "commandline/state/output_frame.h"
#include "commandline/state/stored_line.h"
#include "commandline/state/trimming.h"
#include "media/probe.h"

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

/// Looks at the first ten seconds.
QStringList cropScan(const BuildState& build)
{
    const double rate = leadingNumber(build.job.VideoFPS);
    const int frames = truncatedInt(std::round(10 * (rate > 0 ? rate : 25)));
    return {"-i",       build.job.sourcePath,    "-an", "-vf",  "cropdetect",
            "-vframes", QString::number(frames), "-f",  "null", "-"};
}

/// Listens to exactly the streams that get the gain. Any other could be quieter, and then these would clip.
QStringList loudnessScan(const BuildState& build)
{
    QStringList arguments = QStringList{"-i", build.job.sourcePath} + build.ExtraInputArgs;
    for (const MergeSegment& segment : build.mergeSegments) {
        if (!segment.audio.isEmpty())
            arguments << "-map" << segment.audio;
    }
    for (const OutputAudioStream& stream : build.audioStreams) {
        if (build.mergeSegments.empty() && !stream.copied)
            arguments << "-map" << stream.specifier;
    }
    return arguments << QStringList{"-af", "volumedetect", "-f", "null", "-vn", "-sn", "-"};
}

/// ffmpeg's whole read of the source's first sound, or of the part of it that the job converts: a clock that stands
/// still gives no word as a run copies it, and a copy of part of such a sound ends where its timestamps say.
QStringList soundOrderScan(const BuildState& build)
{
    QStringList arguments = soundOrderArguments(build.job.sourcePath, build.job);
    if (const auto& range = build.clock.range) {
        const qsizetype input = arguments.indexOf("-i");
        arguments = arguments.first(input) + QStringList{"-ss", seekText(range->start)} + arguments.sliced(input);
        const qsizetype format = arguments.indexOf("-f");
        arguments = arguments.first(format) + QStringList{"-t", seekText(range->length)} + arguments.sliced(format);
    }
    return arguments;
}

} // namespace

void planScans(BuildState& build)
{
    if (build.videoGraph.chain().contains(detectedCropFilter())) {
        build.plan.cropScan = cropScan(build);
        if (build.is<DvdRequest>())
            build.plan.cropScanFrame = sourceFrameOf(build.job).size();
        build.uses({.kind = FFmpegPart::Kind::Filter, .name = "cropdetect"});
    }
    if (build.audioChain.normalises()) {
        build.plan.loudnessScan = loudnessScan(build);
        build.uses({.kind = FFmpegPart::Kind::Filter, .name = "volumedetect"});
    }
    // A conversion of all of its source reads all of it anyway: a source too large for its probe to read whole is read
    // here, before the run that it decides, and so no longer over again after it. One of part of it reads that part
    // alone.
    const bool hasOwnSound = std::ranges::any_of(build.audioStreams, &OutputAudioStream::fromSource);
    if (build.job.SoundOrderUnread && !build.job.SoundNeedsStamping && hasOwnSound && build.mergeSegments.empty()
        && build.is<ConversionRequest>())
        build.plan.soundOrderScan = soundOrderScan(build);
    if (build.plan.checkCropDetectSize() || !build.plan.loudnessScan.isEmpty())
        build.uses({.kind = FFmpegPart::Kind::Muxer, .name = "null"});
}

} // namespace tovicut
