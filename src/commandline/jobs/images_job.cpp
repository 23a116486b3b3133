#include "commandline/jobs/images_job.h"

#include "base/numbers.h"
#include "media/picture_orientation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tovicut {

QString literalInPattern(QString text)
{
    return text.replace('%', "%%");
}

namespace {

QString imagePath(const QString& pathBeforeCounter, const ImagesRequest& images, qint64 number)
{
    // ffmpeg pads the number with zeros to the counter's width.
    const int width = images.counterFormat.mid(1).chopped(1).toInt();
    return pathBeforeCounter + QString::number(number).rightJustified(width, '0') + images.extension;
}

/// Where a picture asks to be turned, the line reads a sequence in the private folder in which such pictures are
/// turned upright beforehand, each alone, and the others are links to the user's: ffmpeg 7 goes on turning the
/// pictures that follow a turned one.
void turnPicturesUpright(BuildState& build, const ImagesRequest& images)
{
    std::vector<qint64> turned;
    for (qint64 number = images.firstNumber; number <= images.lastNumber; ++number) {
        if (exifOrientationOf(imagePath(images.pathBeforeCounter, images, number)) != 1)
            turned.push_back(number);
    }
    if (turned.empty())
        return;
    const QString folder = build.temporaryFile("upright");
    if (build.plan.refusal)
        return;
    const auto unmade = [&](const QString& path) {
        build.refuse("The turned pictures could not be prepared.",
                     "Check that " + QDir::toNativeSeparators(path) + " can be written to.");
    };
    if (!QDir().mkpath(folder)) {
        unmade(folder);
        return;
    }

    const QString inFolder = folder + "/p";
    for (qint64 number = images.firstNumber; number <= images.lastNumber; ++number) {
        const QString source = imagePath(images.pathBeforeCounter, images, number);
        const QString upright = imagePath(inFolder, images, number);
        if (!std::ranges::binary_search(turned, number)) {
            if (!QFile::link(QFileInfo(source).absoluteFilePath(), upright)) {
                unmade(upright);
                return;
            }
        } else {
            build.plan.pictureTurns.push_back(
                {.arguments = {"-i", source, "-frames:v", "1", "-q:v", "1", "-y", upright}, .picture = source});
        }
    }
    build.InputArgs = {"-i", literalInPattern(inFolder) + images.counterFormat + literalInPattern(images.extension)};
}

} // namespace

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
    // ffmpeg 5 ends the last image where it sets in, a frame early, and 7 after its duration. A copy of it after its
    // duration gives both a frame more to end with, and the count ends each where the last image's duration does. A
    // rate filter would lose the images before one of another size, where ffmpeg makes the graph anew.
    const bool endsByCount = !images.loop && !build.VideoIsCopied;
    if (endsByCount)
        build.videoGraph.append("tpad=stop_mode=clone:stop=1");

    if (!build.VideoIsCopied && !build.plan.refusal)
        turnPicturesUpright(build, images);

    const double rate = build.clock.frameRate > 0 ? build.clock.frameRate : defaultImageRate;
    build.plan.expectedFrames = truncatedInt(std::round(build.plan.expectedSeconds * rate));
    if (endsByCount && build.plan.expectedFrames > 0)
        build.CustomEncodeArgs << "-frames:v" << QString::number(build.plan.expectedFrames);
}

} // namespace tovicut
