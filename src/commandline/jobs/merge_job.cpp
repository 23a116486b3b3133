#include "commandline/jobs/merge_job.h"

#include "base/text.h"
#include "commandline/streams/audio_source.h"
#include "media/stream_line.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace tovicut {
namespace {

void refuseMerge(BuildState& build, const QString& explanation)
{
    build.refuse("The files cannot be merged.", explanation);
}

QString nameOf(const QString& path)
{
    return '"' + QFileInfo(path).fileName() + '"';
}

QByteArray concatList(BuildState& build)
{
    QByteArray list;
    for (const QString& path : std::as_const(build.plan.AllSourceFiles)) {
        // The list has no way to escape a line break: what follows one would be read as a directive.
        if (path.contains('\n') || path.contains('\r'))
            refuseMerge(build, "The path of " + nameOf(path) + " holds a line break. Rename it and try again.");
        // ffmpeg would stop at a missing file and still report success.
        if (!QFileInfo(path).isFile())
            refuseMerge(build, nameOf(path) + " could not be found.");
        list += "file '" + QFile::encodeName(path).replace("'", R"('\'')") + "'\r\n";
    }
    return list;
}

/// The stream with that id in its own file, once the file is input number `input`.
QString inInput(int input, const QString& streamId)
{
    return QString::number(input) + ':' + streamId.section(':', 1);
}

MergeSegment addLaterSegment(BuildState& build, const batchObject& job, const MergeSegment& first)
{
    const int input = build.addInput(job.sourcePath);
    const auto joined = [&](const QString& streamId, const QString& kind) {
        if (streamId.isEmpty())
            refuseMerge(build, nameOf(job.sourcePath) + " has no " + kind + " stream, but the first file has one.");
        return inInput(input, streamId);
    };

    MergeSegment segment;
    if (!first.video.isEmpty())
        segment.video = joined(ParseStreamId(job.VideoStreams), "video");
    if (!first.audio.isEmpty()) {
        const std::vector<AudioObject>& records = job.EncodeAudioStreamsObjects;
        const int index = records.empty() ? 0 : records.front().streamID;
        segment.audio = joined(audioSourceOf(job, {.streamID = index}).streamId, "audio");
    }
    return segment;
}

QString label(const QString& name)
{
    return name.isEmpty() ? QString() : '[' + name + ']';
}

} // namespace

void mergeByCopying(BuildState& build)
{
    const QString listFile = build.temporaryFile("concatfile.txt");
    const QByteArray list = concatList(build);
    if (!build.plan.refusal && !writeFileSafely(listFile, list))
        refuseMerge(build, "The list of the files could not be written to " + listFile + '.');

    build.InputArgs = {"-f", "concat", "-safe", "0", "-i", listFile};
    build.VideoOptionArgs = {"-c", "copy"};
    for (QStringList* piece : {&build.TargetArgs, &build.AudioArgs, &build.GeneralArgs, &build.AdvancedArgs,
                               &build.CustomEncodeArgs, &build.x265Params})
        piece->clear();
    build.videoGraph = {};
    build.audioChain = {};
    build.VideoIsCopied = true;
    build.videoEncoder = "copy";
}

void mergeByEncoding(BuildState& build)
{
    const MergeSegment first{.video = build.video ? ParseStreamId(build.job.VideoStreams) : QString(),
                             .audio = build.audioStreams.empty() ? QString() : build.audioStreams.front().specifier};
    if (first.video.isEmpty() && first.audio.isEmpty())
        refuseMerge(build, "The first job has neither a video nor an audio stream.");

    build.mergeSegments = {first};
    for (const JobPtr& job : build.context.BatchList) {
        if (job.get() != &build.job)
            build.mergeSegments.push_back(addLaterSegment(build, *job, first));
    }

    build.videoGraph.dropFilters();
    if (build.containerIs("MP4") && endsWithText(build.job.sourcePath, ".vob"))
        build.CustomDecodeArgs = {"-fflags", "+genpts"};
}

QStringList mergeGraph(const BuildState& build, MergedAudio audio)
{
    std::vector<MergeSegment> segments = build.mergeSegments;
    const bool hasVideo = !segments.front().video.isEmpty();
    const bool hasAudio = !segments.front().audio.isEmpty();

    QString graph;
    if (hasVideo && build.videoGraph.burnsPictures())
        graph = build.videoGraph.pictureOverlay(std::exchange(segments.front().video, "first")) + "[first];";
    // The join begins each source's sound where the source begins, whenever its first sample comes. Silence before a
    // sound that begins late keeps it where its picture has it.
    for (std::size_t i = 0; hasAudio && i < segments.size(); ++i) {
        const QString padded = "sound" + QString::number(i);
        graph += label(std::exchange(segments[i].audio, padded)) + "aresample=first_pts=0" + label(padded) + ';';
    }
    for (const MergeSegment& segment : segments)
        graph += label(segment.video) + label(segment.audio);
    graph += QString("concat=n=%1:v=%2:a=%3:unsafe=1").arg(segments.size()).arg(int{hasVideo}).arg(int{hasAudio});

    // ffmpeg takes no other filters for a stream that comes out of a graph, so they have to be part of it.
    QString chains;
    QStringList maps;
    const auto addOutput = [&](const QString& name, const QString& filters) {
        graph += label(filters.isEmpty() ? name : name + "joined");
        if (!filters.isEmpty())
            chains += ';' + label(name + "joined") + filters + label(name);
        maps << "-map" << label(name);
    };
    if (hasVideo)
        addOutput("v", build.videoGraph.chain());
    if (hasAudio && audio == MergedAudio::Mapped)
        addOutput("a", build.audioChain.text());
    else if (hasAudio)
        graph += mergedAudioLabel;
    return QStringList{"-filter_complex", graph + chains} + maps;
}

} // namespace tovicut
