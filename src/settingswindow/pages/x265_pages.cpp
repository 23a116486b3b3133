/*
 * Describes the x265 settings as two lists of rows, one mostly of menus and one of checks, each
 * row tied to a member of AdvancedObject. The lists are only data: the form later builds the
 * controls, fills them from the selected job and commits edits to the members. The one computed
 * text is the number beside the motion search slider, which is read from the same member that the
 * slider edits.
 */
#include "settingswindow/pages/advanced_pages.h"
#include "settingswindow/rows.h"

#include <algorithm>

namespace tovicut {
namespace {

using A = AdvancedObject;

// Clamps to 0 to 100, a Slider row's default range, so that the number agrees with the handle: a
// stored 250 reads "100" and a stored -5 reads "0". Only the text is limited; the record keeps its
// value.
QString searchRangeText(const A& options)
{
    return QString::number(std::clamp(options.EncodeOption_265EMRange, 0, 100));
}

} // namespace

Page x265Page()
{
    // Over a field that is not text, a menu commits the row's position and not the number in its
    // label: CU size "64" is 1 and "16" is 3. The plain slider is a bare QSlider, which draws no
    // number, hence the display next to it; width 4 holds the longest text, "100".
    return {
        menu("Videox265Preset", "Force Preset :", &A::EncodeOption_265Preset, encoderPresetRows()),
        menu("Videox265Tune", "Tune Options :", &A::EncodeOption_265Tune,
             {"Disable", "PSNR", "SSIM", "Fast decode", "Zero Latency"}),
        menu("Videox265CUSize", "Maximum CU size :", &A::EncodeOption_265CUSize, {"Disable", "64", "32", "16"}),
        menu("Videox265intradepth", "Intra CU Recursion Depth Limit :", &A::EncodeOption_265intradepth,
             defaultOrUpTo(4)),
        menu("Videox265interdepth", "Inter CU Recursion Depth Limit :", &A::EncodeOption_265interdepth,
             defaultOrUpTo(4)),
        menu("VideoX265ME", "Motion Search Method :", &A::EncodeOption_265ME, {"DIA", "HEX", "UMH", "STAR", "FULL"}),
        sideBySide({
            slider("VideoX265EMRange", "Motion search range :", &A::EncodeOption_265EMRange).plain(),
            display("VideoX265EMRangeValue", {}, searchRangeText).width(4),
        }),
        menu("VideoX265SUBME", "Subpel Refinement to perform :", &A::EncodeOption_265SUBME, numberRows(0, 7)),
        menu("VideoX265maxmerge", "Max number of candidate blocks :", &A::EncodeOption_265maxmerge, numberRows(1, 5)),
        menu("VideoX265maxref", "Max Number of L0 References :", &A::EncodeOption_265maxref, numberRows(1, 16)),
        menu("VideoX265rdpenalty", "Penalty 32x32 Intra TU in Non-I :", &A::EncodeOption_265rdpenalty,
             {"Disabled", "RD-penalty", "Maximum"}),
    };
}

Page x265FlagsPage()
{
    // Go by the caption for what a tick means, not by the member's name: noweightp is captioned
    // "Disable" but noweightb "Enable".
    return {
        check("VideoX265bpyramid", "Disable B-Frames as References", &A::EncodeOption_265bpyramid),
        check("VideoX265fastcbf", "Fast Coded Block Flag", &A::EncodeOption_265fastcbf),
        check("VideoX265earlyskip", "Skip Measuring Full CU Size Merge Candidates First.",
              &A::EncodeOption_265earlyskip),
        check("VideoX265WaveFrontParallel", "Disable Wavefront Parallel Processing",
              &A::EncodeOption_265WaveFrontParallel),
        check("VideoX265MotionPartitions", "Disable Analysis Rectangular Motion Partitions Nx2N and 2NxN",
              &A::EncodeOption_265MotionPartitions),
        check("VideoX265AsymmetricMotionPartitions", "Disable Analysis of Asymmetric Motion Partitions",
              &A::EncodeOption_265AsymmetricMotionPartitions),
        check("VideoX265noweightp", "Disable Weighted Prediction in P Slices", &A::EncodeOption_265noweightp),
        check("VideoX265noweightb", "Enable Weighted Prediction in B Slices", &A::EncodeOption_265noweightb),
        check("VideoX265tskip", "Enable Intra Transform Skipping for Intra Coded Blocks", &A::EncodeOption_265tskip),
        check("VideoX265tskipfast", "Enable Fast Intra Transform Skip Decisions", &A::EncodeOption_265tskipfast),
        check("VideoX265noconstrainedintra", "Enable Constrained Intra Prediction",
              &A::EncodeOption_265noconstrainedintra),
        check("VideoX265nostrongintrasmoothing", "Disable Strong Intra Smoothing for 32x32 Intra Blocks",
              &A::EncodeOption_265nostrongintrasmoothing),
    };
}

} // namespace tovicut
