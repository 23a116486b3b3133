/*
 * Builds the cropping, padding, scaling and rotating pages over the members of FilterObject, with
 * rules that decide from the current settings which rows can be used. A rule returns the reason
 * why a row is blocked, or an empty text when it is free. Rules that need more than the filter
 * take a Subject, which converts to the filter settings and also gives the job and the ffmpeg
 * version. Cropping and padding share a layout: mode boxes that lock one another, and four margins
 * around a diagram that are usable in the custom mode.
 */
#include "base/numbers.h"
#include "base/typed_values.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/video_options.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"
#include "settingswindow/frame_diagram.h"
#include "settingswindow/page_form.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

#include <algorithm>
#include <span>

namespace tovicut {
namespace {

using F = FilterObject;
using Flag = bool F::*;

constexpr int pixelsField = 6;
// In ffmpeg's scale filter a height of -1 is worked out from the width so that the picture keeps
// its proportions.
constexpr int heightFollowsWidth = -1;

// Lists every box of the cropping page that excludes the others; a new mode has to be added here
// as well as to the page. The boxes keep a span over this array and read it whenever the rule
// runs, so it has to live as long as the program.
constexpr Flag cropModes[] = {&F::CropAutoto196, &F::CropAutoto43, &F::CropAutoDetect, &F::CropCustom};
constexpr Flag padModes[] = {&F::PadAutoto196, &F::PadAutoto43, &F::PadCustom};

/// A ticked mode locks the others of its page. A preset may have ticked several, and each of those can be cleared.
Row modeBox(const QString& name, const QString& caption, Flag mode, std::span<const Flag> modes)
{
    return check(name, caption, mode).enabledWhen([=](const F& filter) {
        // The list includes the box's own mode, which does no harm: none_of is reached when that
        // mode is unticked. With CropCustom alone ticked, its box stays enabled and the other
        // three are locked.
        return filter.*mode || std::ranges::none_of(modes, [&](Flag other) { return filter.*other; });
    });
}

// Does not share the range of margin, because the height may hold heightFollowsWidth, which is
// below 0.
Row pixels(const QString& name, int F::*field)
{
    return textField(name, {}, field).reads(typed::scaledSide).width(pixelsField);
}

/// A margin to crop or to pad, which no picture has below 0.
Row margin(const QString& name, int F::*field)
{
    return textField(name, {}, field).reads(typed::cropLines).width(pixelsField);
}

// The diagram is a control without a setting of its own. Each time the form shows the settings,
// the callback marks the picture as in use or not, following the given flag. The callback holds a
// plain pointer to the picture, so the form must not call it once the picture is gone.
Row diagram(const QString& name, FrameDiagram::Edges edges, Flag inUse)
{
    return custom(name, {}, [=](PageForm& form) {
        auto* picture = new FrameDiagram(edges);
        form.onShow([=](const F& filter) { picture->setInUse(filter.*inUse); });
        return picture;
    });
}

// True when the video settings exist and hold a usable size. QSize::isValid refuses a negative
// width or height, so one good side is not enough.
bool hasChosenSize(const batchObject& job)
{
    return job.EncodeVideoStreamsObjects
           && typedFrameSize(job.EncodeVideoStreamsObjects->resolutionX, job.EncodeVideoStreamsObjects->resolutionY)
                  .isValid();
}

// Shared by the four crop margins, so that they are freed and blocked together with the custom
// mode.
QString unlessCustomCropping(const F& filter)
{
    return filter.CropCustom ? QString() : "Only custom cropping has its own edges.";
}

QString unlessCustomPadding(const F& filter)
{
    return filter.PadCustom ? QString() : "Only custom padding has its own edges.";
}

// Fills a grid of three columns row by row: top in the middle of the first row, then left, middle
// and right, then bottom in the middle of the last. The empty labels hold the corners; without
// them the margins would slide out of place.
Row cross(const Row& top, const Row& left, const Row& middle, const Row& right, const Row& bottom)
{
    return grid(3, {label(), top, label(), left, middle, right, label(), bottom, label()});
}

QStringList scalePresets()
{
    // Each text from row 1 on begins with the width and height that sizeOf reads; what follows in
    // brackets is a name for the user. Row 0 holds no size and stands for the source's own.
    return {Stored::Original,   "128x96 (SQCIF)",     "160x120 (QQVGA)",   "176x144 (QCIF)",     "320x200 (CGA)",
            "320x240 (QVGA)",   "352x240 (QNTSC)",    "352x288 (QPAL)",    "640x350 (EGA)",      "640x480 (VGA)",
            "720x480 (NTSC)",   "720x576 (PAL)",      "768x576 (SPAL)",    "800x600 (SVGA)",     "852x480 (HD480)",
            "1024x768 (XGA)",   "1280x720 (HD720)",   "1280x1024 (SXGA)",  "1366x768 (WXGA)",    "1600x1024 (WSXGA)",
            "1600x1200 (UXGA)", "1920x1080 (HD1080)", "1920x1200 (WUXGA)", "2048x858 (2kSCOPE)", "1998x1080 (2kFLAT)",
            "2048x1080 (2k)",   "2048x1536 (QXGA)",   "2560x2048 (QSXGA)", "5120x4096 (HSXGA)"};
}

void applyScalePreset(const Subject& subject, int row)
{
    // A source of unknown size gives 0 by 0, for which ffmpeg keeps the size.
    const QSize size = sizeOf(row == 0 ? subject.job.VideoResolution : scalePresets().at(row)).expandedTo({0, 0});
    // The reference leads to the stored filter settings, so the two lines below change them even
    // though the subject is const. The size above was raised to at least 0 by 0, as an invalid
    // QSize of -1 by -1 would otherwise store heightFollowsWidth as the height.
    F& filter = subject;
    filter.ScaleWidth = size.width();
    filter.ScaleHeight = size.height();
}

// Runs after the box has changed. Ticking it turns 1280 by 720 into 1280 by -1, which overwrites
// the height that was entered.
void followKeepAspectRatio(F& filter)
{
    filter.ScaleHeight = filter.ScaleKeepAspectRatio ? heightFollowsWidth : filter.ScaleWidth;
}

} // namespace

Page croppingPage()
{
    // The two boxes for aspect ratio and re-scaling are not modes and so are missing from
    // cropModes. They depend on the modes through their own rules instead.
    return {
        modeBox("Convert_FilterAutoCrop169", "Auto Cropping to 16:9 format", &F::CropAutoto196, cropModes),
        modeBox("Convert_FilterAutoCrop43", "Auto Cropping to 4:3 format", &F::CropAutoto43, cropModes),
        modeBox("Convert_FilterAutoCrop", "Auto Detect Cropsize", &F::CropAutoDetect, cropModes),
        check("Convert_FilterCropForceKeepAspectRatio", "Force to keep Aspect Ratio", &F::CropKeepAspectRatio)
            .unavailableWhen([](const F& filter) {
                // The two modes for 16:9 and 4:3 already aim at a fixed ratio, so keeping the
                // ratio is left to the other two.
                return filter.CropCustom || filter.CropAutoDetect ? QString()
                                                                  : "Only custom and detected cropping take this.";
            }),
        check("Convert_FilterCropRescale", "Re-scale resolution after cropping", &F::CropRescaleResolution)
            .unavailableWhen([](const F& filter) {
                if (!filter.CropCustom && !filter.CropAutoDetect)
                    return "Only custom and detected cropping take this.";
                // Reached when the mode allows re-scaling, so a wrong mode is reported before a
                // kept ratio. Both returns are plain literals because the lambda's return type is
                // deduced; a QString in one of them would not compile.
                return filter.CropKeepAspectRatio ? "A kept aspect ratio leaves the picture as it is cropped." : "";
            }),
        separator(),
        modeBox("Convert_FilterCustomCropping", "Use Custom Cropping", &F::CropCustom, cropModes),
        cross(unavailableWhen(margin("Convert_FilterCropTop", &F::CropTop), unlessCustomCropping),
              unavailableWhen(margin("Convert_FilterCropLeft", &F::CropLeft), unlessCustomCropping),
              diagram("CropDiagram", FrameDiagram::Edges::MoveIn, &F::CropCustom),
              unavailableWhen(margin("Convert_FilterCropRight", &F::CropRight), unlessCustomCropping),
              unavailableWhen(margin("Convert_FilterCropBottom", &F::CropBottom), unlessCustomCropping)),
    };
}

Page paddingPage()
{
    return {
        modeBox("Convert_FilterAutoPad169", "Auto Padding to 16:9 format", &F::PadAutoto196, padModes),
        modeBox("Convert_FilterAutoPad43", "Auto Padding to 4:3 format", &F::PadAutoto43, padModes),
        // The size chosen on the video page is kept whatever the ratio; without one, only the source's ratio is.
        check("Convert_FilterCropForceKeepAspectRatio1", "Force to keep Aspect Ratio", &F::PadKeepAspectRatio)
            .unavailableWhen([](const Subject& subject) {
                // Takes the Subject because the chosen video size belongs to the job and not to
                // the filter.
                const F& filter = subject;
                if (!filter.PadCustom || !filter.PadRescaleResolution)
                    return "Only a custom padding that is re-scaled takes this.";
                return hasChosenSize(subject.job) ? "The size chosen on the video page is kept." : "";
            }),
        check("Convert_FilterCropRescale1", "Re-scale resolution after cropping", &F::PadRescaleResolution)
            .unavailableWhen([](const Subject& subject) {
                const F& filter = subject;
                if (!filter.PadCustom)
                    return "Only custom padding takes this.";
                // This rule and the one above work as a pair. Without a chosen size, custom
                // padding with re-scaling frees the ratio box; ticking that box then blocks
                // re-scaling until the ratio is unticked. With a chosen size the ratio box is
                // blocked and re-scaling stays free.
                return filter.PadKeepAspectRatio && !hasChosenSize(subject.job)
                           ? "A kept aspect ratio keeps the padded size."
                           : "";
            }),
        separator(),
        modeBox("Convert_FilterCustomPadding", "Use Custom Padding", &F::PadCustom, padModes),
        cross(unavailableWhen(margin("Convert_FilterPadTop", &F::PadTop), unlessCustomPadding),
              unavailableWhen(margin("Convert_FilterPadLeft", &F::PadLeft), unlessCustomPadding),
              diagram("PadDiagram", FrameDiagram::Edges::MoveOut, &F::PadCustom),
              unavailableWhen(margin("Convert_FilterPadRight", &F::PadRight), unlessCustomPadding),
              unavailableWhen(margin("Convert_FilterPadBottom", &F::PadBottom), unlessCustomPadding)),
    };
}

Page scalePage()
{
    const QStringList matrices{"Auto", "BT709", "FCC", "BT601", "SMPTE240m"};
    const QStringList ranges{
        "Auto", "Full (0-255 in case of 8-bit luma)", "MPEG (16-235 in case of 8-bit luma)", "JPEG", "TV", "PC"};
    // The empty row is added at the end so that the rows before it keep the positions they have in
    // the output menu.
    const QStringList inputRanges = ranges + QStringList{""}; // A preset may hold the empty row.
    return {
        presetMenu("Convert_FilterScalePreset", "Presets :", scalePresets())
            .storedBy(applyScalePreset)
            .rowUnavailableWhen([](const Subject& subject, int row) {
                // A muxer of television holds its few pictures alone.
                const PictureFit fit = picturesFitting(subject.job, subject.ffmpeg);
                // Row 0 has no size in its text, so the line below lets it through without asking
                // whether the size fits.
                const QSize size = sizeOf(scalePresets().value(row));
                return row == 0 || fit.takes(size) ? QString() : fit.reason + '.';
            }),
        sideBySide({
                       pixels("Convert_FilterScaleWidth", &F::ScaleWidth),
                       label("X"),
                       pixels("Convert_FilterScaleHeight", &F::ScaleHeight),
                   })
            .indented(),
        check("Convert_FilterScaleKeepAspectRatio", "Keep Aspect Ratio", &F::ScaleKeepAspectRatio)
            .indented()
            .then(followKeepAspectRatio),
        menu("Convert_FilterScaleInterlacingMode", "Interlacing Mode :", &F::ScaleInterlacingMode,
             {"Do not apply interlaced scaling", "Force interlaced aware scaling", "Select interlaced aware scaling"})
            .leastWidth(25),
        menu("Convert_FilterScaleInColorMatrix", "In YCbCr color space type :", &F::ScaleInColorMatrix, matrices),
        menu("Convert_FilterScaleOutColorMatrix", "Out YCbCr color space type :", &F::ScaleOutColorMatrix, matrices),
        menu("Convert_FilterScaleInRange", "Input YCbCr sample range :", &F::ScaleInRange, inputRanges)
            .rowUnavailableWhen([last = inputRanges.size() - 1](const Subject&, int row) {
                // There are six ranges at rows 0 to 5, so the empty one is row 6. Its number is
                // captured by value because the list is local to scalePage and is gone when the
                // rule runs.
                return row == last ? "An older preset's way of saying Auto." : "";
            }),
        menu("Convert_FilterScaleOutRange", "Output YCbCr sample range :", &F::ScaleOutRange, ranges),
        menu("Convert_FilterScaleforceOriginalAspectRatio", "Decreasing/Increasing output video :",
             &F::ScaleforceOriginalAspectRatio, {"Disable", "Decrease", "Increase"}),
    };
}

Page rotatePage()
{
    // Flips, quarter turns and the free angle are three separate settings, and none of them blocks
    // another here.
    return {
        check("Convert_FilterRotateFlipHorizontal", "Flip Horizontal", &F::RotateFlipHorizontal),
        check("Convert_FilterRotateFlipVertical", "Flip Vertical", &F::RotateFlipVertical),
        menu("Convert_FilterRotateTurn", "Turn :", &F::RotateTurn,
             {"Do not apply", "Turn by 90 degrees clockwise", "Turn by 90 degrees counterclockwise"}),
        combo("Convert_FilterRotateAngle", "Rotate Angle :", &F::RotateAngle, {"0", "45", "90", "180", "270"}).width(6),
        check("Convert_FilterRotateBilinearInterpolation", "Enable bilinear interpolation",
              &F::RotateBilinearInterpolation)
            .unavailableWhen([](const F& filter) {
                // Looks at the angle alone, so at angle 0 the box is blocked even with a quarter
                // turn chosen. A quarter turn moves whole pixels and has nothing to interpolate.
                return filter.RotateAngle > 0 ? "" : "Only a rotation by an angle is interpolated.";
            }),
    };
}

} // namespace tovicut
