/*
 * Turns menu rows of the advanced record into encoder options for entropy coding, motion search,
 * block comparison and colour. The position of a word in its list is the stored row, and an empty
 * word leaves the option out. encoderCoreOptions only reads the build, while tagColours and
 * markFieldOrder change its filter graph.
 */
#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"

namespace tovicut {

using namespace option_table;

namespace {

// The comparison options share this list, so a row means the same function in each; reordering it
// would change what stored rows select.
Value comparison(int A::*field)
{
    return menu(field, {"", "sse", "satd", "dct", "psnr", "bit", "rd", "vsad", "vsse", "nsse", "chroma"});
}

// Serves both the encoder option and the setparams filter, so each word must be valid in both.
Value primaries()
{
    return menu(&A::EncodeOption_ColorPrimaries,
                {"", "bt709", "bt470m", "bt470bg", "smpte170m", "smpte240m", "film", "bt2020"});
}

/// From version 7 on ffmpeg converts the picture to the matrix that it is told, and fails at the two that it lacks.
QString colourSpace(const BuildState& build)
{
    static const Value chosen =
        menu(&A::EncodeOption_ColorSpace,
             {"", "rgb", "bt709", "bt470bg", "bt2020_ncl", "bt2020_cl", "smpte170m", "smpte240m", "ycocg", "fcc"});
    const QString matrix = chosen(build);
    // With bt2020_cl chosen, version 7 gets no -colorspace at all, while version 6 still gets it.
    const bool fails = build.context.capabilities.majorVersion >= 7 && (matrix == "bt2020_cl" || matrix == "ycocg");
    return fails ? QString() : matrix;
}

} // namespace

QStringList encoderCoreOptions(const BuildState& build)
{
    // The limits of the paired rows exclude each other, so one encoder never gets both spellings
    // or both lists.
    static const std::vector<Option> table{
        {"-coder", menu(&A::EncodeOption_CoderType, {"", "0", "vlc", "ac"}), allBut({"ffv1"})},
        {"-coder", menu(&A::EncodeOption_CoderType, {"", "0", "0", "ac"}), only({"ffv1"})},
        {"-trellis", menu(&A::EncodeOption_Trellis, {"0", "1", "2"})},
        {"-dct", menu(&A::EncodeOption_DCTalgorithm, {"", "auto", "fastint", "int", "faan"})},
        // The rows of the one menu are searches of x264, and of ffmpeg's MPEG encoders.
        {"-motion-est",
         menu(&A::EncodeOption_MotionEstimation, {"", "esa", "esa", "tesa", "dia", "", "", "hex", "umh"}),
         only({"libx264"})},
        {"-motion_est", menu(&A::EncodeOption_MotionEstimation, {"", "", "", "", "", "", "xone", "", "", "", "zero"}),
         allBut({"libx264"})},
        {"-cmp", comparison(&A::EncodeOption_CMP)},
        {"-subcmp", comparison(&A::EncodeOption_SubCMP)},
        {"-precmp", comparison(&A::EncodeOption_PreCMP)},
        {"-mbcmp", comparison(&A::EncodeOption_MBcmp)},
        {"-ildctcmp", comparison(&A::EncodeOption_ILDCTcmp)},
        {"-color_primaries", primaries()},
        {"-color_trc",
         menu(&A::EncodeOption_ColorTransfert, {"", "bt709", "bt1361", "bt2020_10bit", "bt2020_12bit", "gamma22",
                                                "gamma28", "smpte170m", "smpte240m", "linear"})},
        {"-colorspace", colourSpace},
        {"-color_range", menu(&A::EncodeOption_ColorRange, {"", "mpeg", "jpeg"})},
    };
    return argumentsFor(build, table);
}

void tagColours(BuildState& build)
{
    // Reads the same field as -color_trc, so the rows must stay in step, but the filter spells
    // some differently: bt1361 there is bt1361e here, and gamma22 is bt470m.
    static const std::vector<Option> table{
        {"color_primaries", primaries()},
        {"color_trc", menu(&A::EncodeOption_ColorTransfert, {"", "bt709", "bt1361e", "bt2020-10", "bt2020-12", "bt470m",
                                                             "bt470bg", "smpte170m", "smpte240m", "linear"})},
    };
    const QStringList tags = parametersFor(build, table);
    // Tags the frames behind the filters already in the graph, for instance with
    // setparams=color_primaries=bt709:color_trc=bt2020-10.
    if (!tags.isEmpty() && build.context.capabilities.majorVersion >= 7)
        build.videoGraph.append("setparams=" + tags.join(':'));
}

void markFieldOrder(BuildState& build)
{
    const QString order = menu(&A::EncodeOption_FieldDominance, {"", "tff", "bff"})(build);
    if (!order.isEmpty())
        build.videoGraph.markFieldOrder(order);
}

} // namespace tovicut
