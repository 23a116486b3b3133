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
    // Each image takes one frame in its own shape: the output's, where the line scales to it only behind the graph,
    // so that each is scaled once; else the first image's, in which the chain was set.
    const bool fitsOutput = build.videoGraph.filterCount() == 0 && build.frame.isKnown();
    if (const OutputFrame frame = fitsOutput ? build.frame : sourceFrameOf(build.job);
        !build.VideoIsCopied && frame.isKnown())
        build.videoGraph.prepend(fitEachPictureInto(frame.size(), frame.sar()));
    if (!images.loop && !build.VideoIsCopied)
        build.videoGraph.prepend("trim=end_frame=" + count);

    const double rate = build.clock.frameRate > 0 ? build.clock.frameRate : defaultImageRate;
    build.plan.expectedFrames = truncatedInt(std::round(build.plan.expectedSeconds * rate));
}

} // namespace tovicut
