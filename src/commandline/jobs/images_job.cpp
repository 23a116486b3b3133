#include "commandline/jobs/images_job.h"

#include "base/numbers.h"
#include "media/picture_orientation.h"
#include "model/typed_fields.h"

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

/// Where a number of the range has no image, or a picture asks to be turned, the line reads a sequence in the private
/// folder, numbered without gaps: ffmpeg stops at the first number that it does not find, and ffmpeg 7 goes on turning
/// the pictures that follow a turned one. There each picture that asks to be turned is turned upright beforehand,
/// alone, and the others are links to the user's.
void laySequenceOut(BuildState& build, const ImagesRequest& images)
{
    const std::vector<qint64> present = imageNumbers(images);
    // A copy keeps each picture as it is stored.
    std::vector<qint64> turned;
    for (const qint64 number : present) {
        if (!build.VideoIsCopied && exifOrientationOf(imagePathOf(images.pathBeforeCounter, images, number)) != 1)
            turned.push_back(number);
    }
    const bool hasGaps =
        !present.empty() && static_cast<qint64>(present.size()) < qint64{images.lastNumber} - images.firstNumber + 1;
    if (turned.empty() && !hasGaps)
        return;
    const QString folder = build.temporaryFile("upright");
    if (build.plan.refusal)
        return;
    const auto unmade = [&](const QString& path) {
        build.refuse("The pictures could not be prepared.",
                     "Check that " + QDir::toNativeSeparators(path) + " can be written to.");
    };
    if (!QDir().mkpath(folder)) {
        unmade(folder);
        return;
    }

    const QString inFolder = folder + "/p";
    qint64 next = images.firstNumber;
    for (const qint64 number : present) {
        const QString source = imagePathOf(images.pathBeforeCounter, images, number);
        const QString laid = imagePathOf(inFolder, images, next++);
        if (!std::ranges::binary_search(turned, number)) {
            if (!QFile::link(QFileInfo(source).absoluteFilePath(), laid)) {
                unmade(laid);
                return;
            }
        } else {
            build.plan.pictureTurns.push_back(
                {.arguments = {"-i", source, "-frames:v", "1", "-q:v", "1", "-y", laid}, .picture = source});
        }
    }
    build.InputArgs = {"-i", literalInPattern(inFolder) + images.counterFormat + literalInPattern(images.extension)};
}

} // namespace

void readImageSequence(BuildState& build, const ImagesRequest& typedRange)
{
    static const QRegularExpression counter(R"(\A%\d{0,2}d\z)");
    if (!counter.match(typedRange.counterFormat).hasMatch())
        build.refuse("The count format is not valid.", "The name of the first image has to end in its number.");
    // The line reads the images of the range that are there, from the first to the last: a range may begin below the
    // first image, as ffmpeg searches on from a start number. Where none is there, ffmpeg would fail.
    ImagesRequest images = typedRange;
    if (const std::vector<qint64> present = imageNumbers(typedRange); !present.empty()) {
        images.firstNumber = static_cast<int>(present.front());
        images.lastNumber = static_cast<int>(present.back());
    } else if (!build.plan.refusal) {
        const int last = std::max(typedRange.lastNumber, typedRange.firstNumber);
        build.refuse(last == typedRange.firstNumber
                         ? QString("There is no image numbered %1.").arg(last)
                         : QString("There is no image numbered from %1 to %2.").arg(typedRange.firstNumber).arg(last),
                     "Type the numbers of images that are there, or leave the start or the end empty for the first "
                     "image or the last.");
    }
    build.InputArgs = {"-i", literalInPattern(images.pathBeforeCounter) + images.counterFormat
                                 + literalInPattern(images.extension)};
    // "1,5 seconds" would be read as a second, and "abc" as no time at all.
    const auto refuseUntyped = [&build](const QString& text, const TypedRule& rule, const char* what) {
        if (!typedImageSeconds(text, rule))
            build.refuse(QString("The %1 \"%2\" is no length of time.").arg(what, text), howToType(rule));
    };
    refuseUntyped(images.frameDuration, typed::imageSeconds, "image time");
    if (images.loop)
        refuseUntyped(images.loopLength, typed::loopSeconds, "movie length");

    if (const double duration = typedImageSeconds(images.frameDuration).value_or(0); duration > 0)
        build.CustomDecodeArgs = {"-r", "1/" + numberText(duration)};
    build.CustomDecodeArgs << "-start_number" << QString::number(images.firstNumber) << "-start_number_range"
                           << QString::number(std::max<qint64>(imageCount(images) - 1, 1));
    build.CustomEncodeArgs << QStringList{"-pix_fmt", "yuv420p", "-flags", "+loop"};

    // The range only bounds the search for the first image. ffmpeg would read on for as long as it finds more.
    const QString count = QString::number(imageCount(images));
    // The output's constant rate repeats an image only as the next one comes in, and -t ended an encoded loop before
    // the image after its last: that one's repeats were lost, so that a loop of 2 s of images of a second each lasted
    // 1.04 s. The count of its frames ends it where its length does.
    const bool endsByLength = images.loop && movieSeconds(images) > 0;
    if (images.loop) {
        build.CustomDecodeArgs << QStringList{"-loop", "1"};
        if (endsByLength && build.VideoIsCopied)
            build.CustomEncodeArgs << "-t" << numberText(movieSeconds(images));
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
    const bool endsByCount = (!images.loop || endsByLength) && !build.VideoIsCopied;
    if (!images.loop && !build.VideoIsCopied)
        build.videoGraph.pad("tpad=stop_mode=clone:stop=1");

    const double rate = build.clock.frameRate > 0 ? build.clock.frameRate : defaultImageRate;
    // ffmpeg 5 repeats an image to the output's constant rate with the next image rounded a frame early, so that each
    // image after the first began a frame before its time: a loop of 2 s of images of a second each showed a third
    // image at its end. A third of a frame later each begins at the frame of its own time, on 5 as on 7, which rounds
    // to the nearest frame. The shift is in microseconds: an image's own time base may be a whole second.
    if (!build.VideoIsCopied)
        build.videoGraph.append(
            QString("settb=AVTB,setpts=PTS+%1/TB").arg(numberText(std::round(1e6 / (3 * rate)) / 1e6)));

    if (!build.plan.refusal)
        laySequenceOut(build, images);

    build.plan.expectedFrames = truncatedInt(std::round(build.plan.expectedSeconds * rate));
    if (endsByCount && build.plan.expectedFrames > 0)
        build.CustomEncodeArgs << "-frames:v" << QString::number(build.plan.expectedFrames);
}

} // namespace tovicut
