/*
 * Builds the page of motion search and prediction options, largely menus that store the number of
 * the chosen row in the advanced record. Since a number is stored and not its text, the order of
 * the rows is part of what a saved job means, and a new row belongs at the end. The long help
 * texts stand apart as constants, and each help text begins with the ffmpeg option concerned. No
 * row here is greyed by a choice made in another one.
 */
#include "base/translations.h"
#include "settingswindow/pages/advanced_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using namespace Translations;
using A = AdvancedObject;

// The text explains its choices under the names DIA / EPZS, HEX, UMH, FULL and ZERO, while the
// menu offers eleven rows, so PHODS, X1 and ITER among others have no paragraph. The radius it
// calls merange is set by the VideoMERange slider on the same page. Adjacent literals are joined
// with nothing between them, so a piece that stops in mid-sentence must end in a space.
constexpr char methodHelp[] =
    "FFmpeg command: -me_method\n\n"
    "One of the most important settings both speed and quality-wise.\n\n"
    "- DIA / EPZS is the simplest search, consisting of starting at the best predictor, checking the motion vectors at "
    "one pixel upwards, left, down, and to the right, picking the best, and repeating the process until it no longer "
    "finds any better motion vector.\n\n"
    "- HEX consists of a similar strategy, except it uses a range-2 search of 6 surrounding points, thus the name. It "
    "is considerably more efficient than DIA and hardly any slower, and therefore makes a good choice for general-use "
    "encoding.\n\n"
    "- UMH is considerably slower than HEX, but searches a complex multi-hexagon pattern in order to avoid missing "
    "harder-to-find motion vectors. Unlike HEX and DIA, the merange parameter directly controls UMH's search radius, "
    "allowing one to increase or decrease the size of the wide search.\n\n"
    "- FULL is a highly optimized intelligent search of the entire motion search space within merange of the best "
    "predictor. It is mathematically equivalent to the bruteforce method of searching every single motion vector in "
    "that area, though faster. However, it is still considerably slower than UMH, with not too much benefit, so is not "
    "particularly useful for everyday encoding.\n\n"
    "- ZERO to disable motion estimation. Results in very fast encoding but lower quality.";

// Speaks of levels 1 to 9, the same upper end that the menu passes to defaultOrUpTo(9). Change
// both together, or the help will describe levels that the menu lacks.
constexpr char qualityHelp[] =
    "FFmpeg command: -subq\n\n"
    "An extremely important encoding parameter which determines what algorithms are used for both subpixel motion "
    "searching and partition decision.\n\n"
    "1: Fastest, but extremely low quality. Should be avoided except on first pass encoding.\n\n"
    "2-5: Progressively better and slower, 5 serves as a good medium for higher speed encoding.\n\n"
    "6-7: 6 is the default. Activates rate-distortion optimization for partition decision. This can considerably "
    "improve efficiency, though it has a notable speed cost. 6 activates it in I/P frames, and subme7 activates it in "
    "B frames.\n\n"
    "8-9: Activates rate-distortion refinement, which uses RDO to refine both motion vectors and intra prediction "
    "modes. Slower than subme 6, but again, more efficient.";

// Belongs to a menu whose rows are none, Spatial, Temporal and Auto, so the Auto it recommends is
// row 3.
constexpr char directPredictionHelp[] =
    "FFmpeg command: -directpred\n\n"
    "B-frames in H.264 can choose between spatial and temporal prediction mode. The heuristic used is whichever mode "
    "allows more skip macroblocks. Auto should generally be used.";

} // namespace

Page motionEstimationPage()
{
    // Shared by VideoCMP and VideoSubCMP, so a change here reaches both. Row numbers run from 0,
    // "Absolute Diff.", to 10, "Chroma"; "Rate distortion optimal" is 6.
    const QStringList searchComparisons{"Absolute Diff.",
                                        "Squared errors",
                                        "Hadamard transformed diff.",
                                        "Absolute DCT transformed diff.",
                                        "Squared quantisation errors",
                                        "Number of bits needed for the block",
                                        "Rate distortion optimal",
                                        "Absolute Vertical Diff.",
                                        "Squared Vertical Diff.",
                                        "Noise preserving",
                                        "Chroma"};
    // Differs from the list above in wording but not in order, as in "DCT transformed diff." for
    // row 3. A number therefore means the same kind of comparison in either list, and a row put
    // into one list alone would break that. VideoMBcmp and VideoILDCTcmp use this one.
    const QStringList decisionComparisons{"Absolute Diff.",
                                          "Squared errors",
                                          "Hadamard transformed diff.",
                                          "DCT transformed diff.",
                                          "Squared quantization errors",
                                          "Number of bits",
                                          "Rate distortion optimal",
                                          "Absolute vertical diff.",
                                          "Squared vertical differences",
                                          "Noise preserving",
                                          "Chroma"};
    // VideoPreCMP spells out a third copy of the eleven comparisons, which has to keep the order
    // of the two lists above. The motion range slider runs from 0 to 16 with 0 as its off
    // position, so the smallest range that can really be chosen is 1. Menus that begin with
    // Option_None keep row 0 for no choice: in VideoPredictionMethode, Left is 1, Plane 2 and
    // Median 3.
    return {
        menu("VideoMotionEstimation", OptionMotionEst, &A::EncodeOption_MotionEstimation,
             {"EPZS motion estimation", "Full motion estimation", "ESA motion estimation", "TESA motion estimation",
              "DIA motion estimation", "PHODS motion estimation", "X1 motion estimation", "HEX motion estimation",
              "UMH motion estimation", "ITER motion estimation", "ZERO motion estimation"})
            .help(methodHelp),
        menu("VideoCMP", OptionMEFunction, &A::EncodeOption_CMP, searchComparisons).help("FFmpeg command: -cmp"),
        menu("VideoSubCMP", OptionSubMEFunction, &A::EncodeOption_SubCMP, searchComparisons)
            .help("FFmpeg command: -subcmp"),
        menu("VideoPreCMP", OptionPreMEFunction, &A::EncodeOption_PreCMP,
             {"Absolute Diff.", "Squared Errors", "Hadamard transformed diff.", "Absolute DCT transformed diff.",
              "Squared quantisation errors", "Number of bits needed for the block", "Rate distortion optimal",
              "Absolute vertical diff.", "Squared vertical diff.", "Noise preserving", "Chroma"})
            .help("FFmpeg command: -precmp"),
        menu("VideoMotionQuality", OptionMotionQt, &A::EncodeOption_MotionQuality, defaultOrUpTo(9)).help(qualityHelp),
        slider("VideoMERange", OptionMERange, &A::EncodeOption_MERange)
            .range(0, 16)
            .offAt(0)
            .help("FFmpeg command: -me_range       This is needed for compatibility with some hardware players. Mostly "
                  "16 is a good value."),
        menu("VideoVisMotionVectors", OptionVisionMotion, &A::EncodeOption_VisMotionVectors,
             {Option_None, "P-Frames Forward Predicted", "B-Frames Forward Predicted", "B-Frames Backward Predicted"})
            .help("FFmpeg command: -vismv"),
        menu("VideoMBcmp", "Macroblock Compare Function :", &A::EncodeOption_MBcmp, decisionComparisons)
            .help("FFmpeg command: -mbcmp"),
        menu("VideoILDCTcmp", "Interlaced dct compare function :", &A::EncodeOption_ILDCTcmp, decisionComparisons)
            .help("FFmpeg command: -ildctcmp"),
        menu("VideoPredictionMethode", OptionPredictionMethod, &A::EncodeOption_PredictionMethode,
             {Option_None, "Left", "Plane", "Median"})
            .help("FFmpeg command: -pred"),
        menu("VideoDirectPrediction", OptionMVPrediction, &A::EncodeOption_DirectPrediction,
             {Option_None, "Spatial", "Temporal", "Auto"})
            .help(directPredictionHelp),
        check("Convert_AdvancedPelMotion", "Use 1/4 pel motion compensation", &A::EncodeOption_PelMotion),
        check("Convert_AdvancedGlobalMotionCompensation", OptionGlobalMotion,
              &A::EncodeOption_GlobalMotionCompensation),
    };
}

} // namespace tovicut
