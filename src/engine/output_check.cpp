#include "engine/output_check.h"

#include "base/text.h"
#include "base/time_text.h"
#include "media/report_parser.h"

#include <algorithm>

namespace tovicut {
namespace {

QString secondsText(double seconds)
{
    return QString::number(seconds, 'f', 1) + " s";
}

/// A muxer ends the file at the end of its last packet, and an encoder pads sound to whole frames, so a whole output
/// differs from the length asked for by a fraction of a second. A source that ends early loses far more.
bool isClearlyShort(double seconds, double promised)
{
    constexpr double leeway = 1.0;
    constexpr double share = 0.1;
    return seconds < promised - std::max(leeway, promised * share);
}

/// "partial file", without the name and address of the part of ffmpeg that said it.
QString damageText(const QString& line)
{
    const qsizetype end = line.lastIndexOf("] ");
    return (end < 0 ? line : line.mid(end + 2)).trimmed();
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

} // namespace

std::optional<Shortfall> shortfallOf(const OutputPromise& promise, const SourceInfo& written, const QString& damage)
{
    if (!isMedia(written))
        return Shortfall{"The output cannot be read: it holds no video and no sound that FFmpeg can open."};
    if (const QString missing = missingStreams(promise, written); !missing.isEmpty())
        return Shortfall{missing};

    const double seconds = secondsOf(written.PlayTime);
    const bool knowsLength = promise.seconds > 0 && seconds > 0;
    const QString lengths =
        knowsLength ? QString("The output holds %1 of %2").arg(secondsText(seconds), secondsText(promise.seconds))
                    : QString();
    if (knowsLength && isClearlyShort(seconds, promise.seconds))
        return Shortfall{lengths + ": the source ended early or is damaged.", true};
    if (!damage.isEmpty()) {
        const QString reason = QString("FFmpeg could not read all of the source (\"%1\").").arg(damageText(damage));
        return Shortfall{reason + (knowsLength ? ' ' + lengths + ", and may miss a part of it." : QString()), true};
    }
    return std::nullopt;
}

} // namespace tovicut
