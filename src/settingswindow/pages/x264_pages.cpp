/*
 * Builds the two x264 pages of the settings window as plain data: lists of rows that bind a
 * control's name, caption and help text to a member of AdvancedObject. No widget is made here;
 * row_controls.cpp turns a row into a control, loads it from the subject when the page is shown
 * and commits edits back through the form. A menu over a text field commits the picked row's
 * untranslated text, and one over another field commits its position, so the order of a list is
 * part of the stored format. The handlers keep references to the rows, so a returned Page must
 * outlive its form's controls.
 */
#include "base/translations.h"
#include "model/stored_text.h"
#include "settingswindow/pages/advanced_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using namespace Translations;
using A = AdvancedObject;

// Adjacent literals are joined without a separator, so each broken line needs its own trailing
// space or two words run together. The blank line after the command sets the option's name apart
// from the prose.
constexpr char profileHelp[] = "FFmpeg command: -profile\n\n"
                               "Limit the profile of the output stream. If you specify a profile, it overrides all "
                               "other settings, so if you use it, you will be guaranteed a compatible stream.";

// The preset is the base that tune and the single options then refine, so a value set elsewhere on
// these pages can override part of it. Its rows come from encoderPresetRows(), which the x265 page
// uses too: a change to that list moves the positions in both menus.
constexpr char presetHelp[] =
    "FFmpeg command: -preset\n\n"
    "Change options to trade off compression efficiency against encoding speed. If you specify a preset, the changes "
    "it makes will be applied before all other parameters are applied.";

// The tunings differ between the encoders, and so do their positions: PSNR is row 4 in the x264
// menu but row 1 in the x265 one. A position stored for one encoder must not be read with the
// other's list.
constexpr char tuneHelp[] = "FFmpeg command: -tune\n\n"
                            "Tune options to further optimise them for your input content. If you specify a tuning, "
                            "the changes will be applied after -preset but before all other parameters.";

// The level menu is a textMenu, so with a text field the row "4.1" is committed as that text and
// not as position 12. A level can then be inserted in the list without changing what existing
// records mean, while rewording a row would part it from the values already stored.
constexpr char levelHelp[] =
    "FFmpeg command: -level\n\n"
    "Sets the level flag in the output bitstream (as defined by Annex A of the H.264 standard).\n\n"
    "Level 4.1 is often considered the highest level you can rely on desktop consumer hardware to support.\n\n"
    "Blu-ray Discs only support level 4.1";

// The menu's rows stand at 0, 1 and 2, which are also x264's own numbers for no, simple and smart
// weighting. A new row belongs at the end, or the later modes shift.
constexpr char weightedPHelp[] = "FFmpeg command: -wpredp\n\n"
                                 "Enables use of explicit weighted prediction to improve compression in P-frames. Also "
                                 "improves quality in fades. Higher modes are slower.\n\n"
                                 "Simple: fade analysis, but no reference duplication.\n\n"
                                 "Smart: fade analysis and reference duplication.";

// The rows of this menu join partition names with "+", and over a text field the whole joined text
// is the value. The order of the names therefore matters: "partp8x8+partp4x4" names the same
// partitions as "partp4x4+partp8x8" but is another text, so tidying a row would keep older records
// from matching it.
constexpr char partitionsHelp[] =
    "FFmpeg command: -partitions\n\n"
    "One of H.264's most useful features is the ability to choose among many combinations of inter and intra "
    "partitions. P-macroblocks can be subdivided into 16x8, 8x16, 8x8, 4x8, 8x4, and 4x4 partitions. B-macroblocks can "
    "be divided into 16x8, 8x16, and 8x8 partitions. I-macroblocks can be divided into 4x4 or 8x8 partitions. "
    "Analyzing more partition options improves quality at the cost of speed. The default is to analyze all partitions "
    "except p4x4 (p8x8, i8x8, i4x4, b8x8), since p4x4 is not particularly useful except at high bitrates and lower "
    "resolutions. Note that i8x8 requires 8x8dct, and is therefore a High Profile-only partition. p8x8 is the most "
    "costly, speed-wise, of the partitions, but also gives the most benefit. Generally, whenever possible, all "
    "partition types except p4x4 should be used.";

// The mode decides whether the strength slider below it matters: at mode 0 x264 does no adaptive
// quantization, whatever the strength.
constexpr char aqModeHelp[] = "FFmpeg command: -aq_mode\n\n"
                              "Without AQ, x264 tends to underallocate bits to less detailed sections. AQ is used to "
                              "better distribute the available bits between all macroblocks in the video.\n\n"
                              "None: Do not use AQ\n\n"
                              "Allow: AQ to redistribute bits across the whole video and within frames.\n\n"
                              "Auto variance: AQ which attempts to adapt strength per frame.";

// The slider moves in whole steps, so its row has a divisor of 100. For a double field wireSlider
// multiplies by it to show and divides to store: 0.85 is shown at position 85, and position 40 is
// stored as 0.4. For an int field the scale is 1 and the position is stored as it is.
constexpr char aqStrengthHelp[] =
    "FFmpeg command: -aq_strength         Adjusts the strength of adaptive quantization. Higher values take more bits "
    "away from complex areas and edges and move them towards simpler, flatter areas to maintain fine detail.";

// Shared by the alpha and beta rows, so it does not start with a command as the other texts do.
// Each row puts its own in front, and that prefix has to be a QString, because two character
// arrays cannot be joined with +.
constexpr char deblockHelp[] =
    "One of H.264's main features is the in-loop deblocker, which avoids the problem of blocking artifacts disrupting "
    "motion estimation. This requires a small amount of decoding CPU, but considerably increases quality in nearly all "
    "cases. Its strength may be raised or lowered in order to avoid more artifacts or keep more detail, "
    "respectively.\n\n"
    "Deblock has two parameters: alpha (strength) and beta (threshold). Loop Filter must be enabled !";

// Belongs to a check on the flags page, whereas the P-frame counterpart is a menu on the main page
// because it has more than two modes.
constexpr char weightedBframesHelp[] = "FFmpeg command: -wpred\n\n"
                                       "This allows B-frames to use weighted prediction options other than the "
                                       "default. There is no real speed cost for this, so it should always be enabled.";

// The other half of the i8x8 remark in partitionsHelp. The partitions menu and this check are on
// different pages, so both texts state the dependency; keep them in step.
constexpr char highTransformHelp[] =
    "FFmpeg command: -dct8x8\n\n"
    "Gives a notable quality boost by allowing to choose between 8x8 and 4x4 frequency transform size. Required for "
    "i8x8 partitions. Speed cost for this option is near-zero both for encoding and decoding; the only reason to "
    "disable it is when one needs support on a device not compatible with High Profile.";

// Written for a check whose ticked state means that skipping is on: the cost it describes is that
// of clearing the box.
constexpr char fastPskipHelp[] =
    "FFmpeg command: -fastpskip\n\n"
    "By default FFMPEG will skip macroblocks in P-frames that don't appear to have changed enough between two frames "
    "to justify encoding the difference. This considerably speeds up encoding. However, for a slight quality boost, "
    "P-skip can be disabled. In this case, the full analysis will be done on all P-blocks, and the only skips in the "
    "output stream will be the blocks whose motion vectors happen to match that of the skip vector and motion vectors "
    "happen to match that of the skip vector and which have no residual. The speed cost of enabling no-fast-pskip is "
    "relatively high, especially with many reference frames. There is a similar B-skip internal to FFMPEG, which is "
    "why B-frames generally encode much faster than P-frames, but it cannot be disabled on the commandline.";

} // namespace

// Each call makes a fresh list that holds no job's values. The member pointers say where to read
// and write once a subject is shown, so one page serves whichever job is selected.
Page x264Page()
{
    return {
        menu("Videox264Profile", OptionForceProfile, &A::EncodeOption_264Profile,
             {"Disable", "Baseline", "Main", "High", "High10", "High422", "High444"})
            .help(profileHelp),
        menu("Videox264Preset", OptionForcePreset, &A::EncodeOption_264Preset, encoderPresetRows()).help(presetHelp),
        menu("Videox264Tune", OptionTuneoptions, &A::EncodeOption_264Tune,
             {"Disable", "Film", "Animation", "Grain", "PSNR", "SSIM", "Fast decode", "Zero Latency"})
            .help(tuneHelp),
        textMenu("Videox264Level", OptionLevel, &A::EncodeOption_264Level,
                 {Stored::Disable, "1.0", "1.1", "1.2", "1.3", "2.0", "2.1", "2.2", "3.0", "3.1", "3.2", "4.0", "4.1",
                  "4.2", "5.0", "5.1"})
            .help(levelHelp),
        menu("Videox264WeightedP", "Weighted prediction method (x264) :", &A::EncodeOption_264WeightedP,
             {Option_Disabled, "Simple", "Smart"})
            .help(weightedPHelp),
        textMenu("Videox264Partitions", OptionDataPartitioning, &A::EncodeOption_264Partitions,
                 {Stored::Default, "partp4x4", "partp8x8", "partp8x8+partp4x4", "partp4x4+partp8x8+partb8x8",
                  "parti4x4+partp8x8+partb8x8", "partb8x8+partp4x4+partp8x8+parti8x8",
                  "parti4x4+parti8x8+partp8x8+partb8x8", "parti8x8+partb8x8+partp4x4+partp8x8+parti4x4", "All", "None"})
            .help(partitionsHelp),
        menu("Videox264AQMode", OptionAQMode, &A::EncodeOption_264AQMode, {"None", "Variance", "Auto Variance"})
            .help(aqModeHelp),
        slider("Videox264AQStrengthSlider", OptionAQStrength, &A::EncodeOption_264AQStrength)
            .divisor(100)
            .help(aqStrengthHelp),
        menu("Videox264DeblockAlpha", Option_DeblockingAlpha, &A::EncodeOption_264DeblockAlpha, numberRows(-6, 6))
            .help(QString("FFmpeg command: -deblockalpha\n\n") + deblockHelp),
        menu("Videox264DeblockBeta", Option_DeblockingBeta, &A::EncodeOption_264DeblockBeta, numberRows(-6, 6))
            .help(QString("FFmpeg command: -deblockbeta\n\n") + deblockHelp),
        menu("Videox264PyramidBframes", OptionPyramidalBframes, &A::EncodeOption_264PyramidBframes,
             {"None", "Strictly hierarchical pyramid", "Non-strict"}),
        menu("Videox264Nalhrd", "Signal HRD information (x264) :", &A::EncodeOption_264Nalhrd, {"None", "VBR", "CBR"})
            .help(
                "FFmpeg command: -nal-hrd\n\nSignal HRD information (requires vbv-bufsize; cbr not allowed in .mp4)."),
    };
}

// These rows are all checks: wireToggle shows the field as a bool and commits the new state on a
// click, so setting the box while loading a job does not count as an edit.
Page x264FlagsPage()
{
    // The first string is the control's objectName and the last argument the member it edits. A
    // misspelt member fails to compile, but a changed name string does not, so keep the odd
    // spellings as they are.
    return {
        check("Convert_AdvancedMacroblockTree", OptionMacroblockTree, &A::EncodeOption_MacroblockTree),
        check("Videox264ForceBluray", OptionForceBlurayformat, &A::EncodeOption_264ForceBluray)
            .help("X264 command: -bluray-compat\n\nForces encoding to blu-ray format"),
        check("Videox264ForceInterlaced", "Force Interlaced Encoding (x264)", &A::EncodeOption_264ForceInterlaced),
        check("Videox264ForceNoInterlaced", OptionForceProgressiveEncoding, &A::EncodeOption_264ForceNoInterlaced),
        check("Videox264FastFirstPass", OptionUsefastsettings, &A::EncodeOption_264FastFirstPass),
        check("Videox264PsyVisOptimazation", OptionpsychoVisualOptimization, &A::EncodeOption_264PsyVisOptimazation)
            .help("FFmpeg command: -psy"),
        check("Videox264IntraRefresh", OptionIntraRefresh, &A::EncodeOption_264IntraRefresh),
        check("Videox264SSim", OptionSSIM, &A::EncodeOption_264SSim).help("FFmpeg command: -ssim"),
        check("Videox264WeightedBframes", OptionBiBframes, &A::EncodeOption_264WeightedBframes)
            .help(weightedBframesHelp),
        check("Videox264HighTransform", OptionHighProfile, &A::EncodeOption_264HighTransform).help(highTransformHelp),
        check("Videox264MixedRefs", OptionRefPerPartition, &A::EncodeOption_264MixedRefs),
        check("Videox264FastPskip", OptionFastPskip, &A::EncodeOption_264FastPskip).help(fastPskipHelp),
        check("Videox264AcessUnitDelimiters", OptionUnitDelimiters, &A::EncodeOption_264AcessUnitDelimiters)
            .help("FFmpeg command: -aud"),
    };
}

} // namespace tovicut
