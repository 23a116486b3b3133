#include "commandline/filters/geometry_filters.h"

#include "base/numbers.h"
#include "base/typed_values.h"
#include "catalog/h264_levels.h"
#include "catalog/menus.h"
#include "commandline/state/filter_text.h"
#include "commandline/state/output_clock.h"
#include "commandline/state/stored_line.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/video_options.h"
#include "model/filter_kind.h"

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

enum class Turn { None, Clockwise, Counterclockwise };

bool turnsAQuarter(const FilterObject& filter)
{
    const auto turn = static_cast<Turn>(filter.RotateTurn);
    return kindOf(filter) == FilterKind::Rotate && (turn == Turn::Clockwise || turn == Turn::Counterclockwise);
}

/// `filter` holds "%1" for the ratio as a fraction. It needs square pixels.
void reshape(BuildState& build, const QString& filter, const QString& ratio)
{
    // pad rounds a width down to whole steps of the chroma, and then refuses a frame that is narrower than the picture:
    // 854 of a 16:9 NTSC DV becomes 852 in its 4:1:1.
    const int step = build.frame.widthStep();
    build.videoGraph.append(QString("scale=round(iw*sar/%1)*%1:ih,").arg(step)
                            + filter.arg(QString(ratio).replace(':', '/')));
    build.frame.widenToSquarePixels();
}

void padToRatio(BuildState& build, const QString& ratio)
{
    reshape(build, R"(pad=max(iw\,ih*(%1)):max(ih\,ow/(%1)):(ow-iw)/2:(oh-ih)/2)", ratio);
    build.frame.padToRatio(Ratio::parse(ratio));
}

void cropToRatio(BuildState& build, const QString& ratio)
{
    reshape(build, R"(crop=min(iw\,ih*(%1)):ow/(%1))", ratio);
    build.frame.cropToRatio(Ratio::parse(ratio));
    build.addFilterStatus("Cropping to " + ratio);
}

/// A width alone is no size: the line then keeps the source's.
bool hasChosenSize(const BuildState& build)
{
    return typedFrameSize(build.video->resolutionX, build.video->resolutionY).isValid();
}

QString scaleFilter(QSize size)
{
    return QString("scale=%1:%2").arg(size.width()).arg(size.height());
}

int quarterTurnsOf(const JobSettings& job)
{
    return static_cast<int>(std::ranges::count_if(job.EncodeFilterObjects, turnsAQuarter));
}

int orientationOf(QSize size)
{
    return (size.width() > size.height()) - (size.width() < size.height());
}

/// The size that the page's size gives the written frame. A picture that the job turns takes a size chosen for the
/// source's shape turned with it, and keeps one typed for its turned shape.
QSize pageSizeOf(const BuildState& build)
{
    const QSize size = build.outputSize;
    const bool forSource = orientationOf(size) == orientationOf(sizeOf(build.job.VideoResolution));
    return quarterTurnsOf(build.job) % 2 == 1 && forSource ? size.transposed() : size;
}

/// The page's size as it stands at this point of the chain, so that the turns still to come bring it to the frame.
QSize pageSizeHere(const BuildState& build)
{
    const QSize size = pageSizeOf(build);
    return (quarterTurnsOf(build.job) - build.frame.quarterTurns()) % 2 == 1 ? size.transposed() : size;
}

/// What the page's size is to the picture: the size that it is scaled to, or a frame that it must fit in whole.
enum class PageFrame {
    Size,
    Screen, ///< A device's, whose level the picture would break: the picture fits inside it, and never grows
    Disc,   ///< DV's, a DVD's and GXF's, which show 4:3 or 16:9 alone
};

/// The frame of a disc: a target's own, or DV's, a DVD's or GXF's television size that the page names. GXF stores no
/// pixel shape but 4:3 or 16:9, and takes no other size: a picture of any other shape would be stretched to fill it.
std::optional<QSize> discFrameOf(const BuildState& build)
{
    if (const auto target = ownTargetOf(build.job))
        return target->frame;
    const QSize size = build.outputSize;
    const bool television = size == QSize(720, 576) || size == QSize(720, 480);
    if (television && (build.videoEncoder == "dvvideo" || build.containerIs("VOB") || build.containerIs("GXF")))
        return size;
    return std::nullopt;
}

/// The box holds the picture down to the source's width, as the line has it, and leaves a taller picture as tall as it
/// is. Only where that breaks the H.264 level that the job asks for, as a phone's recording upright does on a device,
/// is the picture fitted whole into the page's size, and only where that size holds the level: a fit into a size that
/// breaks it too would change the picture's shape and cure nothing.
bool breaksLevel(const JobSettings& job, QSize size, double frameRate)
{
    return videoEncoderOf(job) == "libx264"
           && !catalog::h264LevelHolds(job.EncodeAdvancedObject.EncodeOption_264Level, size, frameRate);
}

bool breaksLevel(const BuildState& build)
{
    return breaksLevel(build.job, build.outputSize, build.clock.frameRate);
}

PageFrame pageFrameOf(const BuildState& build)
{
    if (discFrameOf(build))
        return PageFrame::Disc;
    const QSize box = typedFrameSize(build.video->resolutionX, build.video->resolutionY);
    const bool cures = !breaksLevel(build.job, box, build.clock.frameRate);
    return build.video->DoNotScaleUpResolution && hasChosenSize(build) && breaksLevel(build) && cures
               ? PageFrame::Screen
               : PageFrame::Size;
}

int even(double side)
{
    return 2 * truncatedInt(std::round(side / 2));
}

void scaleTo(BuildState& build, QSize size)
{
    build.videoGraph.append(scaleFilter(size));
    build.frame.scale(size);
}

/// Scales to the size that the user has chosen, or else back to the source's, straight after the filter that asks.
void rescale(BuildState& build)
{
    if (build.outputSize.isValid())
        scaleTo(build, pageSizeHere(build));
}

QString marginsText(const QString& form, int left, int right, int top, int bottom)
{
    return form.arg(qint64{left} + right).arg(qint64{top} + bottom).arg(left).arg(top);
}

enum class CropSize { Margins, Scanned };

/// The margins set in the first source's frame. One line converts each source of a disc, and each is cropped by the
/// same share of its own frame: margins in pixels would take another share of a smaller frame, or all of it.
QString marginsCrop(const BuildState& build, const FilterObject& filter)
{
    const QSize frame = build.frame.size();
    if (!build.is<DvdRequest>() || !build.frame.isKnown() || frame.isEmpty())
        return marginsText("crop=in_w-%1:in_h-%2:%3:%4", filter.CropLeft, filter.CropRight, filter.CropTop,
                           filter.CropBottom);
    const QString width = "/" + QString::number(frame.width());
    const QString height = "/" + QString::number(frame.height());
    return marginsText("crop=in_w-in_w*%1" + width + ":in_h-in_h*%2" + height + ":in_w*%3" + width + ":in_h*%4"
                           + height,
                       filter.CropLeft, filter.CropRight, filter.CropTop, filter.CropBottom);
}

/// A margin below 0 or one that leaves no picture makes ffmpeg fail at its start.
void refuseUnfitMargins(BuildState& build, const FilterObject& filter)
{
    const std::pair<const char*, int> margins[] = {
        {"top", filter.CropTop}, {"bottom", filter.CropBottom}, {"left", filter.CropLeft}, {"right", filter.CropRight}};
    for (const auto& [side, pixels] : margins) {
        if (pixels < 0)
            build.refuse(QString("A crop of %1 pixels at the %2 is none.").arg(pixels).arg(side),
                         "Type the pixels to take away, 0 or more.");
    }
    if (!build.frame.isKnown())
        return;
    const QSize picture = build.frame.size();
    const qint64 across = qint64{filter.CropLeft} + filter.CropRight;
    const qint64 down = qint64{filter.CropTop} + filter.CropBottom;
    if (across >= picture.width() || down >= picture.height())
        build.refuse(
            QString("Cropping %1 by %2 pixels from a picture of %3 leaves nothing of it.")
                .arg(across)
                .arg(down)
                .arg(sizeText(picture)),
            QString("Crop less than %1 pixels across and %2 down.").arg(picture.width()).arg(picture.height()));
    // A picture's sides are written even, and one of a single line or column would become none.
    else if (across == picture.width() - 1 || down == picture.height() - 1)
        build.refuse(QString("Cropping %1 by %2 pixels from a picture of %3 leaves a single line of it.")
                         .arg(across)
                         .arg(down)
                         .arg(sizeText(picture)),
                     QString("Crop at most %1 pixels across and %2 down, which leave two lines.")
                         .arg(picture.width() - 2)
                         .arg(picture.height() - 2));
}

void addCrop(BuildState& build, const FilterObject& filter, CropSize size)
{
    if (size == CropSize::Margins)
        refuseUnfitMargins(build, filter);
    const QString crop = size == CropSize::Scanned ? detectedCropFilter() : marginsCrop(build, filter);
    build.videoGraph.append(filter.CropKeepAspectRatio ? crop + ":1" : crop);
    if (size == CropSize::Scanned)
        build.frame.cropToScannedSize();
    else
        build.frame.crop(qint64{filter.CropLeft} + filter.CropRight, qint64{filter.CropTop} + filter.CropBottom,
                         filter.CropKeepAspectRatio);
    // A size chosen on the video page stays, as rescaling keeps it; only a kept aspect ratio leaves the cropped size.
    // A frame that the picture fits in takes the cropped picture at the end.
    if (filter.CropKeepAspectRatio || pageFrameOf(build) == PageFrame::Size) {
        if ((filter.CropRescaleResolution || hasChosenSize(build)) && !filter.CropKeepAspectRatio)
            rescale(build);
        build.pageSizeStays = false;
    }
    DropSizeAndAspectOptions(build);
    build.addFilterStatus(size == CropSize::Scanned ? "Auto Cropping" : "Cropping");
}

/// A side that follows from the other one has to come out even, or most encoders refuse the picture.
int scaledSide(int side)
{
    return side == -1 ? -2 : side;
}

/// MXF marks DNxHD 16:9 whatever the stream says, and RealMedia keeps no shape at all: either shows the frame with
/// square pixels.
bool showsSquarePixelsAlone(const BuildState& build)
{
    return build.containerIs("RealMedia") || (build.containerIs("MXF") && build.videoEncoder == "dnxhd");
}

/// Where the container shows only square pixels, the picture goes into the frame in its own shape, with bars.
void fitShapeIntoFrame(BuildState& build, bool playersSquareThePixels = false)
{
    OutputFrame& frame = build.frame;
    if (!(showsSquarePixelsAlone(build) || playersSquareThePixels) || !frame.isKnown())
        return;
    const QSize size = frame.size();
    const double shape = frame.dar().value();
    const double frameShape = Ratio::ofSize(size).value();
    if (shape <= 0 || std::abs(shape - frameShape) < 0.01)
        return;

    const QString aspect = frame.dar().text();
    const QSize picture = shape > frameShape ? QSize(size.width(), even(size.width() / shape))
                                             : QSize(even(size.height() * shape), size.height());
    build.videoGraph.append(scaleFilter(picture) + ",setsar=1,"
                            + QString("pad=%1:%2:(ow-iw)/2:(oh-ih)/2").arg(size.width()).arg(size.height()));
    removeOption(build.VideoOptionArgs, "-aspect");
    build.FilterAspectArgs.clear();
    frame.setSar({1, 1});
    build.addFilterStatus(QString("Padded to keep %1 in %2").arg(aspect, build.job.EncodeContainer));
}

/// FLV has no place for the shape of a pixel, and viewers of a GIF ignore the one that it has: their players show each
/// pixel square, and an anamorphic picture squashed.
bool playersIgnorePixelShape(const BuildState& build)
{
    return build.containerIs("FLV") || build.containerIs("GIF");
}

/// Where players show each pixel square, the picture is written in square pixels at the shape that it is shown in: as
/// wide as it is shown, or in the chosen size with bars. A merge fits each of its sources into that frame itself.
void squarePixelsForPlayers(BuildState& build, bool joinsIntoOutput)
{
    OutputFrame& frame = build.frame;
    if (!playersIgnorePixelShape(build) || !frame.isKnown() || frame.sar() == Ratio{1, 1} || !frame.sar().isKnown())
        return;
    if (hasChosenSize(build) && !joinsIntoOutput) {
        fitShapeIntoFrame(build, true);
        return;
    }
    const QString shown = frame.dar().text();
    const QSize square(std::max(even(frame.size().height() * frame.dar().value()), 2), frame.size().height());
    if (!joinsIntoOutput)
        build.videoGraph.append(scaleFilter(square) + ",setsar=1");
    frame.scale(square);
    frame.setSar({1, 1});
    // The source's own size, which "-s" would scale the picture back to behind the filters.
    removeOption(build.VideoOptionArgs, "-s");
    removeOption(build.VideoOptionArgs, "-aspect");
    build.FilterAspectArgs.clear();
    build.addFilterStatus(QString("Square pixels at %1 for %2").arg(shown, build.job.EncodeContainer));
}

/// A size that the filters reach, where the encoder or the muxer cannot take it, becomes the nearest that they take.
/// The page's own size is fitted with the video options, or refused.
void fitSizeToEncoder(BuildState& build)
{
    OutputFrame& frame = build.frame;
    if (!frame.isKnown())
        return;
    const PictureFit pictures = picturesFitting(build.job, build.context.capabilities);
    const SizeStep step = sizeStepOf(build.job, build.context.capabilities);
    QSize fitting;
    QString reason;
    if (!pictures.takes(frame.size())) {
        fitting = pictures.nearest(build.clock.frameRate, menusFor(build.job).sizes)->size;
        reason = pictures.reason;
    } else if (!step.reason.isEmpty() && !step.takes(frame.size())) {
        fitting = step.nearest(frame.size());
        reason = step.reason;
    } else {
        return;
    }
    frame.adaptation = QString("%1 becomes %2: %3.").arg(sizeText(frame.size()), sizeText(fitting), reason);
    scaleTo(build, fitting);
}

/// The nearer of a disc's two shapes, or the one that the page names.
Ratio discShapeFor(const BuildState& build)
{
    const Ratio wide{16, 9};
    const Ratio narrow{4, 3};
    if (const auto target = ownTargetOf(build.job); target && !target->showsWide)
        return narrow;
    const Ratio shape = hasFixedAspect(*build.video) ? Ratio::parse(valueOfOption(build.VideoOptionArgs, "-aspect"))
                                                     : build.frame.dar();
    // Half-way between them, as the eye judges a stretch
    return shape.value() > std::sqrt(wide.value() * narrow.value()) ? wide : narrow;
}

/// The picture whole and upright in the frame of a disc or a device, in its own shape, with bars where the frame is
/// wider or taller than the picture.
void fitIntoPageFrame(BuildState& build, PageFrame kind)
{
    OutputFrame& frame = build.frame;
    const QSize box = kind == PageFrame::Disc ? *discFrameOf(build)
                                              : typedFrameSize(build.video->resolutionX, build.video->resolutionY);
    const Ratio boxShape = kind == PageFrame::Disc ? discShapeFor(build) : Ratio::ofSize(box);
    const double shape = frame.isKnown() ? frame.dar().value() : boxShape.value();
    // A disc's frame may be the size that its format holds in the place of the source's, which the notes still tell.
    build.sizeNotes.clear();
    if (kind == PageFrame::Disc && box == build.outputSize && !build.sizeAdaptation.isEmpty())
        build.sizeNotes = {build.sizeAdaptation};

    if (kind == PageFrame::Screen && frame.isKnown()) {
        const QSize shown(even(frame.size().height() * shape), frame.size().height());
        if (shown.width() <= box.width() && shown.height() <= box.height()) {
            if (shown.width() < box.width())
                build.sizeNotes = {QString("Not scaled up to %1 wide.").arg(box.width())};
            // Where the source is written as it is, the line says so as the page has it.
            if (shown == frame.size() && valueOfOption(build.VideoOptionArgs, "-s") == sizeText(shown))
                return;
            removeOption(build.VideoOptionArgs, "-s");
            removeOption(build.VideoOptionArgs, "-aspect");
            if (shown != frame.size())
                scaleTo(build, shown);
            if (frame.sar() != Ratio{1, 1})
                build.videoGraph.append("setsar=1");
            frame.setSar({1, 1});
            return;
        }
        // A screen of the picture's own shape that it does not fit in takes it as the size would: the page's "-s" and
        // "-aspect" write that frame already, and the box adds nothing to the line.
        if (Ratio::ofSize(box) == frame.dar() && !build.squarePixels
            && valueOfOption(build.VideoOptionArgs, "-s") == sizeText(box)) {
            frame.scale(box);
            return;
        }
    }
    removeOption(build.VideoOptionArgs, "-s");
    removeOption(build.VideoOptionArgs, "-aspect");
    QSize picture = box;
    const double boxValue = boxShape.value();
    constexpr double unseen = 1.01;
    if (shape > boxValue * unseen)
        picture.setHeight(even(box.height() * boxValue / shape));
    else if (shape * unseen < boxValue)
        picture.setWidth(even(box.width() * shape / boxValue));
    const Ratio pixel = boxShape * Ratio::of(box.height(), box.width());
    // One line converts each source of a disc, and each has a shape of its own.
    const bool fitsEachSource = build.is<DvdRequest>();
    if (fitsEachSource) {
        build.videoGraph.append(fitEachPictureInto(box, pixel));
        frame.scale(picture);
    } else {
        scaleTo(build, picture);
        build.videoGraph.append("setsar=" + pixel.text().replace(':', '/'));
    }
    frame.setSar(pixel);
    if (picture != box) {
        if (!fitsEachSource)
            build.videoGraph.append(QString("pad=%1:%2:(ow-iw)/2:(oh-ih)/2").arg(box.width()).arg(box.height()));
        frame.pad(box.width() - picture.width(), box.height() - picture.height());
    }
    frame.fixShape(boxShape);
}

/// The last step of the picture: the page's size and shape, and what the encoder and container need.
void endChain(BuildState& build)
{
    OutputFrame& frame = build.frame;
    const bool sizeOptionStays = !valueOfOption(build.VideoOptionArgs, "-s").isEmpty();
    if (const PageFrame kind = pageFrameOf(build); build.pageSizeStays && kind != PageFrame::Size) {
        fitIntoPageFrame(build, kind);
        fitSizeToEncoder(build);
        return;
    }
    if (build.pageSizeStays && sizeOptionStays) {
        // ffmpeg scales to "-s" behind the filters.
        frame.scale(build.outputSize);
    } else {
        if (build.pageSizeStays && build.outputSize.isValid() && frame.size() != pageSizeOf(build))
            scaleTo(build, pageSizeOf(build));
        fitSizeToEncoder(build);
    }
    if (build.squarePixels) {
        build.videoGraph.append("setsar=1");
        frame.setSar({1, 1});
    }
}

/// As the chain has it: the last filter that gives the picture a size of its own decides. A crop and a padding that
/// rescale take the chosen size, and a device's frame takes the picture whatever its size.
QString chosenSizeUnusedBecause(const BuildState& build)
{
    const bool framed = pageFrameOf(build) == PageFrame::Screen;
    QString reason;
    for (const FilterObject& filter : build.job.EncodeFilterObjects) {
        const auto kind = kindOf(filter);
        if (kind == FilterKind::Scale && (filter.ScaleWidth != 0 || filter.ScaleHeight != 0)) {
            reason = "The Scale filter gives the picture its size.";
        } else if (kind == FilterKind::Cropping && (filter.CropCustom || filter.CropAutoDetect)) {
            reason = filter.CropKeepAspectRatio ? "Cropping that keeps the aspect ratio leaves the picture at its "
                                                  "cropped size."
                                                : "";
        } else if (kind == FilterKind::Padding && filter.PadCustom && !framed) {
            reason = filter.PadRescaleResolution ? "" : "Padding that does not rescale adds its borders to the size.";
        }
    }
    return reason;
}

/// "Do not scale up" lets the picture be smaller than the page asks, and a level is as firm a bound as a device's
/// screen: a picture that breaks the level that the job asks for becomes the largest of its own shape that holds it at
/// the rate that the output keeps. Elsewhere the picture stays as chosen and the level gives way.
void fitIntoLevel(BuildState& build)
{
    OutputFrame& frame = build.frame;
    const double rate = build.clock.frameRate;
    if (!build.video->DoNotScaleUpResolution || !frame.isKnown() || !breaksLevel(build.job, frame.size(), rate))
        return;
    const QSize size = frame.size();
    for (int height = size.height() - 2; height >= 2; height -= 2) {
        const QSize fitted(std::max(2, even(1.0 * size.width() * height / size.height())), height);
        if (breaksLevel(build.job, fitted, rate))
            continue;
        // ffmpeg would scale to "-s" behind the filters.
        removeOption(build.VideoOptionArgs, "-s");
        scaleTo(build, fitted);
        if (build.squarePixels) {
            build.videoGraph.append("setsar=1");
            frame.setSar({1, 1});
        }
        build.plan.StatusVideoNotes << QString("%1 becomes %2: level %3 holds no larger picture at %4 fps.")
                                           .arg(sizeText(size), sizeText(fitted),
                                                build.job.EncodeAdvancedObject.EncodeOption_264Level,
                                                numberText(std::round(rate * 100) / 100));
        return;
    }
}

} // namespace

void settleOutputFrame(BuildState& build)
{
    OutputFrame& frame = build.frame;
    if (build.video)
        build.plan.chosenSizeUnused = chosenSizeUnusedBecause(build);
    // A merge without filters fits each source into the frame that it writes. With filters it fits them into the first
    // source's, and the joined picture goes on from there.
    const bool joinsIntoOutput = build.plan.kind == RunKind::Merge && build.actingVideoFilters.empty();
    if (!joinsIntoOutput)
        endChain(build);
    else if (build.pageSizeStays && !valueOfOption(build.VideoOptionArgs, "-s").isEmpty())
        frame.scale(build.outputSize);
    if (build.is<ComplexFilterMergeRequest>())
        build.sizeNotes += " (each file fitted in, in its own shape)";

    // "-aspect" comes last, and a later one wins: a shape that a filter has fixed wins over the page's.
    if (const auto shape = frame.fixedShape()) {
        build.FilterAspectArgs = {"-aspect", shape->text()};
        frame.showAs(*shape);
    } else if (const QString aspect = valueOfOption(build.VideoOptionArgs, "-aspect"); !aspect.isEmpty()) {
        frame.showAs(Ratio::parse(aspect));
    }
    if (build.plan.kind != RunKind::Merge) {
        fitShapeIntoFrame(build);
        fitIntoLevel(build);
    }
    squarePixelsForPlayers(build, joinsIntoOutput);

    if (frame.isKnown())
        build.plan.frame = WrittenFrame{.size = frame.size(), .sar = frame.sar(), .dar = frame.dar()};
    if (frame.isKnown() && build.statusSizeAt >= 0) {
        build.plan.StatusVideoText.insert(build.statusSizeAt, "  " + sizeText(frame.size()));
        if (frame.size() == build.outputSize)
            build.plan.StatusVideoNotes << build.sizeNotes;
        if (!frame.adaptation.isEmpty())
            build.plan.StatusVideoNotes << frame.adaptation;
    }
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
        build.frame.pad(qint64{filter.PadLeft} + filter.PadRight, qint64{filter.PadTop} + filter.PadBottom);
        if (pageFrameOf(build) == PageFrame::Size) {
            if (filter.PadRescaleResolution && (hasChosenSize(build) || !filter.PadKeepAspectRatio))
                rescale(build);
            build.pageSizeStays = false;
        }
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
    if (filter.CropCustom)
        addCrop(build, filter, CropSize::Margins);
    if (filter.CropAutoDetect)
        addCrop(build, filter, CropSize::Scanned);
}

void addScaling(BuildState& build, const FilterObject& filter)
{
    const auto matrices = {"", "bt709", "fcc", "bt601", "smpte240m"};
    const auto ranges = {"", "full", "mpeg", "jpeg", "tv", "pc"};
    const int fit = filter.ScaleforceOriginalAspectRatio;
    // A typed side that is odd is taken to the even one that every encoder of ours needs, as the page's own size is.
    const auto evenSide = [&build](int side, const char* name) {
        if (side <= 0 || side % 2 == 0)
            return scaledSide(side);
        build.plan.StatusVideoNotes << QString("The Scale filter's %1 of %2 becomes %3: a picture is written with even "
                                               "sides, which its encoder needs.")
                                           .arg(name)
                                           .arg(side)
                                           .arg(side + 1);
        return side + 1;
    };
    const int width = evenSide(filter.ScaleWidth, "width");
    const int height = evenSide(filter.ScaleHeight, "height");
    build.frame.scale(width, height, fit == 1 || fit == 2 ? fit : 0);
    build.videoGraph.append(
        FilterText("scale")
            .number("w", width)
            .number("h", height)
            .choice("interl", filter.ScaleInterlacingMode, {"", "1", "-1"})
            .choice("in_color_matrix", filter.ScaleInColorMatrix, matrices)
            .choice("out_color_matrix", filter.ScaleOutColorMatrix, matrices)
            .choice("in_range", filter.ScaleInRange, ranges)
            .choice("out_range", filter.ScaleOutRange, ranges)
            .choice("force_original_aspect_ratio", filter.ScaleforceOriginalAspectRatio, {"", "decrease", "increase"})
            .choice("force_divisible_by", filter.ScaleforceOriginalAspectRatio, {"", "2", "2"})
            .toString());
    // Without a size of its own it keeps the picture's, and converts only its colours; the page's size stays.
    if (filter.ScaleWidth != 0 || filter.ScaleHeight != 0) {
        build.pageSizeStays = false;
        DropSizeAndAspectOptions(build);
    }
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
    } else if (filter.RotateAngle < 0) {
        // The field takes a negative angle as typed, so the job says why the picture stays as it is.
        build.plan.StatusVideoNotes << QString("A rotation angle of %1 adds no rotation: only angles above 0 turn "
                                               "the picture.")
                                           .arg(filter.RotateAngle);
    }
    if (turnsAQuarter(filter)) {
        build.videoGraph.append(static_cast<Turn>(filter.RotateTurn) == Turn::Clockwise ? "transpose=1"
                                                                                        : "transpose=2");
        build.frame.turn();
        // A size that the user has chosen is written at the end of the chain; the source's is not.
        build.pageSizeStays = build.pageSizeStays && (hasChosenSize(build) || pageFrameOf(build) != PageFrame::Size);
        DropSizeAndAspectOptions(build);
    }
    build.addFilterStatus("Rotate");
}

void addWeave(BuildState& build)
{
    build.frame.doubleHeight();
    // Each frame holds the lines of two fields. Written as "-s", the source's own size would scale them back into one
    // picture of both fields blended; a size that the user has chosen is written at the end of the chain.
    build.pageSizeStays = build.pageSizeStays && (hasChosenSize(build) || pageFrameOf(build) != PageFrame::Size);
    DropSizeAndAspectOptions(build);
}

} // namespace tovicut
