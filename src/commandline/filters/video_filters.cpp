/*
 * Turns the job's filter records, in their order, into the text of the video graph. A record's
 * typed text and timecode are checked first. Its kind is then looked up in two tables: one of
 * functions that need the record alone, one of functions that work on the whole build. Refusals,
 * statuses and notes gather in the build, and the loop goes on after a refusal. A record counts as
 * acting only if the graph grew while it was handled. New timestamps, where the build asks for
 * them, go in front once the loop is done.
 */
#include "commandline/filters/video_filters.h"

#include "base/numbers.h"
#include "base/typed_values.h"
#include "commandline/filters/colour_filters.h"
#include "commandline/filters/effect_filters.h"
#include "commandline/filters/field_filters.h"
#include "commandline/filters/geometry_filters.h"
#include "commandline/filters/overlay_filters.h"
#include "commandline/state/output_clock.h"
#include "model/filter_kind.h"
#include "model/typed_fields.h"

#include <QDir>

namespace tovicut {
namespace {

using enum FilterKind;

/// A filter whose text follows from its record alone. Its status shows even when that text is empty.
struct PlainFilter {
    FilterKind kind;
    QString (*text)(const FilterObject&);
    const char* status;
};

// The order of the rows has no effect on the graph, but a kind may stand only once in both tables
// together: the loops do not stop at a match, so a second row would add the filter twice.
constexpr PlainFilter plainFilters[] = {
    {Telecine, telecineFilter, "Telecine"},
    {Yadif, yadifFilter, "Yadif"},
    {KernelDeinterlacing, kernelDeinterlaceFilter, "Kerndeinterlace"},
    {W3FDeinterlacing, w3fDeinterlaceFilter, "W3F Deinterlacing Filter"},
    {TemporalInterlacing, temporalInterlaceFilter, "Tinterlace"},
    {InterleaveFields, interleaveFilter, "(De)Interleave Fields"},
    {Dejudder, dejudderFilter, "Dejudder"},
    {ColorBalance, colourBalanceFilter, "Color Balance"},
    {ColorMatrix, colourMatrixFilter, "Convert Color Matrix"},
    {ColorCurves, curvesFilter, "Color Curves"},
    {HistogramEq, histogramFilter, "Color Histogram EQ"},
    {Vignette, vignetteFilter, "Vignette"},
    {DctDenoise, dctDenoiseFilter, "DTCDNoiz"},
    {Denoise3D, denoise3DFilter, "3D Denoise"},
    {Boxblur, boxblurFilter, "Boxblur"},
    {Unsharpen, unsharpFilter, "(Un)Sharpen"},
    {EnhancedLbg, codebookFilter, "Enhanced LBG"},
    {EdgeDetect, edgeDetectFilter, "Edge Detect"},
    {RenderTimecode, timecodeFilter, "Render Timecode"},
    {DrawText, drawTextFilter, "Draw Text"},
};

/// The typed fields of a filter that draws text: drawtext fails half-way on one that it cannot read. A position may be
/// an expression of drawtext's own.
void refuseUntypedText(BuildState& build, const FilterObject& filter, FilterKind kind)
{
    struct Typed {
        FilterKind kind;
        QString FilterObject::*field;
        const char* name;
        std::optional<TypedRule> size; ///< None for a position
    };
    // One row for each typed field, read through a pointer to its member. A kind without a row
    // passes unchecked.
    static const Typed fields[] = {
        {DrawText, &FilterObject::DrawTextSize, "size of the drawn text", typed::fontSize},
        {DrawText, &FilterObject::DrawTextPosX, "position X of the drawn text", std::nullopt},
        {DrawText, &FilterObject::DrawTextPosY, "position Y of the drawn text", std::nullopt},
        {RenderTimecode, &FilterObject::RenderTimecodeFontSize, "font size of the rendered timecode", typed::fontSize},
    };
    // A position such as "(w-text_w)/2" or an empty one passes, and "abc" is refused. Name and
    // text go into the message in one call, so that a "%1" in what was typed stays as it is.
    for (const Typed& typed : fields) {
        const QString& text = filter.*typed.field;
        if (typed.kind == kind && !(typed.size ? isTyped(*typed.size, text) : isTextPosition(text)))
            build.refuse(QString("The %1 \"%2\" is not one that it takes.").arg(typed.name, text),
                         typed.size
                             ? howToType(*typed.size)
                             : QString("Type a number of pixels between -%1 and %1, such as 16, or an expression of "
                                       "drawtext's sizes, such as (w-text_w)/2.")
                                   .arg(numberText(farthestTextPosition)));
    }
}

void addPlainFilter(BuildState& build, const QString& text, const QString& status)
{
    // Without this an empty text would enter the graph's list, and the filter would be recorded as
    // acting though it draws nothing.
    if (!text.isEmpty())
        build.videoGraph.append(text);
    build.addFilterStatus(status);
}

// Stands between the two tables' ways: the text also depends on the build's capabilities, so that
// the function does not fit a row of plainFilters.
void addMotionDeinterlacing(BuildState& build, const FilterObject& filter)
{
    addPlainFilter(build, motionDeinterlaceFilter(filter, build.context.capabilities),
                   "Motion-compensation Deinterlacing");
}

/// A filter that reads or changes more of the build, and gives its own status.
struct DependentFilter {
    FilterKind kind;
    void (*add)(BuildState&, const FilterObject&);
};

// These append to the graph themselves, and one of them may add nothing or several filters: a fade
// in and a fade out come from one record.
constexpr DependentFilter dependentFilters[] = {
    {Padding, addPadding},
    {Cropping, addCropping},
    {Scale, addScaling},
    {Rotate, addRotation},
    {Watermark, addWatermark},
    {VideoFade, addVideoFades},
    {MotionDeinterlacing, addMotionDeinterlacing},
};

} // namespace

void BuildVideoFilters(BuildState& build)
{
    // The job's order is the order in the graph: a watermark listed after a scale is laid on the
    // scaled picture, one listed before it is scaled along.
    for (const FilterObject& filter : build.job.EncodeFilterObjects) {
        const std::optional<FilterKind> kind = kindOf(filter);
        // Skipped before anything is written, so that not even a status shows.
        if (deinterlacesNothing(build.job, filter))
            continue;
        // drawtext refuses to start on a timecode that it cannot read, and carries frames beyond a second into it. A
        // ";" at 25 frames a second becomes a ":", and the job says so.
        if (kind == RenderTimecode && !isTypedTimecode(filter.RenderTimeCodeStart))
            build.refuse(QString("The start time \"%1\" of the rendered timecode is no timecode.")
                             .arg(filter.RenderTimeCodeStart),
                         howToType(TypedKind::Timecode));
        else if (const QString misfit =
                     timecodeMisfit(filter.RenderTimeCodeStart, filter.RenderTimecodeType == 0 ? 25.0 : 30000.0 / 1001);
                 kind == RenderTimecode && !misfit.isEmpty() && !misfit.startsWith("Frames are dropped"))
            build.refuse(QString("The start time %1 of the rendered timecode is no time of its clock.")
                             .arg(filter.RenderTimeCodeStart.trimmed()),
                         misfit);
        if (kind)
            refuseUntypedText(build, filter, *kind);
        // Taken before both tables, as either may append.
        const qsizetype filtersBefore = build.videoGraph.filterCount();
        for (const PlainFilter& plain : plainFilters) {
            // A record of no known kind holds an empty optional, which equals no row's kind.
            if (plain.kind == kind) {
                addPlainFilter(build, plain.text(filter), plain.status);
                build.plan.StatusVideoNotes << effectAdaptations(filter);
            }
        }
        // Has to follow the loop above, which has just appended the "tinterlace" that doubles the
        // height.
        if (kind == TemporalInterlacing && weavesFields(filter))
            addWeave(build);
        for (const DependentFilter& dependent : dependentFilters) {
            if (dependent.kind == kind)
                dependent.add(build, filter);
        }
        if (build.videoGraph.filterCount() > filtersBefore) {
            // Points into the job's own list, which must therefore stay unchanged for as long as
            // these pointers are used.
            build.actingVideoFilters.push_back(&filter);
            // Only a file that a filter in the graph reads is listed. A relative path is completed
            // from the current folder.
            if (const QString& file = kind == ColorCurves ? filter.CurvesASVFile
                                      : kind == Watermark ? filter.WatermarkFile
                                                          : QString();
                !file.isEmpty())
                build.plan.filterFiles << QDir().absoluteFilePath(file);
        }
    }
    // First of all, so that every filter sees the frames in their order, as the sound is stamped from its samples.
    if (build.stampsPictureAnew())
        build.videoGraph.prepend(framesStampedFromCount(build.clock.firstStamp()));
}

} // namespace tovicut
