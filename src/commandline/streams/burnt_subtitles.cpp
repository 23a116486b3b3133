/*
 * Turns the job's choice of burnt subtitle into filters of the video graph, status text and
 * messages on the build's plan. burnSubtitle picks one of three paths: an external file, a stream
 * of pictures, or a text stream. Both text paths end in burnText, which corrects the times;
 * pictures go to the graph by their stream ID. For a text stream the filter names a temporary
 * file, so the planned extraction has to run before the encode that reads it.
 */
#include "commandline/streams/burnt_subtitles.h"

#include "base/numbers.h"
#include "base/text.h"
#include "commandline/state/filter_text.h"
#include "commandline/streams/fontconfig_file.h"
#include "commandline/streams/video_options.h"
#include "media/stream_line.h"
#include "model/stored_text.h"

#include <QDir>
#include <QFileInfo>

namespace tovicut {
namespace {

QString burntStreamLine(const batchObject& job, const SubtitleObject& subtitle)
{
    // An index outside the list gives an empty line rather than an error.
    return linesOf(job.SubtitlesStreams).value(subtitle.StreamHardBurnStreamID);
}

UserMessage unreadableStreamMessage()
{
    return {"Error reading subtitles.",
            "The embedded subtitle format (probably image subtitles) is not suitable for hardburn subtitles.\n"
            "Tovicut will skip hardburning subtitles."};
}

void burnText(BuildState& build, const QString& filter, const QString& status)
{
    // After a seek the frames count from 0 again, while the cues keep the times of the whole source.
    if (build.clock.range && build.clock.range->start > 0 && !build.clock.copiesTimestamps) {
        // The start is in seconds and PTS in ticks, hence the division by TB. With a start of 90,
        // a frame at 0 is drawn with the cue of second 90, and the second setpts takes the 90 off
        // again so that later filters see the old times.
        const QString shift = numberText(build.clock.range->start) + "/TB";
        build.videoGraph.burnText("setpts=PTS+" + shift + ',' + filter + ",setpts=PTS-" + shift);
    } else {
        build.videoGraph.burnText(filter);
    }
    build.plan.StatusSubtitlesText += status;
}

void burnExternalFile(BuildState& build, const SubtitleObject& subtitle)
{
    if (subtitle.ExternalHardburningSubtitleFile.isEmpty()) {
        build.plan.messages.push_back({"No external subtitle file selected.", "Hardburning subitles will be skipped."});
        return;
    }

    FilterText filter("subtitles");
    filter.file("filename", subtitle.ExternalHardburningSubtitleFile);
    // Recorded as an absolute path, while the filter gets the path as the job has it.
    build.plan.filterFiles << QDir().absoluteFilePath(subtitle.ExternalHardburningSubtitleFile);
    // ffmpeg converts UTF-16 by its byte-order mark, and would convert the result once more if told of it.
    if (!isAnyOf(subtitle.CharsetEncoding, {Stored::Auto, "UTF-16"}))
        filter.text("charenc", subtitle.CharsetEncoding.toLower());
    burnText(build, filter.toString(), "Hardburn External Subtitles");
}

void burnPictureStream(BuildState& build, const SubtitleObject& subtitle)
{
    // The output's size where one is set, else that of the job's resolution. An invalid QSize
    // stands for no scaling.
    const QSize size = build.outputSize.isValid() ? build.outputSize : sizeOf(build.job.VideoResolution);
    build.videoGraph.burnPictures(subtitle.StreamHardBurnStreamID, subtitle.HardburningScaler ? size : QSize());
    if (subtitle.HardburningScaler)
        build.frame.scale(size);
    build.plan.StatusSubtitlesText += "Hardburn Embedded Subtitles";
}

/// Only plans the extraction. It reads the whole source, so it is a step of the run and not of the build.
SubtitleExtraction ExtractHardburnSubtitleStream(BuildState& build, const QString& streamId)
{
    // The filter is built from the name alone, before the file exists.
    const QString file = build.temporaryFile("subtitlestream.ass");
    // "-copyts" goes ahead of the input, so that the cues keep the source's timestamps just as the
    // frames do when the clock copies them.
    QStringList arguments{"-i", build.job.sourcePath, "-map", streamId, "-y", file};
    if (build.clock.copiesTimestamps)
        arguments.prepend("-copyts");
    return {.arguments = arguments,
            .file = file,
            .filter = FilterText("subtitles").file("filename", file).toString(),
            .failure = unreadableStreamMessage()};
}

void burnTextStream(BuildState& build, const SubtitleObject& subtitle, const QString& streamLine)
{
    const QString streamId = ParseStreamId(streamLine);
    // Without an ID there is nothing to map, so the user gets the message and no filter is added.
    if (streamId.isEmpty()) {
        build.plan.messages.push_back(unreadableStreamMessage());
        return;
    }
    build.plan.subtitleExtraction = ExtractHardburnSubtitleStream(build, streamId);
    QString status = "Hardburn Embedded Subtitles " + QFileInfo(build.job.sourcePath).fileName();
    if (subtitle.HardburningScaler)
        status += " (text, drawn at the size of the video, so not scaled)";
    burnText(build, build.plan.subtitleExtraction->filter, status);
}

} // namespace

void burnSubtitle(BuildState& build, const SubtitleObject& subtitle)
{
    const QString streamLine = burntStreamLine(build.job, subtitle);
    if (subtitle.HardburningUseExternalFile)
        burnExternalFile(build, subtitle);
    else if (isPictureSubtitle(streamLine))
        burnPictureStream(build, subtitle);
    else
        burnTextStream(build, subtitle, streamLine);

    // Where the build merely answers a question, the folder is named without calling the writer.
    build.plan.fontconfigFolder = build.context.question ? fontconfigFolder() : WriteFontconfigFile();
    build.plan.EncodeNeedsFONTCONFIGPATH = true;
}

QString subtitleScalingUnusedBecause(const batchObject& job, const SubtitleObject& subtitle)
{
    // The external file is tested first, as in burnSubtitle, so the reason fits the path taken
    // there.
    if (subtitle.HardburningUseExternalFile)
        return "Only an embedded stream can be of pictures.";
    const QString streamLine = burntStreamLine(job, subtitle);
    if (streamLine.isEmpty())
        return "The source has no subtitle stream to burn in.";
    return isPictureSubtitle(streamLine) ? "" : "A text stream is drawn at the size of the video, so it is not scaled.";
}

} // namespace tovicut
