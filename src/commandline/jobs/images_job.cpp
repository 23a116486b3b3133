#include "commandline/jobs/images_job.h"

#include "base/numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tovicut {

QString literalInPattern(QString text)
{
    return text.replace('%', "%%");
}

void readImageSequence(BuildState& build, const ImagesRequest& images)
{
    static const QRegularExpression counter(R"(\A%\d{0,2}d\z)");
    if (!counter.match(images.counterFormat).hasMatch())
        build.refuse("The count format is not valid.", "The name of the first image has to end in its number.");
    build.InputArgs = {"-i", literalInPattern(images.pathBeforeCounter) + images.counterFormat
                                 + literalInPattern(images.extension)};

    if (const double duration = leadingNumber(images.frameDuration); duration > 0)
        build.CustomDecodeArgs = {"-r", "1/" + numberText(duration)};
    build.CustomDecodeArgs << "-start_number" << QString::number(images.firstNumber) << "-start_number_range"
                           << QString::number(std::max<qint64>(imageCount(images) - 1, 1));
    build.CustomEncodeArgs << QStringList{"-pix_fmt", "yuv420p", "-flags", "+loop"};

    // The range only bounds the search for the first image. ffmpeg would read on for as long as it finds more.
    const QString count = QString::number(imageCount(images));
    if (images.loop) {
        build.CustomDecodeArgs << QStringList{"-loop", "1"};
        if (const double length = movieSeconds(images); length > 0)
            build.CustomEncodeArgs << "-t" << numberText(length);
    } else if (build.VideoIsCopied) {
        build.CustomEncodeArgs << "-frames:v" << count;
    }
    // The chain is the first image's, and each image of another size or shape first takes the first one's frame.
    if (const OutputFrame first = sourceFrameOf(build.job); !build.VideoIsCopied && first.isKnown())
        build.videoGraph.prepend(fitEachPictureInto(first.size(), first.sar()));
    if (!images.loop && !build.VideoIsCopied)
        build.videoGraph.prepend("trim=end_frame=" + count);

    const double rate = build.clock.frameRate > 0 ? build.clock.frameRate : defaultImageRate;
    build.plan.expectedFrames = truncatedInt(std::round(build.plan.expectedSeconds * rate));
}

} // namespace tovicut
