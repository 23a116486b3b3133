/*
 * Builds the pages for filters that work on interlaced fields, telecined material and judder. Each
 * page is a list of rows bound to FilterObject fields by pointer to member. Most rows are plain,
 * but two on the motion deinterlacing page also depend on the FFmpeg version, through one shared
 * condition. The order of the entries differs between menus that look alike, so their lists aren't
 * interchangeable.
 */
#include "model/typed_fields.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {

using F = FilterObject;

namespace {

/// FFmpeg 5 has no motion-compensated deinterlacer, and the motion-adaptive one that stands in heeds only the parity.
QString unlessMotionCompensated(const Subject& subject)
{
    // Version 0 stands for an FFmpeg that is not known yet, and it leaves the rows open. Versions
    // 1 to 6 give the reason, so 6 is answered like 5, and from 7 on the string is empty.
    const int version = subject.ffmpeg.majorVersion;
    return version > 0 && version < 7 ? "FFmpeg 5 has no such filter, and deinterlaces by the field order only." : "";
}

} // namespace

Page telecinePage()
{
    // The mode menu has six entries though it is written with eight literals: the fourth and the
    // sixth are each joined from two neighbouring strings. A comma between such halves would make
    // an extra row and push the later ones down, so that "3-way matching (p/c/n)" would move from
    // position 4 to 5, counted from 0.
    return {
        menu("Convert_FilterTelecineOrder", "Specify Assumed Field Order :", &F::TelecineOrder,
             {"Auto", "Bottom Field First", "Top Field First"}),
        menu("Convert_FilterTelecineMode", "Set Matching Mode or Strategy :", &F::TelecineMode,
             {"2-way Matching (p/c)", "2-way Matching and trying 3rd match if still combed (p/c + n)",
              "2-way Matching and trying 3rd match (same order) if still combed (p/c + u)",
              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, too long for a line
              "2-way Matching, trying 3rd match if still combed, and trying 4th/5th matches if still combed "
              "(p/c + n + u/b)",
              "3-way matching (p/c/n)",
              "3-way Matching and trying 4th/5th matches if all 3 of the original matches are detected as combed "
              "(p/c/n + u/b)"})
            .leastWidth(28),
        menu("Convert_FilterTelecineField", "Set Field to Match From :", &F::TelecineField,
             {"Auto", "Match from the bottom field", "Match from the top field"}),
        menu("Convert_FilterTelecineCombMatch", "Match Combed Scores :", &F::TelecineCombMatch,
             {"None", "Combed scores are only used when a scene change is detected", "Use combed scores all the time"}),
        menu("Convert_FilterTelecineCombdbg", "Force Fieldmatch :", &F::TelecineCombdbg,
             {"No forced calculation", "Force p/c/n calculations", "Force p/c/n/u/b calculations"}),
        check("Convert_FilterTelecineDecimate", "Drop duplicated frames at regular intervals", &F::TelecineDecimate),
    };
}

Page yadifPage()
{
    // The modes combine two choices. Counted from 0, rows 1 and 3 give a frame for each field, and
    // rows 2 and 3 skip the spatial check. The parity menu puts top before bottom, while the
    // telecine menus put bottom before top, so position 1 means opposite fields on the two pages.
    return {
        menu("Convert_FilterYadifMode", "Yadif mode :", &F::YadifMode,
             {"1 frame for each frame", "1 frame for each field",
              "1 frame for each frame skips spatial interlacing check",
              "1 frame for each field skips spatial interlacing check"}),
        menu("Convert_FilterYadifparity", "Yadif parity :", &F::Yadifparity,
             {"Automatic detection", "Assume top field first", "Assume bottom field first"}),
        menu("Convert_FilterYadifAuto", "Yadif auto :", &F::YadifAuto,
             {"Deinterlace all frames", "Only marked as interlaced frames"}),
    };
}

Page kernelDeinterlacingPage()
{
    // The threshold takes its limits from typed::fieldThreshold. The four checks are independent
    // switches, each with its own field.
    return {
        slider("Convert_FilterKerndeintthres", "Set the threshold :", &F::Kerndeintthres).range(typed::fieldThreshold),
        check("Convert_FilterKerndeintmap", "Paint pixels exceeding the threshold value to white", &F::Kerndeintmap),
        check("Convert_FilterKerndeintorder", "Set the fields order to swap fields", &F::Kerndeintorder),
        check("Convert_FilterKerndeintsharp", "Enable additional sharpening", &F::Kerndeintsharp),
        check("Convert_FilterKerndeinttwosharp", "Enable twoway sharpening", &F::Kerndeinttwosharp),
    };
}

Page motionDeinterlacingPage()
{
    // Mode and quantization parameter share the version condition. Parity goes without it, because
    // the deinterlacer used in place of the missing one still follows the field order. Its menu
    // has no automatic entry, so position 0 is already bottom field first.
    return {
        menu("Convert_FilterMCDeintMode", "Deinterlacing Mode :", &F::MCDeintMode,
             {"Fast", "Medium", "Slow", "Extra slow"})
            .unavailableWhen(unlessMotionCompensated),
        menu("Convert_FilterMCDeintParity", "Field Parity For Input Video :", &F::MCDeintParity,
             {"Assume Bottom Field First", "Assume Top Field First"})
            .leastWidth(22),
        slider("Convert_FilterMCDeintQP", "Per-block Quantization Parameter :", &F::MCDeintQP)
            .range(0, 20)
            .unavailableWhen(unlessMotionCompensated),
    };
}

Page w3fDeinterlacingPage()
{
    // "Complex" comes first here, whereas FFmpeg numbers simple as 0 and complex as 1, so a row's
    // position is not FFmpeg's own number for the filter.
    return {
        menu("Convert_Filterw3fdifFilter", "Set Interlacing Filter :", &F::w3fdifFilter, {"Complex", "Simple"}),
        menu("Convert_Filterw3fdifDeint", "Specify Frames to Deinterlace :", &F::w3fdifDeint, {"All", "Interlaced"}),
    };
}

Page temporalInterlacingPage()
{
    return {
        menu("Convert_FilterTInterlacedMode", "Mode:", &F::TInterlacedMode,
             {"Merge", "Drop Odd", "Drop Even", "Pad", "Interleave Top", "Interleave Bottom", "Interlacex2"}),
        check("Convert_FilterTInterlacedLowPass", "Enable vertical low-pass filtering in the filter",
              &F::TInterlacedLowPass),
    };
}

Page interleaveFieldsPage()
{
    // One list for luma, chroma and alpha keeps a position's meaning the same for all three. Mode
    // and swap are separate fields for each plane, so a plane can have its fields swapped while
    // its mode is "None".
    const QStringList modes{"None", "Deinterleave Fiels", "Interleave Fields"};
    return {
        menu("Convert_FilterILluma_mode", "Luma Mode:", &F::ILluma_mode, modes),
        menu("Convert_FilterILChroma_mode", "Chroma Mode:", &F::ILChroma_mode, modes),
        menu("Convert_FilterILAlpha_mode", "Alpha Mode:", &F::ILAlpha_mode, modes),
        check("Convert_FilterILluma_swap", "Swap Luma Fields", &F::ILluma_swap),
        check("Convert_FilterILChroma_swap", "Swap Chroma Fields", &F::ILChroma_swap),
        check("Convert_FilterILAlpha_swap", "Swap Alpha Fields", &F::ILAlpha_swap),
    };
}

Page dejudderPage()
{
    // The rows describe the source, not the length itself. FFmpeg's dejudder filter takes a cycle
    // length: 24 to 30 is 4 to 5 and gives 4, 25 to 30 is 5 to 6 and gives 5, and a mixture takes
    // 4 * 5 = 20. A position must therefore be translated, not passed on.
    return {
        menu("Convert_FilterDejudder", "Specify Length :", &F::Dejudder,
             {"If the original was telecined from 24 to 30 fps (Film to NTSC).",
              "If the original was telecined from 25 to 30 fps (PAL to NTSC).", "If a mixture of the two."})
            .leastWidth(48),
    };
}

} // namespace tovicut
