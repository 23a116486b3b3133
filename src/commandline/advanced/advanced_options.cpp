/*
 * Gathers the advanced options of a job's picture by calling one function per section and joining
 * what they return. Decoder options, x265 parameters and notes go into the shared BuildState
 * instead of the returned list.
 */
#include "commandline/advanced/advanced_options.h"

#include "base/text.h"
#include "commandline/advanced/option_table.h"
#include "commandline/advanced/sections.h"
#include "commandline/limits/option_reach.h"

namespace tovicut {

QStringList BuildAdvancedOptions(BuildState& build)
{
    // Runs before the return for jobs without video, so that those get their notes too.
    for (const LeftOutRow& row :
         leftOutRowsOf(build.job, {build.videoEncoder, build.context.capabilities.majorVersion}))
        (row.ofTheSound ? build.plan.StatusAudioNotes : build.plan.StatusVideoNotes) << row.note;
    if (!build.video)
        return {};

    // Decoding options and the refusal of untyped options come before the branch for copies, and
    // so apply to a copied picture as well.
    build.InputProbeArgs << decoderOptions(build);
    option_table::refuseUntypedOptions(build);
    // A copied picture passes no encoder, which leaves only the muxer's options.
    if (build.VideoIsCopied)
        return muxerOptions(build);

    const QString& codec = build.video->codec;
    QStringList options;
    if (sameText(codec, "PRORES"))
        options << proresOptions(build);
    if (sameText(codec, "H264"))
        options << h264Options(build);
    if (sameText(codec, "H265")) {
        options << h265Options(build);
        build.x265Params << h265Parameters(build);
    }
    options << encoderCoreOptions(build);
    if (isAnyOf(codec, {"VP8", "VP9"}))
        options << vp8Options(build);
    options << frameOptions(build) << codecFlagOptions(build) << gopOptions(build) << quantizerOptions(build)
            << muxerOptions(build);

    noteLeastGopLength(build);
    noteQuantizerStep(build);
    noteSliceCount(build);
    noteVp8Speed(build);
    showMotionVectors(build);
    tagColours(build);
    markFieldOrder(build);
    return options;
}

} // namespace tovicut
