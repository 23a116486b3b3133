/*
 * Writes the quantizer limits and the constant quantizer, and notes where x264 will take a value
 * as a smaller one. `noteQuantizerStep` builds the list again through `quantizerOptions` and reads
 * its values from there, so its notes speak of what is written, not of the raw settings.
 */
#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"
#include "model/typed_fields.h"

#include <algorithm>
#include <utility>

namespace tovicut {

using namespace option_table;

QStringList quantizerOptions(const BuildState& build)
{
    // The last three rows read one field under conditions that exclude each other, so at most one
    // of them is written. A stored 80 becomes "-qp 80" for libx264, "-q:v 64" for prores_ks and
    // "-q:v 80" for the other encoders.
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
        // The table may have written this option already, and a second one must not join it.
        removeOption(options, "-qmax");
        // An unset maximum takes the limit itself: 0 gives 28, 40 gives 28 and 20 stays 20.
        options << "-qmax" << QString::number(qmax >= 1 ? std::min(qmax, coarsestNonLinear) : coarsestNonLinear)
                << "-non_linear_quant"
                << "1";
    }
    return options;
}

void noteQuantizerStep(BuildState& build)
{
    // x264 quantizes a picture of 8 bits to 51 at the coarsest, and takes 52 as that.
    constexpr int coarsest8Bits = 51;
    const QStringList options = quantizerOptions(build);
    const bool deeper = build.pixelFormat.contains("10") || build.pixelFormat.contains("12");
    for (const auto& [option, name] : {std::pair{"-qmin", "Qmin"}, std::pair{"-qmax", "Qmax"}}) {
        // A text that is no number reads as 0, so an option that was left out raises no note. At 8
        // bits 51 passes silently and 52 is noted.
        if (const QString written = valueOfOption(options, option);
            build.videoEncoder == "libx264" && !deeper && written.toInt() > coarsest8Bits)
            build.plan.StatusVideoNotes << QString("A %1 of %2 is one of %3 to x264: it quantizes a picture of 8 bits "
                                                   "to %3 at the coarsest.")
                                               .arg(name, written)
                                               .arg(coarsest8Bits);
    }
    const QString written = valueOfOption(options, "-qdiff");
    if (build.videoEncoder == "libx264" && written.toDouble() > typed::x264LargestQuantizerStep)
        build.plan.StatusVideoNotes << QString("A QDiff of %1 is one of %2 to x264: its quantizers run to %2.")
                                           .arg(written)
                                           .arg(typed::x264LargestQuantizerStep);
}

} // namespace tovicut
