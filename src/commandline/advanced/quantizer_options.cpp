#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"
#include "model/typed_fields.h"

#include <algorithm>

namespace tovicut {

using namespace option_table;

QStringList quantizerOptions(const BuildState& build)
{
    static const std::vector<Option> table{
        {"-qmin", number(&A::EncodeOption_Qmin, {.from = 1})},
        {"-qmax", number(&A::EncodeOption_Qmax, {.from = 1})},
        {"-qdiff", number(&A::EncodeOption_QDiff, {.unless = 3, .from = 1})}, // 0 is the page's "Off"
        {"-qcomp", number(&A::EncodeOption_Qcompress, {.unless = 0.5})},
        {"-qblur", number(&A::EncodeOption_QBlur, {.unless = 0, .from = 0})},
        {"-q:v", number(&A::EncodeOption_QConstant, {.from = 1}), allBut({"libx264", "libx265", "prores_ks"})},
        {"-q:v", number(&A::EncodeOption_QConstant, {.from = 1, .atMost = 64}), only({"prores_ks"})},
        {"-qp", number(&A::EncodeOption_QConstant, {.from = 1}), only({"libx264", "libx265"})},
    };
    QStringList options = argumentsFor(build, table);

    // MPEG-2's non-linear scale goes no coarser than this, and its encoder refuses to start above it.
    constexpr int coarsestNonLinear = 28;
    if (!ticked(&A::EncodeOption_NonLinearQuantizer)(build).isEmpty()) {
        const int qmax = advancedOf(build).EncodeOption_Qmax;
        removeOption(options, "-qmax");
        options << "-qmax" << QString::number(qmax >= 1 ? std::min(qmax, coarsestNonLinear) : coarsestNonLinear)
                << "-non_linear_quant"
                << "1";
    }
    return options;
}

void noteQuantizerStep(BuildState& build)
{
    const QString written = valueOfOption(quantizerOptions(build), "-qdiff");
    if (build.videoEncoder == "libx264" && written.toDouble() > typed::x264LargestQuantizerStep)
        build.plan.StatusVideoNotes << QString("A QDiff of %1 is one of %2 to x264: its quantizers run to %2.")
                                           .arg(written)
                                           .arg(typed::x264LargestQuantizerStep);
}

} // namespace tovicut
