#include "media/thumbnail.h"

#include "base/numbers.h"
#include "base/time_text.h"
#include "media/packet_count.h"
#include "media/stream_line.h"
#include "platform/child_process.h"

#include <QTimer>

#include <cmath>

namespace tovicut {
namespace {

/// The second from which a film of this length gives its thumbnail: past the opening, which is often black.
int thumbnailSecond(int duration)
{
    if (duration <= 0)
        return 0;
    if (duration < 10)
        return 2;
    if (duration < 60)
        return duration / 2;
    if (duration <= 120)
        return 10;
    return duration <= 320 ? 120 : 320;
}

/// A row's picture needs no exact moment. Where key frames come often, the one before the second is past the opening
/// too, and decoded alone it spares decoding the frames from it up to the second, which cost a film's thumbnail more
/// than a copy of the whole film.
ThumbnailSeek seekOf(double seconds, double keyPictureSeconds, bool canSeekAtAll)
{
    const int second = thumbnailSecond(truncatedInt(seconds));
    const bool canSeek = canSeekAtAll && second < seconds;
    constexpr double nearEnough = 0.25;
    return {.second = canSeek ? second : 0,
            .toKeyPicture = canSeek && keyPictureSeconds > 0 && keyPictureSeconds <= nearEnough * second};
}

void grabFrame(const QString& ffmpeg, const QString& path, ThumbnailSeek seek, InputAnalysis analysis, QObject* owner,
               std::function<void(const QImage&)> done)
{
    const QStringList arguments =
        thumbnailInputOptions(seek, analysis) + QStringList{"-i", path} + thumbnailOutputOptions("pipe:1");
    const auto load = [=, done = std::move(done)](const ProcessResult& result, const QString&) {
        const QImage frame = thumbnailFrom(result.data);
        // A seek that finds no frame is no error to ffmpeg: it just writes nothing.
        if (frame.isNull() && seek.second > 0)
            grabFrame(ffmpeg, path, {}, InputAnalysis::Full, owner, done);
        else
            done(frame);
    };
    runProgram({.program = ffmpeg,
                .arguments = arguments,
                .outputIsData = true,
                .yieldsToOthers = true,
                .inputs = ffmpegInputsOf(arguments)},
               owner, load);
}

} // namespace

ThumbnailSeek thumbnailSeekOf(const SourceInfo& source)
{
    // ffmpeg tells the length of an Ogg of FLAC that a recorder began part of the way in from 0 to its last granule.
    const double begins = source.FlacGranulesBegin;
    const double stated = secondsOf(source.PlayTime);
    ThumbnailSeek seek = seekOf(begins > 0 && stated > begins ? stated - begins : stated, source.KeyPictureSeconds,
                                !isCoverPicture(source.VideoStreams));
    seek.clockStart = begins;
    return seek;
}

ThumbnailSeek expectedThumbnailSeek(const PictureHead& head)
{
    // As ffmpeg reports a length, to the nearest hundredth. The probe reads a key frame only within its first seconds.
    constexpr double hundredths = 100;
    constexpr double probedSeconds = 2;
    return seekOf(std::round(head.statedSeconds * hundredths) / hundredths,
                  head.keyPictureSeconds < probedSeconds ? head.keyPictureSeconds : 0, true);
}

bool seeksAlikeWithoutAnalysis(const SourceInfo& source)
{
    return leadingNumber(source.StartTime) == 0 && !source.StartTime.startsWith('-');
}

QStringList thumbnailInputOptions(ThumbnailSeek seek, InputAnalysis analysis)
{
    // For one small frame, a pool of threads in the decoder, the filters or the encoder costs more than the work that
    // it would share: a decoder of one thread takes half the processor time, and the conversions beside it get the
    // rest.
    QStringList options{"-threads", "1"};
    if (seek.toKeyPicture)
        options << "-skip_frame"
                << "nokey"
                << "-noaccurate_seek";
    // A key frame decoded alone is the same picture however many frames the decoder holds back, which is what the
    // analysis would find out.
    if (seek.toKeyPicture && analysis == InputAnalysis::None)
        options << "-nofind_stream_info";
    if (seek.second > 0)
        options << "-ss" << QString::number(seek.second + seek.clockStart);
    return options;
}

QStringList thumbnailOutputOptions(const QString& output)
{
    // A picture whose pixels are not square, as a DV or anamorphic camera stores it, is drawn in the shape that it
    // is shown in: its height is that of its display aspect, not of its stored pixels.
    return {"-vf",
            "scale=150:round(150/dar),setsar=1",
            "-frames:v",
            "1",
            "-filter_threads",
            "1",
            "-threads",
            "1",
            "-c:v",
            "png",
            "-f",
            "image2pipe",
            output};
}

QImage thumbnailFrom(const QByteArray& data)
{
    return QImage::fromData(data, "PNG");
}

void MakeThumbnail(const QString& ffmpeg, const QString& path, const SourceInfo& source, QObject* owner,
                   std::function<void(const QImage&)> done)
{
    if (source.VideoStreams.isEmpty()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done({}); });
        return;
    }
    // The MP4 family tells every stream in its headers.
    FileBytes bytes(path);
    const std::optional<PictureHead> head = bytes.isOpen() ? pictureHeadOf(bytes) : std::nullopt;
    const bool toldByHeaders = head && head->pictures == 1 && seeksAlikeWithoutAnalysis(source);
    grabFrame(ffmpeg, path, thumbnailSeekOf(source), toldByHeaders ? InputAnalysis::None : InputAnalysis::Full, owner,
              std::move(done));
}

} // namespace tovicut
