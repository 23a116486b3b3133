#include "engine/output_check.h"

#include "base/text.h"
#include "media/report_parser.h"

#include <algorithm>

namespace tovicut {
namespace {

QString secondsText(double seconds)
{
    return QString::number(seconds, 'f', 1) + " s";
}

/// A muxer ends the file at the end of its last packet, an encoder pads sound to whole frames, and the two versions of
/// ffmpeg count the last packet in or not, so a whole output differs from another measure of it by a fraction of a
/// second. A source that ends early loses far more, and so does a file cut short.
double leewayFor(double seconds)
{
    constexpr double leeway = 1.0;
    constexpr double share = 0.1;
    return std::max(leeway, seconds * share);
}

bool isClearlyShort(double seconds, double expected)
{
    return seconds < expected - leewayFor(expected);
}

QString missingStreams(const OutputPromise& promise, const SourceInfo& written)
{
    const auto audio = static_cast<int>(linesOf(written.AudioStreams).size());
    const bool lacksVideo = promise.video && written.VideoStreams.isEmpty();
    if (lacksVideo && promise.audioStreams > 0 && audio == 0)
        return "The output holds neither its video nor its sound.";
    if (lacksVideo)
        return "The output holds no video stream.";
    if (audio < promise.audioStreams && audio == 0)
        return "The output holds no sound.";
    if (audio < promise.audioStreams)
        return QString("The output holds %1 of its %2 sound streams.").arg(audio).arg(promise.audioStreams);
    return {};
}

/// Whether the file holds less than ffmpeg said it wrote, by the measure that the run allows: a file cut short after
/// ffmpeg ended, or by another program, or one that ffmpeg writes in a form that it cannot read in full.
QString cutShort(const OutputPromise& promise, const WritingRun& run, const WrittenFile& written)
{
    using enum OutputPromise::Count;
    const auto wrote = run.amount.seconds();
    if (promise.counted == Seconds && wrote && written.seconds && isClearlyShort(*written.seconds, *wrote)) {
        return QString("FFmpeg wrote %1 of video and sound, but can read back only %2 of the output.")
            .arg(secondsText(*wrote), secondsText(*written.seconds));
    }
    const auto wroteKilobytes = run.amount.kilobytes();
    // Each count is rounded to a whole kilobyte.
    constexpr double share = 0.9;
    constexpr qint64 rounding = 2;
    if (promise.counted == Kilobytes && wroteKilobytes && written.kilobytes
        && *written.kilobytes < *wroteKilobytes * share - rounding) {
        return QString("FFmpeg wrote %1 kB of video and sound, but can read back only %2 kB of the output.")
            .arg(*wroteKilobytes)
            .arg(*written.kilobytes);
    }
    return {};
}

} // namespace

std::optional<Shortfall> shortfallOf(const OutputPromise& promise, const WritingRun& run, const WrittenFile& written)
{
    if (!isMedia(written.streams))
        return Shortfall{"The output cannot be read: it holds no video and no sound that FFmpeg can open."};
    if (const QString missing = missingStreams(promise, written.streams); !missing.isEmpty())
        return Shortfall{missing};
    if (const QString cut = cutShort(promise, run, written); !cut.isEmpty())
        return Shortfall{cut};

    // A container's length is a guess where ffmpeg estimated it, and is often the length of a stream that the job
    // leaves out, or of timestamps that jump: a shorter output is wrong only where ffmpeg said that it lost a part of
    // the source, and a warning that costs nothing of the length is no failure.
    if (promise.seconds <= 0 || !written.seconds || run.guessedLength)
        return std::nullopt;
    const double seconds = *written.seconds;
    if (!run.damage.isEmpty() && !promise.mayEndEarly && isClearlyShort(seconds, promise.seconds)) {
        return Shortfall{QString("The output holds %1 of %2: the source ended early or is damaged.")
                             .arg(secondsText(seconds), secondsText(promise.seconds)),
                         true};
    }
    if (!promise.mayRunLonger && seconds > promise.seconds + leewayFor(promise.seconds)) {
        return Shortfall{QString("The output holds %1 where the job asks for %2: FFmpeg has written it far too long.")
                             .arg(secondsText(seconds), secondsText(promise.seconds))};
    }
    return std::nullopt;
}

} // namespace tovicut
