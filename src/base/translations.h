/*
 * Holds texts of the user interface as constants that are translated when they are read, not when
 * they are built. Each constant keeps just a pointer to its English words; text(), or the
 * conversion to QString, passes them to Qt's translation lookup and returns a new QString. The
 * constants are inline and constexpr, so the sources that include them share one object for each,
 * and none depends on the order of static initialisation. Changing an English text here also
 * changes its lookup key, so a translation of the old wording no longer applies.
 */
#pragma once

#include <QString>

namespace tovicut {

/// A text that a localisation may replace. It is looked up anew each time it is read.
class UiText {
public:
    // Keeps the pointer without copying the characters, so they must outlive the object, as a
    // string literal does. Being explicit, it does not let an ordinary C string turn into a
    // localisable text unnoticed.
    constexpr explicit UiText(const char* english) : m_english(english) {}

    // Markers such as %1 come back unfilled. They have to be filled after the call, because the
    // lookup needs the English text with its marker still in place, and a translation has to carry
    // the marker too.
    [[nodiscard]] QString text() const;
    // Lets a constant stand where a QString is expected. The result is a snapshot: one kept in a
    // member or a static stays in the old language after the translators change, until the
    // constant is read again.
    operator QString() const { return text(); } // NOLINT(google-explicit-constructor)

private:
    // Not owned and not freed here. It is the key of the lookup as well as the text shown when no
    // translation is found.
    const char* m_english;
};

/// The localisable texts. No two share an English text, so that text is also the key of the lookup.
namespace Translations {

// Menu bar, main window and job list
inline constexpr UiText Toolbar_About{"About Tovicut"};
inline constexpr UiText Toolbar_Preferences{"Preferences"};
// The three dots belong to the key, as all punctuation in these texts does.
inline constexpr UiText Toolbar_CheckUpdate{"Check for Updates..."};
// This and the shorter "Add" of the toolbar are separate keys, so a translation may word them
// differently.
inline constexpr UiText AddFiles{"Add Files"};
inline constexpr UiText UserGuide{"User Guide"};
inline constexpr UiText StatusNoFiles{"No Files"};
inline constexpr UiText DropFilesHere{"Drop Media Files Here"};

// Toolbar
inline constexpr UiText ToolButton_Add{"Add"};
inline constexpr UiText ToolButton_RemoveAll{"Remove All"};
// The lookup goes by the text "Converting", not by the name of the constant. Renaming the constant
// leaves its translations working; rewording the text does not.
inline constexpr UiText ToolButton_Convert{"Converting"};
inline constexpr UiText ToolButton_Merge{"Merge"};
inline constexpr UiText ToolButton_MakeISO{"Make ISO"};
inline constexpr UiText ToolButton_toImages{"to Images"};
// The order of the words is all that separates this text from the one above, so a translation must
// keep the two directions apart.
inline constexpr UiText ToolButton_imageTo{"Images to"};
inline constexpr UiText Toolbutton_FFmpegInfo{"FFmpeg Info"};

// An ffmpeg executable dropped on the main window
inline constexpr UiText Warning_FFmpegDropped{"This is a FFmpeg binary."};
/// %1 is the folder of the copy.
inline constexpr UiText Warning_InfoTextDropped{"If needed you can copy the FFmpeg binary to the Tovicut folder, %1.\n"
                                                "Or click on 'Use' to use the FFmpeg binary at its precent location."};
inline constexpr UiText Warning_Copy_FFmpeg{"Use and Copy to the Tovicut folder"};

// Preferences window: action when the batch is finished
inline constexpr UiText PrefsDone{"When finished :"};
// The wording of a choice changes with the language, so code that asks which one is selected has
// to compare with the constant or go by position, not with a fixed English word.
inline constexpr UiText PrefsDone_Nothing{"Do Nothing"};
inline constexpr UiText PrefShowFile{"Show Converted File"};
inline constexpr UiText PrefsQuitTovicut{"Quit Tovicut"};
inline constexpr UiText PrefsShutdown{"Shutdown System"};
inline constexpr UiText PrefsSleep{"Sleep"};

// Preferences window: other texts
inline constexpr UiText PrefsFFmpegCPUCores{"FFmpeg default use of CPU Cores"};
inline constexpr UiText PrefsallCPUCores{"Use all available CPU Cores"};
inline constexpr UiText PrefsAutosizewindow{"Auto size window to fill all batch files."};
inline constexpr UiText PlayAudioSound{"Play audio notification."};
inline constexpr UiText PrefsAutoSparkle{"Notify me when a new version is available."};
inline constexpr UiText PrefsSparkleNow{"Check Now"};
// The lookup passes no note to tell equal words apart, so a short word like this has one
// translation for every place that uses the constant.
inline constexpr UiText Warning_Select{"Select"};
inline constexpr UiText Warning_SelectFolder{"Choose destination folder"};

// Movie to images
inline constexpr UiText windowtitleExportimages{"Export to images"};
inline constexpr UiText extractEveryFrame{"Every Frame"};
// The "x" is a plain letter and not a marker, so arg() has nothing to fill in here or in the text
// for seconds below.
inline constexpr UiText extractxFrames{"x Frames"};
inline constexpr UiText extractEveryxSeconds{"Every x Seconds"};

// Make-ISO panel
inline constexpr UiText option_removeVOBfiles{"Remove VOB files after creating .iso file."};
inline constexpr UiText option_WriteDVD{"Burn .iso file to DVD"};

// First rows of menus. Records hold the English text: see model/stored_text.h
inline constexpr UiText Resolution_Original{"Original"};
inline constexpr UiText Resolution_Custom{"Custom"};
// Rewording a text of this group reaches further than the screen: records written earlier keep the
// old English word.
inline constexpr UiText Option_Default{"Default"};
inline constexpr UiText Option_None{"None"};
inline constexpr UiText Option_Disable{"Disable"};
// "Disable" and "Disabled" are two keys and two different words in a record, so one constant
// cannot stand in for the other.
inline constexpr UiText Option_Disabled{"Disabled"};

// Video quality levels
inline constexpr UiText OptionQt_Manual{"Manual"};
inline constexpr UiText OptionQt_Sameassource{"Same as Source"};
// The six texts from here on run from the lowest quality to the highest. The two above them are
// not steps on that scale.
inline constexpr UiText OptionQt_VeryLowQ{"Very Low Quality"};
inline constexpr UiText OptionQt_LowQ{"Low Quality"};
inline constexpr UiText OptionQt_MediumQ{"Medium Quality"};
inline constexpr UiText OptionQt_HighQ{"High Quality"};
inline constexpr UiText OptionQt_VeryHighQ{"Very High Quality"};
inline constexpr UiText OptionQt_XtreemHighQ{"Extreme High Quality"};

// Video target size and target type
inline constexpr UiText OptionTargetFilesize{"Target Filesize (MB) :"};
// A different key from "Same as Source" among the quality levels, though the meaning is close;
// each needs its own translation.
inline constexpr UiText OptionOriginalFileSize{"Same as original"};
inline constexpr UiText VideoTarget{"Set Target Type :"};

// Overlay positions of the timecode and watermark filters
inline constexpr UiText Label_Position{"Position :"};
inline constexpr UiText Option_PositionTL{"Top Left"};
inline constexpr UiText Option_PositionTR{"Top right"};
inline constexpr UiText Option_PositionMM{"Middle"};
inline constexpr UiText Option_PositionBL{"Bottom left"};
inline constexpr UiText Option_PositionBR{"Bottom right"};

// Macroblock decision modes
inline constexpr UiText Option_VideoMBD_Simple{"Simple"};
// The three modes match those of ffmpeg's "mbd" option: simple, bits and rd.
inline constexpr UiText Option_VideoMBD_Few{"Fewest Bits"};
inline constexpr UiText Option_VideoMBD_Rate{"Rate Distortion"};

// Encoder option labels
inline constexpr UiText OptionScalerMethode{"Scaler :"};
// The blank and the colon at the end of a label are part of its text, so the code that shows it
// has no need to add them.
inline constexpr UiText OptionFieldDom{"Field Dominance :"};
inline constexpr UiText OptionDCTalgorithm{"DCT algorithm :"};
inline constexpr UiText OptionDecAlgo{"Macroblock Decision Algorithm :"};
inline constexpr UiText OptionQuantizer{"Fixed Quantizer Scale :"};
// A lower quantizer keeps more detail and costs more bits. The minimum therefore limits how fine
// the picture may get, and the maximum how coarse.
inline constexpr UiText OptionMinQuantizer{"Min. Quantizer Scale :"};
inline constexpr UiText OptionMaxQuantizer{"Max. Quantizer Scale :"};
inline constexpr UiText OptionKeepQuantizer{"Keep Qt between Qmin/Qmax :"};
inline constexpr UiText OptionQdiff{"Max diff.between Quantizer Scale :"};
inline constexpr UiText OptionQCompress{"Quantizer scale compression :"};
inline constexpr UiText OptionQBlur{"Quantizer scale blur :"};
inline constexpr UiText OptionQPFactor{"QP Factor P/I Frames :"};
inline constexpr UiText OptionQPOffset{"QP Offset P/I Frames :"};
// A group of pictures runs from one keyframe to the next, so this size bounds the distance between
// keyframes from above and the minimum length below bounds it from below.
inline constexpr UiText OptionGOP{"Group of picture size (GOP) :"};
inline constexpr UiText OptionGOPMinSize{"Minimum GOP length :"};
inline constexpr UiText OptionMotionEst{"Motion Estimation method :"};
inline constexpr UiText OptionMEFunction{"Global Motion Estimation :"};
inline constexpr UiText OptionSubMEFunction{"Sub Motion Estimation :"};
inline constexpr UiText OptionPreMEFunction{"Pre Motion Estimation :"};
inline constexpr UiText OptionMotionQt{"Motion Estimation Quality :"};
inline constexpr UiText OptionMERange{"Limit motion vectors range :"};
inline constexpr UiText OptionVisionMotion{"Visualize Motion Vectors :"};
inline constexpr UiText OptionPredictionMethod{"Prediction method :"};
inline constexpr UiText OptionMVPrediction{"Direct mv Prediction :"};
inline constexpr UiText OptionBframes{"B-Frames :"};
inline constexpr UiText OptionStrategy{"I/P/B Strategy To Choose :"};
inline constexpr UiText OptionReferenceFrames{"Reference Frames :"};
inline constexpr UiText OptionSceneChange{"Scene change threshold :"};
inline constexpr UiText Option_FramesLookAhead{"Frames to look ahead :"};
inline constexpr UiText Option_Psychotrellis{"Psycho visual trellis :"};
inline constexpr UiText Option_PsychoStrength{"Psycho visual strength :"};

// Encoder option check boxes
inline constexpr UiText OptionNonLinQuant{"Non Linear Quantizer"};
inline constexpr UiText OptionMotionBlur{"Light Motion Blur"};
inline constexpr UiText OptionLoopFilter{"Loop Filter"};
inline constexpr UiText OptionSpeedupTricks{"Allow non spec compliant speedup tricks"};
inline constexpr UiText OptionSkipBitstream{"Skip bitstream encoding"};
// The angle brackets are ordinary characters of the text. A widget set to show rich text would
// need them escaped.
inline constexpr UiText Option_AlwaysMB{"Always try a mb with mv=<0,0>"};
inline constexpr UiText Option_RateOptCBP{"Rate distortion optimization for cbp"};
inline constexpr UiText OptionRateoptQP{"Rate distortion optimization for qp selection"};
inline constexpr UiText OptionRBOptimal{"RD optimal MB level residual skipping"};
// The codecs in brackets are only words of the text here and in the options below; nothing in
// these constants limits an option to them.
inline constexpr UiText OptionFourMotionVector{"Four Motion Vector (MPEG4)"};
inline constexpr UiText OptionIntraCoding{"Advanced Intra Coding (MPEG4)"};
inline constexpr UiText OptionAlternativeScanTable{"Alternate Scantable (MPEG2/MPEG4)"};
inline constexpr UiText OptionMotionInterlaced{"Interlaced Motion Estimation (MPEG2/MPEG4)"};
inline constexpr UiText OptionIntraVLC{"Intra VLC table (MPEG1/MPEG2)"};
inline constexpr UiText OptionBitExact{"Only Bitexact"};
inline constexpr UiText OptionUnlmtdVector{"Unlimited Motion Vector"};
inline constexpr UiText OptionGlobalMotion{"Global Motion Compensation"};
inline constexpr UiText OptionMacroblockTree{"Macroblock tree ratecontrol"};
inline constexpr UiText OptionClosedGOP{"Closed GOP"};
inline constexpr UiText OptionEnforceGOP{"Strictly Enforce GOP Size"};
inline constexpr UiText OptionAutoSetGOPLength{"Auto set GOP size and length"};
inline constexpr UiText OptionCopyNonKeyFrames{"Copy initial non-keyframes"};
inline constexpr UiText OptionCopyTimeStamps{"Copy timestamps"};
inline constexpr UiText OptionPlaceGlobalHeaders{"Place global headers at every keyframe"};

// x264 options
inline constexpr UiText OptionForceProfile{"Force Profile (x264) :"};
inline constexpr UiText OptionForcePreset{"Force Preset (x264) :"};
inline constexpr UiText OptionTuneoptions{"Tune options (x264) :"};
inline constexpr UiText OptionLevel{"Level (x264) :"};
inline constexpr UiText OptionDataPartitioning{"Data Partitioning (x264) :"};
inline constexpr UiText OptionAQMode{"AQ Method (x264) :"};
inline constexpr UiText OptionAQStrength{"AQ strength (x264) :"};
// x264 takes this value and the next as one pair in its deblocking setting, alpha before beta, so
// the two labels belong together.
inline constexpr UiText Option_DeblockingAlpha{"Deblocking filter Alpha (x264) :"};
inline constexpr UiText Option_DeblockingBeta{"Deblocking filter Beta (x264) :"};
inline constexpr UiText OptionPyramidalBframes{"Pyramidal B-Frames (x264) :"};
inline constexpr UiText OptionForceBlurayformat{"Force Blu-ray format (x264)"};
inline constexpr UiText OptionForceProgressiveEncoding{"Force Progressive Encoding (x264)"};
inline constexpr UiText OptionUsefastsettings{"Use fast settings when encoding first pass (x264)"};
inline constexpr UiText OptionpsychoVisualOptimization{"Psycho visual optimization (x264)"};
inline constexpr UiText OptionIntraRefresh{"Periodic insertion of intra blocks instead of keyframes (x264)"};
inline constexpr UiText OptionSSIM{"SSIM will be calculated during encoding (x264)"};
inline constexpr UiText OptionBiBframes{"Weighted Biprediction B-frames (x264)"};
inline constexpr UiText OptionHighProfile{"High Profile 8x8 Transform (x264)"};
inline constexpr UiText OptionRefPerPartition{"One Reference Per Partition (x264)"};
inline constexpr UiText OptionFastPskip{"Fast P-skip (x264)"};
inline constexpr UiText OptionUnitDelimiters{"Access Unit Delimiters (x264)"};

// ProRes, DNxHD and VP8 options
inline constexpr UiText OptionProresProfile{"Prores Profile :"};
inline constexpr UiText OptionProresQuantiserMatrix{"Prores Quantiser Matrix :"};
inline constexpr UiText OptionProresMacroblocksperslice{"Prores Macroblocks per slice :"};
inline constexpr UiText OptionEncodeAvidNitris{"Encode with Avid Nitris compatibility (DNxHD)."};
inline constexpr UiText VideoVP8QualityText{"Quality :"};
// This text names no codec, unlike "Prores Profile :" and "Force Profile (x264) :", and the lookup
// matches whole texts, so the three are translated independently.
inline constexpr UiText OptionVP8Profile{"Profile :"};
inline constexpr UiText OptionVP8Spped{"Speed :"};
inline constexpr UiText OptionVP8ARNRMax{"Noise reduction max frame :"};
inline constexpr UiText VideoVP8Strength{"Reduction filter strength :"};
inline constexpr UiText OptionV8altref{"ALTREF noise reduction filter :"};
// It begins like "Frames to look ahead :" but is a key of its own, since a lookup never matches on
// a part of the text.
inline constexpr UiText OptionFramestolookahead{"Frames to look ahead for alt ref :"};
inline constexpr UiText VideoVP8Altref{"Alternate reference frames"};
inline constexpr UiText VideoVP8errorresilience{"Error Resilience"};

// Decoding options
inline constexpr UiText OptionErrorConcealment{"Error concealment strategy :"};
inline constexpr UiText OptionErrorDetection{"Error detection aggressivity :"};
// Presentation stamps say when a picture is shown, and the decoding stamps of the next option when
// it is decoded. The two differ once B-frames make the decoding order depart from the order of
// display.
inline constexpr UiText OptionGeneratePTS{"Generate presentation time stamps (PTS)."};
inline constexpr UiText OptionIgnoreDTS{"Ignore decoding time stamps (DTS)"};
inline constexpr UiText OptionIgnoreIndex{"Ignore index."};
inline constexpr UiText OptionDisableAVParsers{"Disable AVParsers."};
inline constexpr UiText OptionDonotfillmissingvalues{"Do not fill in missing values that can be exactly calculated"};
inline constexpr UiText OptionDontmergesidedata{"Dont merge side data."};
inline constexpr UiText OptionTryinterleave{"Try to interleave outputted packets by dts"};
inline constexpr UiText OptionForcedecodingFPS{"Force decoding with selected FPS."};

// Audio encoder and metadata options
inline constexpr UiText Option_VideoAACLib{"AAC encoder library :"};
inline constexpr UiText Option_AACEncMode{"AAC Stereo coding method :"};
inline constexpr UiText Option_VideoVorbisLib{"Vorbis encoder library :"};
inline constexpr UiText OptioncopyMetadata{"Copy Metadata from source."};

} // namespace Translations
} // namespace tovicut
