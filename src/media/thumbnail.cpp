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

void grabFrame(const QString& ffmpeg, const QString& path, int second, QObject* owner,
               std::function<void(const QImage&)> done)
{
    // For one small frame, a pool of threads in the decoder, the filters or the encoder costs more than the work that
    // it would share: a decoder of one thread takes half the processor time, and the conversions beside it get the
    // rest.
    QStringList arguments{"-threads", "1"};
    if (second > 0)
        arguments << "-ss" << QString::number(second);
    arguments += {"-i", path, "-vf", "scale=150:-1", "-frames:v", "1"};
    arguments += {"-filter_threads", "1", "-threads", "1", "-c:v", "png", "-f", "image2pipe", "pipe:1"};

    const auto load = [=, done = std::move(done)](const ProcessResult& result, const QString&) {
        const QImage frame = QImage::fromData(result.data, "PNG");
        // A seek that finds no frame is no error to ffmpeg: it just writes nothing.
        if (frame.isNull() && second > 0)
            grabFrame(ffmpeg, path, 0, owner, done);
        else
            done(frame);
    };
    runProgram({.program = ffmpeg, .arguments = arguments, .outputIsData = true, .yieldsToOthers = true}, owner, load);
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
    grabFrame(ffmpeg, path, canSeek ? second : 0, owner, std::move(done));
}

} // namespace tovicut
