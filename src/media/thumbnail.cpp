#include "media/thumbnail.h"

#include "base/time_text.h"
#include "media/stream_line.h"
#include "platform/child_process.h"

#include <QTimer>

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

/// How a thumbnail is found.
struct Seek {
    int second = 0;
    bool toKeyPicture = false; ///< The key frame before the second, decoded alone
};

void grabFrame(const QString& ffmpeg, const QString& path, Seek seek, QObject* owner,
               std::function<void(const QImage&)> done)
{
    // For one small frame, a pool of threads in the decoder, the filters or the encoder costs more than the work that
    // it would share: a decoder of one thread takes half the processor time, and the conversions beside it get the
    // rest.
    QStringList arguments{"-threads", "1"};
    if (seek.toKeyPicture)
        arguments << "-skip_frame"
                  << "nokey"
                  << "-noaccurate_seek";
    if (seek.second > 0)
        arguments << "-ss" << QString::number(seek.second);
    // A picture whose pixels are not square, as a DV or anamorphic camera stores it, is drawn in the shape that it
    // is shown in: its height is that of its display aspect, not of its stored pixels.
    arguments += {"-i", path, "-vf", "scale=150:round(150/dar),setsar=1", "-frames:v", "1"};
    arguments += {"-filter_threads", "1", "-threads", "1", "-c:v", "png", "-f", "image2pipe", "pipe:1"};

    const auto load = [=, done = std::move(done)](const ProcessResult& result, const QString&) {
        const QImage frame = QImage::fromData(result.data, "PNG");
        // A seek that finds no frame is no error to ffmpeg: it just writes nothing.
        if (frame.isNull() && seek.second > 0)
            grabFrame(ffmpeg, path, {}, owner, done);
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

void MakeThumbnail(const QString& ffmpeg, const QString& path, const SourceInfo& source, QObject* owner,
                   std::function<void(const QImage&)> done)
{
    if (source.VideoStreams.isEmpty()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done({}); });
        return;
    }

    const int second = thumbnailSecond(TimeToSeconds(source.PlayTime));
    const bool canSeek = second < secondsOf(source.PlayTime) && !isCoverPicture(source.VideoStreams);
    // A row's picture needs no exact moment. Where key frames come often, the one before the second is past the
    // opening too, and decoded alone it spares decoding the frames from it up to the second, which cost a film's
    // thumbnail more than a copy of the whole film.
    constexpr double nearEnough = 0.25;
    const bool toKeyPicture =
        canSeek && source.KeyPictureSeconds > 0 && source.KeyPictureSeconds <= nearEnough * second;
    grabFrame(ffmpeg, path, {.second = canSeek ? second : 0, .toKeyPicture = toKeyPicture}, owner, std::move(done));
}

} // namespace tovicut
