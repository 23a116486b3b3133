/*
 * Describes three of the advanced pages, for the codec's core options, the quantizer and a set of
 * flags. Each function returns rows that tie a control to one field of the job's advanced options,
 * with its range, scale and help. The help names the ffmpeg option, but no command line is built
 * here. The rows are independent of one another except for the lowest and highest quantizer: after
 * either is set, a function corrects the one just set and leaves the other alone.
 */
#include "base/translations.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/advanced_pages.h"
#include "settingswindow/rows.h"

#include <algorithm>

namespace tovicut {
namespace {

using namespace Translations;
using A = AdvancedObject;

// The 1 in "-coder 1" is ffmpeg's own value and not a row: in the menu, CABAC is row 3. That
// trellis needs CABAC is told by this text alone, since neither menu looks at the other.
constexpr char coderHelp[] =
    "FFmpeg command: -coder\n\n"
    "ABAC is the default entropy encoder used by x264. Though somewhat slower on both the decoding and encoding end, "
    "it offers 10-15% improved compression on live-action sources and considerably higher improvements on animated "
    "sources, especially at low bitrates. It is also required for the use of trellis quantization. Disabling CABAC may "
    "somewhat improve decoding performance, especially at high bitrates. CABAC is not allowed in Baseline Profile. "
    "Recommended default: -coder 1 (CABAC enabled)";

constexpr char trellisHelp[] =
    "FFmpeg command: -trellis\n\n"
    "The main decision made in quantization is which coefficients to round up and which to round down. Trellis chooses "
    "the optimal rounding choices for the maximum rate-distortion score, to maximize PSNR relative to bitrate. This "
    "generally increases quality relative to bitrate by about 5% for a somewhat small speed cost. It should generally "
    "be enabled.";

// The text explains Frame before Slices, but in the menu Slices is row 1 and Frame row 2. The
// menu's order is the one that counts for the stored number.
constexpr char threadTypeHelp[] = "FFmpeg command: -thread_type\n\n"
                                  "Slices & Frame : Use both if possible. (Default)\n\n"
                                  "Frame : Decode more than one frame at once\n\n"
                                  "Slices: Decode more than one part of a single frame at once";

constexpr char slicesHelp[] = "FFmpeg command: -slices\n\n"
                              "Number of slices, used in parallelized decoding.\n\n"
                              "This threading method produces lower quality results than the default method both "
                              "compression and efficiency-wise, but adds no encoding latency.";

// Both limit sliders and the two functions that correct them share these ends, so that a slider
// and its correction agree on the range.
constexpr int finestQuantizer = 1;
// Taken from the limit for typed quantizers, so that slider and typed value end at the same
// number. The help of both sliders spells this end out as 51 and has to change along with it.
constexpr int coarsestQuantizer = int(typed::quantizer.most);

// These rows go into a `textMenu`, which is bound to the words of a row and not to its number. The
// wording, with " slices" at the end, is therefore part of what a job holds, and a reworded row
// would no longer match it.
QStringList sliceRows()
{
    // The stored word itself and not a translated caption, because the text is what the job keeps.
    QStringList rows{Stored::Disable};
    // Each number gets the suffix, so the last row reads "20 slices".
    for (const QString& count : numberRows(2, 20, 2))
        rows << count + " slices";
    return rows;
}

// Runs after the minimum has been set, and moves the minimum back instead of pushing the maximum
// up.
void keepQminAtMostQmax(A& options)
{
    // With a maximum of 31, a minimum of 40 becomes 30, while one of 31 stays, as equal values
    // pass. With a maximum of 1, the subtraction gives 0, which `std::max` lifts to 1, the lowest
    // end of the slider.
    if (options.EncodeOption_Qmin > options.EncodeOption_Qmax)
        options.EncodeOption_Qmin = std::max(options.EncodeOption_Qmax - 1, finestQuantizer);
}

// Runs after the maximum has been set, and raises the maximum instead of lowering the minimum. It
// is stricter than its counterpart: with a minimum of 10, a maximum of 5 becomes 11, and so does
// one of 10.
void keepQmaxAboveQmin(A& options)
{
    // A preset may hold a minimum beyond the ends of its slider.
    const int least = std::clamp(options.EncodeOption_Qmin, finestQuantizer, coarsestQuantizer - 1) + 1;
    // Only ever raises the maximum. With 51 as the coarsest, a stored minimum of 60 is clamped to
    // 50 and gives a least of 51, where 60 + 1 would lie beyond the slider. A minimum of 51 also
    // gives 51, so there the two end up equal.
    options.EncodeOption_Qmax = std::max(options.EncodeOption_Qmax, least);
}

} // namespace

// Two kinds of menu meet on this page. A `menu` ties a number to the row, so the scaler's
// "Bicubic" is 2, and a new row put before it would change what stored jobs mean. The `textMenu`
// for the slices ties a text to the row's words, so there the wording must stay.
Page codecCorePage()
{
    // The slider for psychovisual trellis moves in whole steps that stand for hundredths, and its
    // 0 counts as off.
    return {
        menu("Convert_AdvancedCoderType", "Coder Type", &A::EncodeOption_CoderType,
             {"None", "No CABAC", "Huffman", "Arithmetic (CABAC)", "Raw", "Run_lenght", "Deflate-based"})
            .help(coderHelp),
        menu("Convert_AdvancedTrellis", "Trellis", &A::EncodeOption_Trellis,
             {"Disabled", "Only on final encode of a MB", "On all mode decisions"})
            .help(trellisHelp),
        slider("Convert_AdvancedPsyTrellis", Option_Psychotrellis, &A::EncodeOption_PsyTrellis)
            .divisor(100)
            .offAt(0)
            .help("FFmpeg command: -psy_trellis"),
        menu("Convert_AdvancedFieldDominance", OptionFieldDom, &A::EncodeOption_FieldDominance,
             {"Auto", "Top", "Bottom"})
            .help("FFmpeg command: -top"),
        menu("Convert_AdvancedDCTalgorithm", OptionDCTalgorithm, &A::EncodeOption_DCTalgorithm,
             {"Disable", "Auto", "Fast Integer", "Accurate Integer", "Floating point"})
            .help("FFmpeg command: -dct"),
        check("Convert_AdvancedILDCT", "Interlaced DCT", &A::EncodeOption_ILDCT)
            .indented()
            .help("FFmpeg command: -ildct\n\nUse when encoding Interlaced footage to ensure that FFMPEG doesn't field "
                  "merge your DCT. Only affects Interlaced footage."),
        separator(),
        menu("Convert_AdvancedThreadType", "Multithreading type", &A::EncodeOption_ThreadType,
             {"Slices+Frame (Default)", "Slices", "Frame"})
            .help(threadTypeHelp),
        textMenu("Convert_AdvancedThreadSlides", "Number of slices", &A::EncodeOption_ThreadSlides, sliceRows())
            .help(slicesHelp),
        separator(),
        menu("Convert_AdvancedScaler", OptionScalerMethode, &A::EncodeOption_Scaler,
             {"Fast Bilinear", "Bilinear", "Bicubic", "Experimental", "Neighbor", "Averaging area", "Bicublin spline",
              "Gaussian", "Sinc", "Lanczos", "Natural bicubic spline", "Accurate rounding", "Error Diffusion Dither",
              "Full chroma interpolation", "Full chroma input"})
            .help("FFmpeg command: -sws_flags"),
        menu("Convert_AdvancedScalerDither", "Scaler Dithering Algorithm", &A::EncodeOption_ScalerDither,
             {"Auto", "Bayer Dither ", "Error Diffusion"})
            .help("FFmpeg command: -sws_dither"),
    };
}

// The two limits come first, each with its own correction, which runs after the slider's value has
// been written. The correction sees the new value of its own slider and the stored value of the
// other, so the functions cannot be swapped.
Page quantizerPage()
{
    // Sliders hold whole numbers, so a divisor of 100 makes position 100 stand for 1.0, the CQP
    // end in the help of `-qsquish`. The range of `-qdiff` takes only its upper end from the typed
    // limits and starts at 0, because 0 is the position for off.
    return {
        slider("Convert_AdvancedQmin", OptionMinQuantizer, &A::EncodeOption_Qmin)
            .range(finestQuantizer, coarsestQuantizer)
            .then(keepQminAtMostQmax)
            .help("FFmpeg command: -qmin     1 : Very high quality - 51 : Very low quality"),
        slider("Convert_AdvancedQmax", OptionMaxQuantizer, &A::EncodeOption_Qmax)
            .range(finestQuantizer, coarsestQuantizer)
            .then(keepQmaxAboveQmin)
            .help("FFmpeg command: -qmax     1 : Very high quality - 51 : Very low quality"),
        slider("Convert_AdvancedKeepQuantizerBetween", OptionKeepQuantizer, &A::EncodeOption_KeepQuantizerBetween)
            .divisor(100)
            .help("FFmpeg command: -qsquish          QP curve compression: 0.0 => CBR, 1.0 => CQP."),
        slider("Convert_AdvancedQConstant", OptionQuantizer, &A::EncodeOption_QConstant)
            .range(typed::constantQuantizer)
            .offAt(0)
            .help("FFmpeg command: -qscale       To have a constant quality (but a variable bitrate).  The meaning of "
                  "qscale is codec-dependent"),
        slider("Convert_AdvancedQcompress", OptionQCompress, &A::EncodeOption_Qcompress)
            .divisor(100)
            .help("FFmpeg command: -qcomp"),
        slider("Convert_AdvancedQBlur", OptionQBlur, &A::EncodeOption_QBlur)
            .divisor(100)
            .help("FFmpeg command: -qblur"),
        slider("Convert_AdvancedQDiff", OptionQdiff, &A::EncodeOption_QDiff)
            .range(0, int(typed::quantizerStep.most))
            .offAt(0)
            .help("FFmpeg command: -qdiff"),
        check("Convert_AdvancedNonLinearQuantizer", OptionNonLinQuant, &A::EncodeOption_NonLinearQuantizer)
            .help("FFmpeg command: -non_linear_q"),
        check("Convert_AdvancedNAQ", "Normalize adaptive quantization", &A::EncodeOption_NAQ)
            .help("FFmpeg command: -naq"),
        check("Convert_AdvancedUseMPEGQuantizer", "Use MPEG quantizers instead of H.263",
              &A::EncodeOption_UseMPEGQuantizer),
    };
}

// No row here looks at another. The two for global headers set separate fields, although their
// help describes opposite places for the headers. Limits such as "MPEG-4 only" stand in captions
// and help alone, so these rows stay available whatever the codec is.
Page mpegFlagsPage()
{
    // The last row is a menu because it has three states, and a check has no place for "Auto". Its
    // rows are 0 for "Auto", 1 for "Never" and 2 for "Always".
    return {
        check("Convert_AdvancedLightMotionBlur", OptionMotionBlur, &A::EncodeOption_LightMotionBlur)
            .help("FFmpeg command: -rc_eq"),
        check("Convert_AdvancedLoop", OptionLoopFilter, &A::EncodeOption_Loop).help("FFmpeg command: -loop"),
        check("Convert_AdvancedAllowSpeedTricks", OptionSpeedupTricks, &A::EncodeOption_AllowSpeedTricks)
            .help("FFmpeg command: -fast"),
        check("Convert_Advancedskipbitstream", OptionSkipBitstream, &A::EncodeOption_Skipbitstream)
            .help("FFmpeg command: -noout"),
        check("Convert_AdvancedPlaceGlobalHeaders", OptionPlaceGlobalHeaders, &A::EncodeOption_PlaceGlobalHeaders)
            .help("FFmpeg command: -local_header\n\nPlace global headers at every keyframe instead of in extradata"),
        check("Convert_Advancedglobalheader", "Place global headers in extradata instead of every keyframe",
              &A::EncodeOption_Globalheader)
            .help("FFmpeg command: -global_header\n\nPlace global headers in extradata instead of every keyframe"),
        check("Convert_AdvancedAlwaysTryMB", Option_AlwaysMB, &A::EncodeOption_AlwaysTryMB)
            .help("FFmpeg command: -mv0"),
        check("Convert_AdvancedRateCBP", Option_RateOptCBP, &A::EncodeOption_RateCBP).help("FFmpeg command: -cbp"),
        check("Convert_AdvancedRateQP", OptionRateoptQP, &A::EncodeOption_RateQP).help("FFmpeg command: -qprd"),
        check("Convert_AdvancedOptimalMB", OptionRBOptimal, &A::EncodeOption_OptimalMB).help("FFmpeg command: -skiprd"),
        check("Convert_Advanced4Vector", OptionFourMotionVector, &A::EncodeOption_4Vector)
            .help("FFmpeg command: -mv4\n\nUse four motion vector by macroblock (MPEG-4 only)."),
        check("Convert_AdvancedIntraCoding", OptionIntraCoding, &A::EncodeOption_IntraCoding)
            .help("FFmpeg command: -aic\n\nh263 advanced intra coding / mpeg4 ac prediction"),
        check("Convert_AdvancedDataPart", "Data partitioning (MPEG4)", &A::EncodeOption_DataPart)
            .help("FFmpeg command: -part\n\nUse data partitioning (MPEG-4 only)."),
        check("Convert_AdvancedAltscantable", OptionAlternativeScanTable, &A::EncodeOption_Altscantable)
            .help("FFmpeg command: -alt\n\nEnable alternate scantable (mpeg2/mpeg4)"),
        check("Convert_AdvancedInterlacedMotion", OptionMotionInterlaced, &A::EncodeOption_InterlacedMotion)
            .help("FFmpeg command: -ilme\n\nForce interlacing support in encoder (MPEG-2 and MPEG-4 only)."),
        check("Convert_AdvancedScanoffset", "Reserve space for SVCD scan offset user data. (MPEG1/MPEG2)",
              &A::EncodeOption_Scanoffset)
            .help("FFmpeg command: -scan_offset"),
        check("Convert_AdvancedIntraVLC", OptionIntraVLC, &A::EncodeOption_IntraVLC).help("FFmpeg command: -ivlc"),
        check("Convert_AdvancedBitExact", OptionBitExact, &A::EncodeOption_BitExact).help("FFmpeg command: -bitexact"),
        check("Convert_AdvancedUnlVector", OptionUnlmtdVector, &A::EncodeOption_UnlVector).help("FFmpeg command: -umv"),
        menu("Convert_AdvancedSeqDispExt", "Write Sequence Display Extension (MPEG2) :",
             &A::EncodeOption_MPEG2SeqDispExt, {"Auto", "Never", "Always"}),
    };
}

} // namespace tovicut
