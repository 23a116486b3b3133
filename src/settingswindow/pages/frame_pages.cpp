/*
 * Describes two settings pages, frames with colour and GOP with timestamps, as lists of rows that
 * tie a control name and a caption to a member of AdvancedObject. Chained calls add ranges, help
 * texts and rules to a row, so adding an option mostly means adding a row here. Little code runs
 * after the pages are built: one rule that marks colour spaces as unavailable for the ffmpeg in
 * use, and one step that rewrites the initial timecode when its type changes. Menu rows are known
 * by their position from 0, which makes the order of the texts in a menu part of its meaning.
 */
#include "base/translations.h"
#include "model/stored_text.h"
#include "model/timecode.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/advanced_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using namespace Translations;
using A = AdvancedObject;

// The maximum of 16 named in this text is also the upper bound that bFrameRows passes to
// numberRows, so the two have to change together.
constexpr char bFramesHelp[] =
    "FFmpeg command: -bf\n\n"
    "B-frames are a core element of H.264 and are more efficient in H.264 than any previous standard. Some specific "
    "targets, such as HD-DVD and Blu-Ray, have limitations on the number of consecutive B-frames. Most, however, do "
    "not; as a result, there is rarely any negative effect to setting this to the maximum (16). Note that Baseline "
    "Profile, such as that used by iPods, does not support B-frames";

// "Very fast", "Fast" and "Slow" explain the rows of the VideoStrategy menu by their captions. A
// renamed row there needs the same new name here.
constexpr char strategyHelp[] =
    "FFmpeg command: -b_strategy\n\n"
    "x264 adaptively decides through a low-resolution lookahead the best number of B-frames to use. It is possible to "
    "disable this adaptivity; this is not recommended. Recommended default: 1\n\n"
    "Very fast: but not recommended. Does not work with pre-scenecut (scenecut must be off to force off b-adapt)\n\n"
    "Fast: A good balance between speed and quality.\n\n"
    "Slow: A much slower but more accurate B-frame decision mode that correctly detects fades and generally gives "
    "considerably better quality. Its speed gets considerably slower at high bframes values, so its recommended to "
    "keep bframes relatively low (perhaps around 3) when using this option. It also may slow down the first pass of "
    "x264 when in threaded mode.";

constexpr char referencesHelp[] =
    "FFmpeg command: -refs\n\n"
    "One of H.264's most useful features is the ability to reference frames other than the one immediately prior to "
    "the current frame. This parameter lets one specify how many references can be used, through a maximum of 16. "
    "Increasing the number of refs increases the DPB (Decoded Picture Buffer) requirement, which means hardware "
    "playback devices will often have strict limits to the number of refs they can handle. In live-action sources, "
    "more reference have limited use beyond 4-8, but in cartoon sources up to the maximum value of 16 is often useful. "
    "More reference frames require more processing power because every frame is searched by the motion search (except "
    "when an early skip decision is made). The slowdown is especially apparent with slower motion estimation methods.";

// The recommended lengths are both about 0.6 seconds of video: 15 frames at 25 fps for PAL, and 18
// frames at 30 fps for NTSC.
constexpr char gopSizeHelp[] =
    "FFmpeg command: -g\n\n"
    "Keyframe interval, also known as GOP length. This determines the maximum distance between I-frames. Very high GOP "
    "lengths will result in slightly more efficient compression, but will make seeking in the video somewhat more "
    "difficult. Higher GOP values can also result in stuttering with some players. When encoding for Blu-ray, "
    "broadcast, live streaming or certain other specialist scenarios you may require a significantly smaller GOP "
    "length (often ~1x fps).\n\n"
    "Recommended :15 (PAL)/18 (NTSC)";

// The limit at the end is a whole-number division. For the recommended GOP lengths, 15 gives
// 15/2+1 = 8 and 18 gives 18/2+1 = 10.
constexpr char leastGopHelp[] =
    "FFmpeg command: -keyint_min        Sets the minimum length between IDR-frames.      Very small keyint ranges can "
    "cause incorrect IDR-frame placement (for example, a strobing scene). This option limits the minimum length in "
    "frames after each IDR-frame before another can be placed. The maximum allowed value for min-keyint is --Gop "
    "size/2+1";

// The 250 is text for the user. What the field takes is decided by typed::lookAhead, so a new
// limit has to be made in both places.
constexpr char lookAheadHelp[] =
    "FFmpeg command: -rc_lookahead\n\n"
    "Sets the number of frames to use for mb-tree ratecontrol and vbv-lookahead. The maximum allowed value is 250. For "
    "the mb-tree portion of this, increasing the frame count generates better results but is also slower.";

// The rows of the B-frame menu by position: 0 to 2 are the default, automatic and no B-frames, and
// from row 3 on the position less two is the number of frames. Row 3 is "1 Frame" and row 4 is "2
// Frames". A row inserted among the first three would shift every count after it.
QStringList bFrameRows()
{
    QStringList rows{Option_Default, "Auto Depending on the Encoder", "No B-Frames", "1 Frame"};
    // The loop starts at 2 because its caption is plural; the single frame has its own row above.
    for (const QString& count : numberRows(2, 16))
        rows << count + " Frames";
    return rows;
}

// Puts the default start for the chosen timecode type in place of whatever start was entered.
// Drop-frame and non-drop-frame timecodes number their frames differently, so a start made for one
// type is not carried over to the other. The type is read from the options themselves, which means
// this has to run after the menu has stored the new choice.
void resetTimecodeStart(A& options)
{
    options.EncodeOption_TimeCodeStart = defaultTimecodeStart(options.EncodeOption_TimecodeType);
}

} // namespace

Page framesAndColourPage()
{
    // The rows up to the separator steer the encoder's frame decisions, and those after it concern
    // the colour description of the video. A slider with divisor(100) works in hundredths, so that
    // position 140 stands for 1.40. The scene change slider takes its limits from
    // typed::sceneChange and treats 0 as switched off.
    return {
        menu("VideoBFrames", OptionBframes, &A::EncodeOption_BFrames, bFrameRows()).help(bFramesHelp),
        slider("VideoPIQFactor", OptionQPFactor, &A::EncodeOption_PIQFactor)
            .divisor(100)
            .help("FFmpeg command: -i_qfactor             Qscale difference between I-frames and P-frames."),
        slider("VideoPIQOffset", OptionQPOffset, &A::EncodeOption_PIQOffset)
            .divisor(100)
            .help("FFmpeg command: -i_qoffset        Qscale difference between I-frames and P-frames"),
        menu("VideoStrategy", OptionStrategy, &A::EncodeOption_Strategy, {Option_Disabled, "Very fast", "Fast", "Slow"})
            .help(strategyHelp),
        menu("VideoRefs", OptionReferenceFrames, &A::EncodeOption_Refs,
             QStringList{Option_Default, Option_None} + numberRows(1, 15))
            .help(referencesHelp),
        slider("VideoSCThresholdSlider", OptionSceneChange, &A::EncodeOption_SCThreshold)
            .range(typed::sceneChange)
            .offAt(0)
            .help("FFmpeg command: -sc_threshold      Adjusts the sensitivity of x264's scenecut detection."),
        slider("VideoPsyStrength", Option_PsychoStrength, &A::EncodeOption_PsyStrength)
            .divisor(100)
            .help("FFmpeg command: -psy_rd"),
        menu("VideoMBD", OptionDecAlgo, &A::EncodeOption_MBD,
             {Option_VideoMBD_Simple, Option_VideoMBD_Few, Option_VideoMBD_Rate})
            .help("FFmpeg command: -mbd"),
        separator(),
        menu("VideoColorPrimaries", "Color Primaries :", &A::EncodeOption_ColorPrimaries,
             {Option_Default, "BT.709", "BT.470 M", "BT.470 BG", "SMPTE 170 M", "SMPTE 240 M", "Film", "BT.2020"}),
        menu("VideoColorTransfert", "Color Transfert Characteristic :", &A::EncodeOption_ColorTransfert,
             {Option_Default, "BT.709", "BT.1361", "BT.2020 - 10 bit", "BT.2020 - 12 bit", "Gamma 2.2", "Gamma 2.8",
              "SMPTE 170 M", "SMPTE 240 M", "Linear"}),
        menu("VideoColorSpace", "Colorspace :", &A::EncodeOption_ColorSpace,
             {Option_Default, "RGB", "BT.709", "BT.470 BG", "BT.2020 NCL", "BT.2020 CL", "SMPTE 170 M", "SMPTE 240 M",
              "YCOCG", "FourCC"})
            // From version 7 on ffmpeg converts the picture to the matrix, and has no conversion to these two.
            .rowUnavailableWhen([](const Subject& subject, int row) {
                // Rows count from 0 with Option_Default as row 0, so 5 is "BT.2020 CL" and 8 is
                // "YCOCG". Inserting, removing or sorting rows in the list above moves these
                // numbers, and the rule would then block the wrong matrices.
                const bool isMissing = (row == 5 || row == 8) && subject.ffmpeg.majorVersion >= 7;
                // The text is the reason for a blocked row, and an empty text means that the row
                // can be chosen. With major version 6 row 5 gives "", with 7 it gives the reason;
                // row 4, "BT.2020 NCL", gives "" under both.
                return isMissing ? "FFmpeg 7 and later cannot convert a picture to this matrix." : "";
            }),
        menu("VideoColorRange", "Color Range :", &A::EncodeOption_ColorRange,
             {Option_Default, "MPEG (219*2^(n-8))", "JPEG (2^n-1)"}),
    };
}

Page gopAndTimestampsPage()
{
    // No row of this page declares a rule that makes it depend on another, so the automatic GOP
    // box and the GOP length are set independently and kept in separate members. The one link is
    // from the timecode type to the initial timecode: changing the type runs resetTimecodeStart,
    // so a start of one's own has to be entered after the type is chosen. GOP length and
    // look-ahead are text fields because they show Stored::Auto as well as a number.
    return {
        check("Convert_AdvancedClosedGOP", OptionClosedGOP, &A::EncodeOption_ClosedGOP)
            .help("FFmpeg command: -cgop\n\nClosed GOP required for multi-angle DVDs"),
        check("Convert_AdvancedEnforceGOP", OptionEnforceGOP, &A::EncodeOption_EnforceGOP)
            .help("FFmpeg command: -sgop"),
        check("Convert_AdvancedGOPAutoSet", OptionAutoSetGOPLength, &A::EncodeOption_GOPAutoSet)
            .help("Calculates best GOP size and length.\nNot recommended when encoding for Blu-ray"),
        textField("VideoGOPSize", OptionGOP, &A::EncodeOption_GOPSize)
            .reads(typed::gopLength)
            .placeholderOnLeave(Stored::Auto)
            .help(gopSizeHelp),
        slider("VideoKeyintMin", OptionGOPMinSize, &A::EncodeOption_KeyintMin)
            .range(typed::leastGopLength)
            .help(leastGopHelp),
        textField("VideoRCLookAhead", Option_FramesLookAhead, &A::EncodeOption_RCLookAhead)
            .reads(typed::lookAhead)
            .placeholderOnLeave(Stored::Auto)
            .help(lookAheadHelp),
        separator(),
        check("Convert_AdvancedAvoidnegativetimestamps", "Avoid Negative Timestamps",
              &A::EncodeOption_Avoidnegativetimestamps)
            .help("FFmpeg command: -avoid_negative_ts"),
        check("Convert_AdvancedCopynonkeyframes", OptionCopyNonKeyFrames, &A::EncodeOption_Copynonkeyframes)
            .help("FFmpeg command: -copyinkf"),
        check("Convert_AdvancedCopyTimestamp", OptionCopyTimeStamps, &A::EncodeOption_CopyTimestamp)
            .help("FFmpeg command: -copyts\n\nCopy timestamps from input to output."),
        check("Convert_AdvancedWriteTimeCode", "Write Timecode", &A::EncodeOption_WriteTimeCode),
        check("Convert_AdvancedWriteGOPTimeCode", "MPEG GOP Timecode (MPEG1 and MPEG2)",
              &A::EncodeOption_WriteGOPTimeCode),
        menu("VideoTimecodeType", "Timecode Type :", &A::EncodeOption_TimecodeType,
             {"25fps non drop frame", "30fps drop frame"})
            .then(resetTimecodeStart),
        textField("VideoTimeCodeStart", "Initial TimeCode value :", &A::EncodeOption_TimeCodeStart)
            .reads(TypedKind::Timecode),
        menu("VideoCopyTimeBase", "Set timebase when stream copying :", &A::EncodeOption_CopyTimeBase,
             {"Auto", "Use the decoder timebase", "Use the demuxer timebase"}),
    };
}

} // namespace tovicut
