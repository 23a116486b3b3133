#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"
#include "commandline/target_type.h"

#include <utility>

namespace tovicut {

using namespace option_table;

namespace {

/// A target such as "PAL-DVD" keeps to its encoder's own search.
Condition withoutTarget(Condition encoders)
{
    return
        [encoders = std::move(encoders)](const BuildState& build) { return !targetOf(build.job) && encoders(build); };
}

Value comparison(int A::*field)
{
    return menu(field, {"", "sse", "satd", "dct", "psnr", "bit", "rd", "vsad", "vsse", "nsse", "chroma"});
}

/// The MPEG encoders crash when they decide on an interlaced DCT by any but three of the functions.
QString interlacedComparison(const BuildState& build)
{
    const QString function = comparison(&A::EncodeOption_ILDCTcmp)(build);
    const bool isUsed = advancedOf(build).EncodeOption_ILDCT && only({"mpeg2video", "mpeg4"})(build);
    return !isUsed || QStringList{"satd", "vsad", "vsse"}.contains(function) ? function : QString();
}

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
    const bool fails = build.context.capabilities.majorVersion >= 7 && (matrix == "bt2020_cl" || matrix == "ycocg");
    return fails ? QString() : matrix;
}

} // namespace

QStringList encoderCoreOptions(const BuildState& build)
{
    static const Condition compares = allBut({"svq1"}); // It crashes on several of the functions
    static const std::vector<Option> table{
        {"-coder", menu(&A::EncodeOption_CoderType, {"", "0", "vlc", "ac"}), allBut({"ffv1"})},
        {"-coder", menu(&A::EncodeOption_CoderType, {"", "0", "0", "ac"}), only({"ffv1"})},
        {"-trellis", menu(&A::EncodeOption_Trellis, {"0", "1", "2"}), allBut({"dnxhd"})}, // It would crash
        {"-top", menu(&A::EncodeOption_FieldDominance, {"", "1", "0"})},
        {"-dct", menu(&A::EncodeOption_DCTalgorithm, {"", "auto", "fastint", "int", "faan"})},
        {"-motion-est",
         menu(&A::EncodeOption_MotionEstimation, {"", "esa", "esa", "tesa", "dia", "", "", "hex", "umh"}),
         withoutTarget(only({"libx264"}))},
        {"-motion_est", menu(&A::EncodeOption_MotionEstimation, {"", "", "", "", "", "", "xone", "", "", "", "zero"}),
         withoutTarget(only(mpegFamily()))},
        {"-cmp", comparison(&A::EncodeOption_CMP), compares},
        {"-subcmp", comparison(&A::EncodeOption_SubCMP), compares},
        {"-precmp", comparison(&A::EncodeOption_PreCMP), compares},
        {"-mbcmp", comparison(&A::EncodeOption_MBcmp), compares},
        {"-ildctcmp", interlacedComparison, compares},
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
    static const std::vector<Option> table{
        {"color_primaries", primaries()},
        {"color_trc", menu(&A::EncodeOption_ColorTransfert, {"", "bt709", "bt1361e", "bt2020-10", "bt2020-12", "bt470m",
                                                             "bt470bg", "smpte170m", "smpte240m", "linear"})},
    };
    const QStringList tags = parametersFor(build, table);
    if (!tags.isEmpty() && build.context.capabilities.majorVersion >= 7)
        build.videoGraph.append("setparams=" + tags.join(':'));
}

} // namespace tovicut
