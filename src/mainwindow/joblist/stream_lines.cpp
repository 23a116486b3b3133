/*
 * Composes the three lines of a row that describe the source's streams. Blank facts are left out,
 * and a kind of stream that is absent from the video or audio list is shown as N/A. The caller's
 * fits test shortens the video line alone; audio and subtitles are returned at full length.
 */
#include "mainwindow/joblist/stream_lines.h"

#include "media/stream_line.h"

#include <array>

namespace tovicut {
namespace {

/// As the row of subtitles says that a file holds none.
const QString noStream = "N/A";

QString lineOf(const char* caption, const QStringList& facts)
{
    QStringList shown;
    for (const QString& fact : facts) {
        if (!fact.trimmed().isEmpty())
            shown << fact.trimmed();
    }
    return caption + shown.join("  ");
}

QString videoLineOf(const batchObject& job, const std::function<bool(const QString&)>& fits)
{
    if (job.VideoStreams.isEmpty())
        return "Video: " + noStream;
    // Names the places in the list below, so the two must keep the same order.
    enum Fact { Codec, PixelFormat, Size, Shape, Bitrate, Rate };
    QStringList facts{shownWithoutTag(job.VideoCodec),
                      job.VideoPixelFormat,
                      job.VideoResolution,
                      job.VideoSARDAR,
                      job.VideoBitrate,
                      job.VideoFPS};
    QString line = lineOf("Video: ", facts);
    // One fact goes at a time, and the line is built and tested anew. If it is still too long
    // without all three, it is returned as it is.
    for (const Fact least : std::array{PixelFormat, Shape, Bitrate}) {
        if (fits(line))
            break;
        // Cleared, not removed: the later indices stay right, and lineOf passes over the blank.
        facts[least].clear();
        line = lineOf("Video: ", facts);
    }
    return line;
}

} // namespace

StreamLines streamLinesOf(const batchObject& job, const std::function<bool(const QString&)>& fits)
{
    const QString audio = job.AudioStreams.isEmpty()
                              ? "Audio: " + noStream
                              : lineOf("Audio: ", {shownWithoutTag(job.AudioCodec), job.AudioSampleRate,
                                                   job.AudioChannels, job.AudioBitrate});
    return {
        .video = videoLineOf(job, fits), .audio = audio, .subtitles = "Subtitles: " + job.SubtitlesStreamsLanguages};
}

} // namespace tovicut
