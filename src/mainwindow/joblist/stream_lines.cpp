#include "mainwindow/joblist/stream_lines.h"

#include <QRegularExpression>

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
    enum Fact { Codec, PixelFormat, Size, Shape, Bitrate, Rate };
    QStringList facts{codecShownOf(job.VideoCodec),
                      job.VideoPixelFormat,
                      job.VideoResolution,
                      job.VideoSARDAR,
                      job.VideoBitrate,
                      job.VideoFPS};
    QString line = lineOf("Video: ", facts);
    for (const Fact least : std::array{PixelFormat, Shape, Bitrate}) {
        if (fits(line))
            break;
        facts[least].clear();
        line = lineOf("Video: ", facts);
    }
    return line;
}

} // namespace

QString codecShownOf(const QString& codec)
{
    // ffmpeg writes the tag and its number in the report as "(avc1 / 0x31637661)".
    static const QRegularExpression tag(R"(\s*\([^()]*/ 0x[0-9a-f]+\))", QRegularExpression::CaseInsensitiveOption);
    return QString(codec).remove(tag).trimmed();
}

StreamLines streamLinesOf(const batchObject& job, const std::function<bool(const QString&)>& fits)
{
    const QString audio = job.AudioStreams.isEmpty()
                              ? "Audio: " + noStream
                              : lineOf("Audio: ", {codecShownOf(job.AudioCodec), job.AudioSampleRate, job.AudioChannels,
                                                   job.AudioBitrate});
    return {
        .video = videoLineOf(job, fits), .audio = audio, .subtitles = "Subtitles: " + job.SubtitlesStreamsLanguages};
}

} // namespace tovicut
