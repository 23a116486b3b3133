#pragma once

#include "commandline/state/audio_chain.h"
#include "commandline/state/build_context.h"
#include "commandline/state/build_request.h"
#include "commandline/state/output_clock.h"
#include "commandline/state/output_frame.h"
#include "commandline/state/output_names.h"
#include "commandline/state/video_graph.h"

#include <QSize>
#include <QStringList>

#include <optional>
#include <vector>

namespace tovicut {

/// One source of a merge that encodes: the specifiers of its streams, empty for a kind that is not joined. A source
/// without sound, where the others have it, is joined with silence of its length.
struct MergeSegment {
    QString video;
    QString audio;
    double seconds = 0; ///< As long as the probe found it; 0 when that is not known
    int input = 0;      ///< Its file's number among the line's inputs
    /// Its sound's timestamps do not follow its samples, and are made anew from them: see `SoundNeedsStamping`.
    bool restampsSound = false;
    /// What brings its sound into the output's layout: ffmpeg's order of its channels, and our own downmix.
    QString soundFilter;
    /// Its picture is read with timestamps that begin late, and is moved to begin with its file.
    bool picturesFromStart = false;
    /// The first job's trim is cut in the graph, on the clock of its samples and frames, and not by a seek.
    bool cutInGraph = false;
};

/// A stream whose first times may lie below 0, where ffmpeg's muxer would move every stream on so that the first
/// begins at 0.
enum class EarlyStream {
    Picture,    ///< The job's own picture
    SilentLead, ///< A sound that leads with a frame of silence
};

/// What the option builders of one build share. Every `...Args` is a list of ffmpeg's arguments, without any quoting.
struct BuildState {
    BuildState(const batchObject& job, const BuildContext& context, const BuildRequest& request);

    // Settled before the first builder runs.
    const batchObject& job;
    const BuildContext& context;
    const BuildRequest& request;
    const VideoObject* video = nullptr; ///< Null when the output has no video
    bool allStreams = false;            ///< Every stream of the source goes into the output
    OutputClock clock;

    /// The result so far. Builders add their status texts, messages and preparing steps.
    RunPlan plan;
    OutputNames names;

    // Left by the video options.
    QString videoEncoder; ///< "libx264", "copy"; empty without video
    bool VideoIsCopied = false;
    bool VideoUsesCRF = false;
    /// ffmpeg fills the time from 0 to the first frame with copies of it, as it does where it writes one rate beside
    /// copied timestamps: the picture then begins at 0, wherever the source's clock begins.
    bool pictureBeginsAtZero = false;
    QSize outputSize;          ///< The page's size, or the source's, as "-s" has it; not valid when that is not written
    bool squarePixels = false; ///< The filters change the shape of the picture, and "Auto" keeps its pixels square
    /// The page's size is still to be written at the end of the chain: no filter has put a size of its own in place.
    bool pageSizeStays = false;
    qsizetype statusSizeAt = -1; ///< Where the video's status text tells the size of the frame, once it is settled
    QStringList sizeNotes;       ///< What the status notes of the page's size, where the frame keeps it
    /// Why the size that "-s" writes is not the source's nor the page's, as "128x72 becomes 720x480: GXF holds ...".
    QString sizeAdaptation;
    /// The picture from the source through each filter, and at last as it is written.
    OutputFrame frame;
    /// As it is written, in ffmpeg's name: the chosen one, the one that the muxer takes in the place of the source's,
    /// or the source's. Empty where none of them is known.
    QString pixelFormat;

    // The streams of the main output.
    std::vector<OutputAudioStream> audioStreams;
    QStringList subtitleStreams; ///< Specifiers: "0:2", "1:0"
    bool StreamMapRequired = false;
    std::vector<MergeSegment> mergeSegments;

    VideoGraph videoGraph;
    std::vector<const FilterObject*> actingVideoFilters; ///< The job's video filter records that added to the graph
    AudioChain audioChain;
    /// The "name=value" entries of the one "-x265-params", which is written for libx265 only.
    QStringList x265Params;

    // The pieces of a line, in their order.
    QStringList CustomDecodeArgs;
    QStringList InputProbeArgs; ///< Options of the source's input
    QStringList TrimStartArgs;
    /// The trim seeks on the output's clock, after the source's frames are stamped anew: see `TrimDurationArgs`.
    bool seeksOnTheOutputClock = false;
    QStringList InputArgs;
    QStringList ExtraInputArgs; ///< Grows through `addInput`
    QStringList StreamMapArgs;
    QStringList TargetArgs; ///< A "-target" that the codec options are to override
    QStringList AudioArgs;
    QStringList VideoOptionArgs;
    QStringList SubtitleArgs;
    QStringList GeneralArgs;
    QStringList AdvancedArgs;
    QStringList ContainerArgs;
    // Here stand the options made from `audioChain` and `videoGraph`.
    QStringList FilterAspectArgs; ///< The "-aspect" of padding or cropping to a ratio
    QStringList MetadataArgs;
    QStringList CustomEncodeArgs;
    QStringList TrimDurationArgs;
    QStringList ExtraOutputArgs; ///< Grows through `addOutput`

    template <typename Request>
    [[nodiscard]] bool is() const
    {
        return std::holds_alternative<Request>(request);
    }
    [[nodiscard]] bool containerIs(const QString& container) const;
    /// Whether the output is a .dv file, which the DV muxer writes whatever the container. Known once the files are.
    [[nodiscard]] bool writesDv() const;
    /// The line gives the frames of the source's picture that it encodes times anew from their count, as
    /// `stampsFramesAnew` tells of the source: only a conversion or a preview of one source, whose picture it encodes.
    [[nodiscard]] bool stampsPictureAnew() const;
    /// Whether the muxer is to leave the times of `stream` below 0 where they are ("-avoid_negative_ts disabled"),
    /// rather than move every stream on. `besidePicture`: the stream goes into the file with the picture. Known once
    /// the video options are.
    [[nodiscard]] bool keepsTimesBelowZero(EarlyStream stream, bool besidePicture) const;
    /// A DVD image and a movie made from images have no outputs beside their main one.
    [[nodiscard]] bool allowsExtraOutputs() const { return !is<DvdRequest>() && !is<ImagesRequest>(); }

    /// The job's own source, then those of the other jobs in the batch's order: the parts of a merge and the titles of
    /// a disc, as their lines read them.
    [[nodiscard]] std::vector<const batchObject*> sourcesInOrder() const;
    /// Adds an input behind the source, and returns its number.
    int addInput(const QString& path, const QStringList& options = {});
    /// Adds an audio file to the run, under the first free name.
    void addOutput(const QStringList& options, const QString& stem, const QString& extension);
    /// A path in the plan's private folder. When there can be no such folder, it is empty and the job is refused.
    QString temporaryFile(const QString& name);

    void addFilterStatus(const QString& name);
    /// Notes a piece of ffmpeg that the runs use, once.
    void uses(const FFmpegPart& part);
    /// The same for each filter of a graph that the builder wrote.
    void usesFiltersOf(const QString& graph);
    /// Keeps the job from running. The first reason stands.
    void refuse(const QString& text, const QString& explanation);

private:
    int m_inputCount = 1;
};

/// Removes the first `option` from a list of arguments, along with its value.
void removeOption(QStringList& arguments, const QString& option);
/// What follows the last `option`, which is the one that ffmpeg takes; empty when there is none.
[[nodiscard]] QString valueOfOption(const QStringList& arguments, const QString& option);

} // namespace tovicut
