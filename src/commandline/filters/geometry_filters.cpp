#include "commandline/filters/geometry_filters.h"

#include "base/numbers.h"
#include "commandline/filters/filter_text.h"
#include "commandline/stored_line.h"
#include "commandline/streams/video_options.h"
#include "model/filter_kind.h"

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

enum class Turn { None, Clockwise, Counterclockwise };

/// `filter` holds "%1" for the ratio as a fraction. It needs square pixels.
void reshape(BuildState& build, const QString& filter, const QString& ratio)
{
    // pad rounds an odd width down, and then refuses a frame that is narrower than the picture.
    build.videoGraph.append("scale=round(iw*sar/2)*2:ih," + filter.arg(QString(ratio).replace(':', '/')));
    build.FilterAspectArgs << "-aspect" << ratio;
}

void padToRatio(BuildState& build, const QString& ratio)
{
    reshape(build, R"(pad=max(iw\,ih*(%1)):max(ih\,ow/(%1)):(ow-iw)/2:(oh-ih)/2)", ratio);
}

void cropToRatio(BuildState& build, const QString& ratio)
{
    reshape(build, R"(crop=min(iw\,ih*(%1)):ow/(%1))", ratio);
    build.addFilterStatus("Cropping to " + ratio);
}

bool hasChosenSize(const BuildState& build)
{
    return leadingNumber(build.video->resolutionX) != 0;
}

QString scaleFilter(QSize size)
{
    return QString("scale=%1:%2").arg(size.width()).arg(size.height());
}

/// Scales to the size that the user has chosen, or else back to the source's.
void rescale(BuildState& build)
{
    if (build.outputSize.isValid())
        build.videoGraph.append(scaleFilter(build.outputSize));
}

QString marginsText(const QString& form, int left, int right, int top, int bottom)
{
    return form.arg(qint64{left} + right).arg(qint64{top} + bottom).arg(left).arg(top);
}

/// The size that the chain ends at, as the picture is turned by then.
QSize turnedOutputSize(const BuildState& build)
{
    return build.quarterTurns % 2 == 0 ? build.outputSize : build.outputSize.transposed();
}

void addCrop(BuildState& build, const FilterObject& filter, const QString& crop, const QString& status)
{
    build.videoGraph.append(filter.CropKeepAspectRatio ? crop + ":1" : crop);
    // A size chosen on the video page stays, as rescaling keeps it; only a kept aspect ratio leaves the cropped size.
    const bool scales = filter.CropRescaleResolution || hasChosenSize(build);
    if (scales && !filter.CropKeepAspectRatio && !build.finalSize && build.outputSize.isValid())
        build.finalSize = turnedOutputSize(build);
    DropSizeAndAspectOptions(build);
    build.addFilterStatus(status);
}

/// A side that follows from the other one has to come out even, or most encoders refuse the picture.
int scaledSide(int side)
{
    return side == -1 ? -2 : side;
}

/// "16:9", "2.35"; 0 for a text that is neither.
double ratioOf(const QString& aspect)
{
    const double height = leadingNumber(aspect.section(':', 1));
    return aspect.contains(':') ? (height > 0 ? leadingNumber(aspect) / height : 0) : leadingNumber(aspect);
}

/// MXF marks DNxHD 16:9 whatever the stream says, and RealMedia keeps no shape at all: either shows the frame with
/// square pixels.
bool showsSquarePixelsAlone(const BuildState& build)
{
    return build.containerIs("RealMedia") || (build.containerIs("MXF") && build.videoEncoder == "dnxhd");
}

} // namespace

void scaleToFinalSize(BuildState& build)
{
    if (build.finalSize)
        build.videoGraph.append(scaleFilter(*build.finalSize));
}

void fitShapeIntoFrame(BuildState& build)
{
    if (!showsSquarePixelsAlone(build) || build.VideoIsCopied)
        return;
    const QString sizeOption = valueOfOption(build.VideoOptionArgs, "-s");
    const QSize frame = sizeOption.isEmpty() ? build.finalSize.value_or(QSize()) : sizeOf(sizeOption);
    QString aspect = valueOfOption(build.FilterAspectArgs, "-aspect");
    if (aspect.isEmpty())
        aspect = valueOfOption(build.VideoOptionArgs, "-aspect");
    const double shape = ratioOf(aspect);
    const double frameShape = frame.isValid() ? 1.0 * frame.width() / frame.height() : 0;
    if (shape <= 0 || frameShape <= 0 || std::abs(shape - frameShape) < 0.01)
        return;

    const auto even = [](double side) { return 2 * truncatedInt(std::round(side / 2)); };
    const QSize picture = shape > frameShape ? QSize(frame.width(), even(frame.width() / shape))
                                             : QSize(even(frame.height() * shape), frame.height());
    build.videoGraph.append(scaleFilter(picture) + ",setsar=1,"
                            + QString("pad=%1:%2:(ow-iw)/2:(oh-ih)/2").arg(frame.width()).arg(frame.height()));
    removeOption(build.VideoOptionArgs, "-aspect");
    build.FilterAspectArgs.clear();
    build.addFilterStatus(QString("Padded to keep %1 in %2").arg(aspect, build.job.EncodeContainer));
}

QString chosenSizeUnusedBecause(const JobSettings& job)
{
    const auto keepsCroppedSize = [](const FilterObject& filter) {
        return kindOf(filter) == FilterKind::Cropping && (filter.CropCustom || filter.CropAutoDetect)
               && filter.CropKeepAspectRatio;
    };
    return std::ranges::any_of(job.EncodeFilterObjects, keepsCroppedSize)
               ? "Cropping that keeps the aspect ratio leaves the picture at its cropped size."
               : "";
}

void addPadding(BuildState& build, const FilterObject& filter)
{
    if (filter.PadAutoto196)
        padToRatio(build, "16:9");
    if (filter.PadAutoto43)
        padToRatio(build, "4:3");
    if (filter.PadCustom) {
        build.videoGraph.append(
            marginsText("pad=in_w+%1:in_h+%2:%3:%4", filter.PadLeft, filter.PadRight, filter.PadTop, filter.PadBottom));
        if (filter.PadRescaleResolution && (hasChosenSize(build) || !filter.PadKeepAspectRatio))
            rescale(build);
        DropSizeAndAspectOptions(build);
    }
    build.addFilterStatus("Padding");
}

void addCropping(BuildState& build, const FilterObject& filter)
{
    if (filter.CropAutoto196)
        cropToRatio(build, "16:9");
    if (filter.CropAutoto43)
        cropToRatio(build, "4:3");
    if (filter.CropCustom) {
        const QString crop = marginsText("crop=in_w-%1:in_h-%2:%3:%4", filter.CropLeft, filter.CropRight,
                                         filter.CropTop, filter.CropBottom);
        addCrop(build, filter, crop, "Cropping");
    }
    if (filter.CropAutoDetect)
        addCrop(build, filter, detectedCropFilter(), "Auto Cropping");
}

void addScaling(BuildState& build, const FilterObject& filter)
{
    const auto matrices = {"", "bt709", "fcc", "bt601", "smpte240m"};
    const auto ranges = {"", "full", "mpeg", "jpeg", "tv", "pc"};
    build.videoGraph.append(
        FilterText("scale")
            .number("w", scaledSide(filter.ScaleWidth))
            .number("h", scaledSide(filter.ScaleHeight))
            .choice("interl", filter.ScaleInterlacingMode, {"", "1", "-1"})
            .choice("in_color_matrix", filter.ScaleInColorMatrix, matrices)
            .choice("out_color_matrix", filter.ScaleOutColorMatrix, matrices)
            .choice("in_range", filter.ScaleInRange, ranges)
            .choice("out_range", filter.ScaleOutRange, ranges)
            .choice("force_original_aspect_ratio", filter.ScaleforceOriginalAspectRatio, {"", "decrease", "increase"})
            .choice("force_divisible_by", filter.ScaleforceOriginalAspectRatio, {"", "2", "2"})
            .toString());
    DropSizeAndAspectOptions(build);
    build.addFilterStatus("Scale");
}

void addRotation(BuildState& build, const FilterObject& filter)
{
    if (filter.RotateFlipHorizontal)
        build.videoGraph.append("hflip");
    if (filter.RotateFlipVertical)
        build.videoGraph.append("vflip");
    if (filter.RotateAngle > 0) {
        build.videoGraph.append(QString("rotate=%1*PI/180").arg(filter.RotateAngle)
                                + (filter.RotateBilinearInterpolation ? "" : ":bilinear=0"));
    }
    if (const auto turn = static_cast<Turn>(filter.RotateTurn);
        turn == Turn::Clockwise || turn == Turn::Counterclockwise) {
        build.videoGraph.append(turn == Turn::Clockwise ? "transpose=1" : "transpose=2");
        ++build.quarterTurns;
        // The size that the user has chosen turns with the picture, unless an earlier filter has set one.
        if (build.finalSize)
            build.finalSize = build.finalSize->transposed();
        else if (hasChosenSize(build) && build.VideoOptionArgs.contains("-s"))
            build.finalSize = turnedOutputSize(build);
        DropSizeAndAspectOptions(build);
    }
    build.addFilterStatus("Rotate");
}

} // namespace tovicut
