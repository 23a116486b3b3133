/*
 * Builds the video page, from codec and size to rate control and sync. Much of the code answers
 * why a row cannot be used: such a function returns the reason, or an empty text when the row is
 * free. Some reasons follow from the codec's name or the constant rate factor, others from asking
 * the command line builder for a whole plan, which costs more. Where several reasons could apply,
 * the first one tested is the one shown, so the order of the tests matters.
 */
#include "base/numbers.h"
#include "base/text.h"
#include "base/translations.h"
#include "base/typed_values.h"
#include "catalog/choices.h"
#include "catalog/menus.h"
#include "commandline/filters/geometry_filters.h"
#include "commandline/state/build_state.h"
#include "commandline/state/stored_line.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/rate_control.h"
#include "commandline/streams/video_options.h"
#include "controls/messages.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/long_menus.h"
#include "settingswindow/pages/main_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using V = VideoObject;

constexpr int sizeField = 5;

bool isEncoded(const V& video)
{
    // A copied stream is not encoded, so the rows that only an encoder can honour are switched off
    // by this.
    return !sameText(video.codec, Stored::PassThru);
}

bool hasOwnSize(const V& video)
{
    // A copy has no size of its own, whatever the resolution still holds.
    return isEncoded(video) && !isAnyOf(video.resolution, {"", Stored::Original});
}

/// Several passes and a constant rate factor cannot meet, so turning the slider on under them asks as the pass count
/// does.
void chooseConstantQuality(const Editor& editor, double level)
{
    const std::optional<Subject> subject = editor.subject();
    if (!subject)
        return;
    // Has to be read before the edit. Moving the slider from one level to another finds it already
    // on and does not ask again.
    const bool wasOff = !usesConstantQuality(subject->job);
    editor.edit([level](V& video) { video.CRF = truncatedInt(level); });

    // Asked for again, because the edit has changed the job.
    const batchObject& job = editor.subject()->job;
    // The record counts passes from 0, so a stored 1 means 2 passes.
    const int passes = job.EncodeGeneralObject.EncodeOption_XPassEncoding + 1;
    // Goes on to ask only when the slider has just gone from off to on, the job does use the
    // level, and two or more passes can be reached. With a stored pass value of 0, passes is 1 and
    // nothing is asked.
    if (!wasOff || !usesConstantQuality(job) || passes < 2 || !passesUnreachedBecause(job).isEmpty())
        return;
    const QString keepPasses = QString("Disable CRF and use %1 pass encoding").arg(passes);
    const QString keepQuality = "Use CRF and 1 pass encoding";
    // The answer comes back as text and is compared with the same string that was offered. The
    // lambda holds its own copies of the editor and that string, so it does not depend on this
    // call's locals.
    ask(editor.page(), {{passesRefuseConstantQuality(passes)}, {keepPasses, keepQuality}, keepPasses},
        [editor, keepQuality](const QString& answer) {
            editor.edit([&](JobSettings& settings) {
                // Any other answer counts as keeping the passes and puts the slider back to -1,
                // its off position. The whole settings are edited here, since the pass count lies
                // outside the video record.
                if (answer == keepQuality)
                    settings.EncodeGeneralObject.EncodeOption_XPassEncoding = 0;
                else if (settings.EncodeVideoStreamsObjects)
                    settings.EncodeVideoStreamsObjects->CRF = -1;
            });
        });
}

/// GXF writes the rate of the size that it writes, which "Original" and a typed size leave to the source and the
/// filters. The greyed menu shows what the line holds, not the rate that the job stores.
QString shownFrameRate(const Subject& subject)
{
    // A Subject converts to the record that the page edits, which is also how it can be handed to
    // functions that take a V.
    const V& video = subject;
    if (!rateFollowsSize(subject.job))
        return video.fps;
    // Goes through the overload that keeps its plan for the showing.
    const RunPlan plan = askedPlan(subject);
    // The frame that the line writes, which the filters may scale to rather than "-s".
    if (const QSize written = plan.frame
                                  ? plan.frame->size
                                  : sizeOf(valueOfOption(argumentsOf(plan.encode_FFmpegCommandLine, plan), "-s"));
        written.isValid())
        return frameRateOfLines(written.height());
    // A size that GXF does not hold is refused, and the rate is that of its lines once it is mended.
    const int lines = typedSide(video.resolutionY).value_or(0);
    // A height that cannot be read counts as 0, and the stored rate is then shown. A typed 576 is
    // looked up as 576 lines.
    return lines > 0 ? frameRateOfLines(lines) : video.fps;
}

/// ProRes and DV have the rate of their profile or standard. DNxHD has the rate of the profile that its bitrate
/// chooses.
QString unlessRateIsFree(const V& video)
{
    if (containsAnyOf(video.codec, {"PRORES", "DVVIDEO"}))
        return "ProRes and DV take the rate of their profile or standard.";
    return containsText(video.codec, "DNxHD") ? "DNxHD takes the rate of the profile that its Bitrate chooses." : "";
}

QString unlessBitrateIsUsed(const Subject& subject)
{
    return usesConstantQuality(subject.job)
               ? "The Constant Rate Factor sets the quality, and the bitrate follows: turn it off to choose a bitrate."
               : "";
}

/// The rows of DNxHD's bitrate menu are its profiles, which no estimate and no source's rate would meet.
QString unlessRateIsEstimated(const Subject& subject)
{
    const V& video = subject;
    // Comes before unlessRateIsFree(), which would refuse DNxHD too, but with a reason that does
    // not send the user to the Bitrate menu.
    if (containsText(video.codec, "DNxHD"))
        return "Each bitrate of DNxHD is one of its profiles: choose one in the Bitrate menu.";
    if (const QString reason = unlessRateIsFree(video); !reason.isEmpty())
        return reason;
    return unlessBitrateIsUsed(subject);
}

/// DNxHD's rows are the bitrates of its profiles for this size and frame rate.
QString unlessRateIsChosen(const Subject& subject)
{
    const V& video = subject;
    // Must come first: unlessRateIsFree() gives a reason for DNxHD, which would grey the very menu
    // that picks its profile.
    if (containsText(video.codec, "DNxHD"))
        return "";
    if (const QString reason = unlessRateIsFree(video); !reason.isEmpty())
        return reason;
    if (const QString reason = unlessBitrateIsUsed(subject); !reason.isEmpty())
        return reason;
    // Row 0 of the preset menu is Manual; any other row picks the bitrate itself.
    return video.bitratePreset == 0 ? "" : "The Bitrate Preset chooses the bitrate: choose Manual to type one.";
}

QString unlessBitrateIsKept(const Subject& subject)
{
    if (usesConstantQuality(subject.job))
        return "Constant quality keeps no bitrate.";
    return unlessRateIsFree(subject);
}

QString unlessRateHasLimits(const Subject& subject)
{
    if (const QString reason = unlessRateIsFree(subject); !reason.isEmpty())
        return reason;
    const V& video = subject;
    // The tick for a constant bitrate may stay set under constant quality, where it does not
    // count, so limits can still be typed then.
    return video.CBRMode && !usesConstantQuality(subject.job) ? "A constant bitrate is its own limit." : "";
}

/// The box makes the page's size a screen that the picture fits in whole and never grows beyond, with bars where the
/// shapes differ. Whether that changes the line follows from the source and every filter, so the builder answers it.
QString unlessScalingUp(const Subject& subject)
{
    const V& video = subject;
    // Answers without a build when there is no size to compare.
    if (!hasOwnSize(video))
        return "Only a size of its own can scale the picture up.";
    // A refused job writes no line to compare.
    const auto linesWith = [&](bool box) -> std::optional<QString> {
        batchObject job = subject.job;
        job.EncodeVideoStreamsObjects->DoNotScaleUpResolution = box;
        // Uses the overload that keeps nothing, so the plan kept for the showing stays that of the
        // job itself. The price is up to two whole builds each time this reason is asked for.
        const RunPlan plan = askedPlan(subject, job);
        return plan.refusal ? std::nullopt : std::optional(plan.lines().join('\n'));
    };
    // A refused first plan ends the test before the second build. A refusal on either side gives
    // no reason, so the box stays usable.
    if (const auto framed = linesWith(true); framed && framed == linesWith(false))
        return "The picture fits this size as it is, so the box changes nothing.";
    return "";
}

QString unlessSizeIsUsed(const Subject& subject)
{
    return askedPlan(subject).chosenSizeUnused;
}

void chooseCodec(const Subject& subject, const QString& codec)
{
    chooseVideoCodec(subject.job, codec, subject.index);
}

} // namespace

Page videoPage()
{
    using namespace Translations;
    // Rows with enabledWhen(isEncoded) are off for a copied stream, while the aspect ratio has no
    // such test. The slider treats -1 as off, the value that chooseConstantQuality() writes when
    // the passes are kept. Buffer size and maximum rate share one test, so they are greyed
    // together.
    return {
        textMenu("Convert_VideoCodec", "Codec", &V::codec, catalogRows(&Menus::videoCodecs))
            .storedBy(chooseCodec)
            .rowUnavailableWhen([](const Subject& subject, int row) {
                // A copy keeps the source's codec, which the container may not hold.
                if (!sameText(menusFor(subject.job).videoCodecs.value(row), Stored::PassThru))
                    return QString();
                // Only the copy row gets this far. No refusal means that the row can be chosen.
                const auto refusal = unheldPictureCopyOf(subject.job, subject.ffmpeg);
                return refusal ? refusal->text : QString();
            }),
        sideBySide({
            textMenu("VideoResolution", "Resolution", &V::resolution, catalogRows(&Menus::sizes))
                .width(17)
                .storedBy(chooseSize)
                .enabledWhen(isEncoded)
                .unavailableWhen(unlessSizeIsUsed)
                .rowUnavailableWhen([](const Subject& subject, int row) {
                    // The row is looked up in the same catalog list that filled the menu, so
                    // number and text agree.
                    return sizeRowUnfit(subject.job, menusFor(subject.job).sizes.value(row), subject.ffmpeg);
                }),
            textField("VideoResolutionX", {}, &V::resolutionX)
                .reads(typed::side)
                .width(sizeField)
                .storedBy(enterWidth)
                .enabledWhen(hasOwnSize)
                .unavailableWhen(unlessSizeIsUsed),
            label("X").enabledWhen(hasOwnSize),
            textField("VideoResolutionY", {}, &V::resolutionY)
                .reads(typed::side)
                .width(sizeField)
                .storedBy(enterHeight)
                .enabledWhen(hasOwnSize)
                .unavailableWhen(unlessSizeIsUsed),
        }),
        textMenu("VideoFPS", "FPS", &V::fps, catalogRows(&Menus::frameRates))
            .shownAs(shownFrameRate)
            .storedBy(chooseFrameRate)
            .enabledWhen(isEncoded)
            .unavailableWhen([](const Subject& subject) {
                // These are row numbers of the Video Sync menu below: 0 is disabled, 1 Each Frame,
                // 2 Duplicated Frames and 3 Passed Frames. Moving a row there means changing them
                // here.
                constexpr int eachFrame = 1;
                constexpr int passedFrames = 3;
                const V& video = subject;
                if (video.VSync == eachFrame || video.VSync == passedFrames)
                    return "This Video Sync keeps the source's timing, and takes no frame rate.";
                // Tested after the sync, so a job with both shows the sync's reason.
                return rateFollowsSize(subject.job)
                           ? "GXF takes its frame rate from the size: 25 fps for PAL's, 29.97 for NTSC's."
                           : "";
            }),
        menu("Convert_ASpectratio", "Aspect Ratio", &V::aspectratio, aspectRatioRows()),
        textMenu("Convert_VideoPixFormat", "Pixel Format", &V::PixelFormat, pixelFormatRows())
            .storedBy(choosePixelFormat)
            .enabledWhen(isEncoded)
            .rowUnavailableWhen([](const Subject& subject, int row) {
                // For a number outside the list, value(row) gives an empty string instead of
                // failing.
                return pixelFormatRowUnfit(subject.job, pixelFormatRows().value(row), subject.ffmpeg);
            }),
        separator(),
        slider("VideoCRF", "Constant Rate Factor", &V::CRF)
            .range(typed::constantRateFactor)
            .offAt(-1)
            .handledBy(chooseConstantQuality)
            .enabledWhen(isEncoded)
            .unavailableWhen([](const batchObject& job) {
                return hasConstantRateFactor(job)
                           ? ""
                           : "This program writes a constant rate factor for H264 and H265 alone.";
            })
            .help("FFmpeg command: -crf    Constant quality mode (also known as constant ratefactor). Bitrate "
                  "corresponds approximately to that of constant quantizer, but gives better quality overall at little "
                  "speed cost. Lower values gives better quality."),
        menu("VideoBitRatePreset", "Bitrate Preset", &V::bitratePreset,
             {OptionQt_Manual, OptionQt_Sameassource, OptionQt_VeryLowQ, OptionQt_LowQ, OptionQt_MediumQ,
              OptionQt_HighQ, OptionQt_VeryHighQ, OptionQt_XtreemHighQ})
            .storedBy(chooseBitrateMode)
            .enabledWhen(isEncoded)
            .unavailableWhen(unlessRateIsEstimated),
        combo("VideoBitrateManual", "Bitrate", &V::bitrateManual, catalogRows(&Menus::videoBitrates))
            .reads(typed::kilobits)
            .enabledWhen(isEncoded)
            .unavailableWhen(unlessRateIsChosen),
        textField("VideoBufsize", "Buffer Size", &V::bufsize)
            .reads(typed::rateLimit)
            .placeholder(Stored::Auto)
            .enabledWhen(isEncoded)
            .unavailableWhen(unlessRateHasLimits),
        textField("VideoMaxrate", "Maximum Rate", &V::Maxrate)
            .reads(typed::rateLimit)
            .placeholder(Stored::Auto)
            .enabledWhen(isEncoded)
            .unavailableWhen(unlessRateHasLimits),
        separator(),
        menu("VideoVSync", "Video Sync", &V::VSync,
             {Option_Disable, "Each Frame", "Duplicated Frames", "Passed Frames"})
            .enabledWhen(isEncoded)
            .help("- Default : Chooses between 1 and 2 depending on muxer capabilities.\n\n"
                  "- Each Frame : Every frame is passed with its timestamp from the demuxer to the muxer.\n\n"
                  "- Duplicated Frames : Frames are duplicated and dropped to reach exactly the requested constant "
                  "frame rate.\n\n"
                  "- Passed Frames : Frames are passed with their timestamp, or dropped so that no two frames share a "
                  "timestamp."),
        check("Convert_VideoForceCBR", "Force Constant Bitrate mode.", &V::CBRMode)
            .indented()
            .enabledWhen(isEncoded)
            .unavailableWhen(unlessBitrateIsKept),
        check("Convert_VideoForceFrameRate", "Force the Selected Framerate.", &V::ForceFrameRate)
            .indented()
            .enabledWhen(isEncoded)
            .help("FFmpeg command: -force_fps\n\n"
                  "Force the selected framerate, disable the best supported framerate selection."),
        check("Convert_VideoDoNotScale", "Do not scale up resolution.", &V::DoNotScaleUpResolution)
            .indented()
            .enabledWhen(isEncoded)
            .unavailableWhen(unlessScalingUp),
    };
}

} // namespace tovicut
