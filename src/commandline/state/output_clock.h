#pragma once

#include "commandline/state/build_context.h"
#include "commandline/state/build_request.h"
#include "commandline/state/trimming.h"

#include <QStringList>

#include <optional>

namespace tovicut {

/// The rows of the video page's sync menu: how ffmpeg stamps the frames that it writes.
enum class VideoSync { Automatic, EachFrame, DuplicatedFrames, PassedFrames };

/// When the output begins, how long it lasts and at what rate its frames follow one another, worked out once from the
/// whole job. The line, the status and the key frames read this; none of them asks the source or the records again.
struct OutputClock {
    std::optional<TimeRange> range; ///< The part of the source that is read: the job's trimming, or a preview's
    double sourceSeconds = 0;       ///< The whole input, so all sources of a merge; 0 when it is not known
    /// What the job's own trimming leaves of that, which in a merge that encodes cuts the first source alone. Fades
    /// count back from it.
    double seconds = 0;
    double sourceStart = 0; ///< Where the source's timestamps begin, which copied ones keep
    /// How long the picture and sound that the line writes last, from where the output's clock begins, trimmed as
    /// `seconds` is: the length that a format which ends with its picture or its shortest stream is padded to. The
    /// source's part is its own index, where the program counted it, or else the source's length only where it holds
    /// no subtitles, whose last cue may come long after them, and its clock begins at 0 or its container is known to
    /// count the length from 0 or from where it begins; a sound of another file lasts from its offset to its end. 0
    /// where one of them is not known before the run.
    double streamsSeconds = 0;

    /// The rate at which the output's frames are stamped: the chosen one, the target's, the one that the source is read
    /// at where the line writes none, or else the source's own. 0 when none is known.
    double frameRate = 0;
    /// How many frames the job's filters give for each that they take, where the output keeps the rate that they give:
    /// `frameRate` is then that many times the rate of the picture that enters them. 1 elsewhere.
    double filterRateFactor = 1;
    /// How many frames the job's filters give for each that they take, whatever rate the output is then given.
    double filterFrameFactor = 1;
    /// The rate that the source's frames are read at where it is forced; 0 where they keep their timestamps.
    double decodingRate = 0;
    /// The chosen rate, or else the source's average ("fps"). Where frames are missing, as in a recording of variable
    /// rate, only the average gives the picture the length of its sound, and only it tells how many frames a second
    /// cost.
    double averageFrameRate = 0;
    /// The output keeps the timestamps of the source, which may begin anywhere, also after a seek.
    bool copiesTimestamps = false;
    VideoSync sync = VideoSync::Automatic;
    /// The line gives the frames `frameRate` of its own, where they would otherwise keep the source's timing.
    bool writesRate = false;
    /// A target type gives them the rate of its standard, which ffmpeg 7 takes only together with a constant rate.
    bool targetWritesRate = false;
    /// The source's frames keep no one rate, and the output has one: the graph gives each slot of `frameRate` the
    /// frame that the source shows at its time. ffmpeg's constant rate would rather give each frame a slot of its own
    /// and push the crowded ones late, so that the picture ran past its sound; the graph repeats and drops none that
    /// ffmpeg counts. A disc's titles, each of a rate of its own, are brought into its rate so too.
    bool resamplesByTime = false;
    /// The source's frames keep no one rate, and the output is to have one where its encoder or muxer gives it one,
    /// as `resamplesByTime` or a rate in the graph gives it.
    bool mayResample = false;

    /// Each frame keeps the time that it has, whatever rate is asked for.
    [[nodiscard]] bool keepsTimestamps() const
    {
        return sync == VideoSync::EachFrame || sync == VideoSync::PassedFrames;
    }
    /// ffmpeg fills the time before the first frame with copies of it when it writes a constant rate, and copied
    /// timestamps may begin seconds after 0. A rate filter in the graph begins with the first frame instead, and the
    /// frames then keep the times that it gives them.
    [[nodiscard]] bool ratesInGraph() const
    {
        return copiesTimestamps && frameRate > 0 && !targetWritesRate
               && (writesRate || sync == VideoSync::DuplicatedFrames);
    }

    /// Where the output's clock begins, on the clock on which ffmpeg hands the source's frames and packets to the
    /// filters: 0, where it counts the source's time from the file's start, or that start where the timestamps are
    /// copied.
    [[nodiscard]] double streamsBegin() const { return copiesTimestamps ? sourceStart : 0; }
    /// The time of a stream's first frame where it is stamped anew, as an expression of ffmpeg's filters: its own first
    /// timestamp, which keeps a stream that begins late where it begins, but never before `streamsBegin`. An Ogg's
    /// reader counts the packets of the first page back from its granule, and a camera's granule that falls seconds
    /// short of them stamps the first sound seconds before the file's start, which ffprobe states as 0 all the same:
    /// kept there, the sound was cut by an MP4's edit list or moved the picture seconds late in Matroska.
    [[nodiscard]] QString firstStamp() const;
    /// The same for a bitstream filter, which counts in the stream's own ticks.
    [[nodiscard]] QString firstPacketStamp() const;

    /// The output options that end the output with `range`. Copied timestamps go on counting the source's time, in
    /// which "-t" would end the output before its first frame.
    [[nodiscard]] QStringList rangeEnd() const;
    /// The input options of a file that plays beside the source from `offset` on, "1.5" or "00:00:01.5" in ffmpeg's
    /// syntax, so that the output holds of it what belongs to the part of the source that is read.
    [[nodiscard]] QStringList besideSource(const QString& offset) const;
};

[[nodiscard]] OutputClock clockOf(const batchObject& job, const BuildContext& context, const BuildRequest& request);

/// How long a source's picture and sound last from its first timestamp: as its own index tells, where it was counted,
/// or else its length less a late start that it counts in, as Matroska states it and ffmpeg 5 reads an MP4's.
[[nodiscard]] double ownSecondsOf(const batchObject& job, int ffmpegVersion);

/// Where the clock of an Ogg of FLAC that a recorder began part of the way in begins, as its granules tell: ffmpeg
/// reads its picture and its later pages of sound on that clock, and stamps its first page of sound from 0 all the
/// same. 0 for any other source.
[[nodiscard]] double granuleClockBegins(const batchObject& source);

/// The options before a source's "-i" that read it from `seek` on (its "-ss"; none where it is read from its start), on
/// the clock of its own picture and sound, where ffmpeg's is not that: an Ogg of FLAC from a later granule is read from
/// where its granules begin, its first page of sound beside its picture.
[[nodiscard]] QStringList readOnOwnClock(const batchObject& source, std::optional<double> seek);

/// The rate that ffmpeg reads from the timestamps ("tbr"), which is the rate that a recording was made at.
[[nodiscard]] double nominalFrameRateOf(const batchObject& job);

/// Whether the source's frames keep no one rate: they lie on a clock far finer than the rate at which they come, as a
/// phone's recording of variable rate stamps them, so that some come closer than a frame of their average rate.
[[nodiscard]] bool framesKeepNoRate(const batchObject& job);

/// Whether the source's frames are stamped anew from their count at the source's rate, as the line does: a picture in
/// Ogg, Theora or VP8, has one rate, set in its header, and a camera's pages may give its frames times that step back
/// or jump ahead, which ffmpeg would drop them for or fill with copies of the frame before.
[[nodiscard]] bool stampsFramesAnew(const batchObject& job);

/// A deinterlacer told to take interlaced frames alone, over a source whose frames are progressive: it has nothing to
/// do, yet ffmpeg 5 doubles every frame where 7 passes them on, so the job leaves it out.
[[nodiscard]] bool deinterlacesNothing(const batchObject& job, const FilterObject& filter);

} // namespace tovicut
