#pragma once

#include "base/ratio.h"
#include "base/user_message.h"
#include "model/source_info.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace tovicut {

class PrivateFolder;

enum class RunKind { Conversion, Preview, Merge, DvdImage, ImagesToMovie };

enum class DvdStandard { Pal, Ntsc };
// These two are in the order of their menus' rows.
enum class DvdShape { Wide, Standard, FullResolution, Panavision };
enum class DvdChapters { None, EveryFiveMinutes, EveryTenMinutes };

/// The choices of the make-ISO panel.
struct DvdSettings {
    QString ISOOutputFile;
    bool RemoveVOBFilesAfterISO = true;
    DvdStandard DVDPALNTSC = DvdStandard::Pal;
    DvdShape DVDSARForce = DvdShape::Wide;
    DvdChapters DVDChapters = DvdChapters::None;
};

/// An ffmpeg run that copies a subtitle stream into a file, from which the lines burn it into the picture. It has
/// succeeded when ffmpeg has and `file` is not empty. Otherwise the user is told, and the job goes on without it.
struct SubtitleExtraction {
    QStringList arguments;
    QString file;
    QString filter; ///< The filter of the lines that reads `file`
    UserMessage failure;
};

/// One ffmpeg run that copies the trimmed part of each text subtitle into a file of its own, whose cues the runner
/// then ends where the output does: ffmpeg would write a cue that begins before the end whole, and the output would
/// last as long as that cue. The lines read these files in place of the subtitles.
struct SubtitleCut {
    QStringList arguments;
    QStringList files;  ///< ASS files
    double seconds = 0; ///< The length of the output
    UserMessage failure;
};

/// An ffmpeg run that writes a photograph upright, as its orientation asks, where the line of a movie of photographs
/// reads it.
struct PictureTurn {
    QStringList arguments;
    QString picture; ///< The user's
};

/// A piece of ffmpeg that one of a plan's runs uses.
struct FFmpegPart {
    enum class Kind { VideoEncoder, AudioEncoder, SubtitleEncoder, Muxer, Filter };
    Kind kind = Kind::VideoEncoder;
    QString name;  ///< ffmpeg's: "libx264", "matroska", "vignette"
    QString shown; ///< As the user chose it: "H264", ".mkv"; empty where only ffmpeg's name tells

    bool operator==(const FFmpegPart&) const = default;
};

/// One stream that the output must hold, as the builder described it.
struct PromisedStream {
    enum class Kind { Video, Audio };
    Kind kind = Kind::Video;
    bool copied = false;
    /// It is made of a stream of the one source, rather than of another file, as a sound that the user added is.
    bool fromSource = true;
    /// Frames a second of the written picture, or samples a second of the written sound, by which ffmpeg's count of
    /// what it encoded becomes a length. 0 where it is not known.
    double rate = 0;
    /// The picture's frames a second on average where they keep the source's timing: a recording that lacks frames has
    /// fewer than `rate`. ffmpeg then repeats and drops no frame.
    double averageRate = 0;
    /// How many frames of the picture the job's filters make of each frame of the source, by which the frames that
    /// ffmpeg did not repeat become a length of the source's picture. 0 where that is not known: the graph makes the
    /// rate itself, where ffmpeg counts no repeats, or the source is read at a forced rate.
    double framesPerSourceFrame = 1;
    /// Where its timestamps begin: the source's own start, which copied timestamps keep. A muxer may count its clock
    /// from there or from 0.
    double start = 0;
    /// The line pads it to the job's end, a picture with its last frame and a sound with silence, as DV needs both in
    /// every frame: its length then tells nothing of how much of the source it holds.
    bool padded = false;
    /// The muxer carries it inside the frames of the picture and ends it with them, as DV does: it holds no more than
    /// the picture lasts, however much of it ffmpeg handed over.
    bool endsWithPicture = false;
    /// The muxer writes the sound in blocks of this many samples and fills the last with silence, as GXF does, so that
    /// the sound may run on past the source's end by up to one block: 0 for none.
    int samplesInPacket = 0;
    /// Packets that ffmpeg counts as muxed which the muxer writes into the stream's header rather than as packets of
    /// their own: FLAC's encoder ends with one that carries its header alone.
    int headerPackets = 0;
    /// Its length is not bound by the source's: a sound of another file, a tempo that slows it, a picture read at a
    /// forced rate, or options of the user's own, of which any may loop or stretch it. Only this stream is then free
    /// to outlast the job; the others are held as ever.
    bool mayRunLonger = false;
    /// Its timestamps may begin after the output's clock does by as long as options of the user's own delay it: the
    /// output's clock then spans more than its streams hold, and tells nothing of gaps.
    bool mayBeginLate = false;
    /// The latest that its timestamps begin after the output's clock does, where that is known, as a sound of another
    /// file at its offset: the output's clock may span that more than the stream holds.
    double latestStart = 0;
    /// The muxer writes the sound's packets one after another without times of their own, as AVI does, and a player
    /// plays them so: a packet that ffmpeg stamps past the one before bunches nothing up there.
    bool playsInOrder = false;

    bool operator==(const PromisedStream&) const = default;
};

/// A few frames of a picture of that rate, or a few packets of sound where there is none: how far a muxer and an
/// encoder may end a stream from where it was asked to end, and how far a source's streams may end apart.
[[nodiscard]] inline double endingLeeway(double frameRate)
{
    constexpr double fewFrames = 4;
    constexpr double leastLeeway = 0.25;
    return frameRate > 0 ? std::max(leastLeeway, fewFrames / frameRate) : leastLeeway;
}

/// One source of a join that encodes, as its line reads it.
struct PromisedPart {
    QString name;  ///< Its file's, for the user
    int input = 0; ///< Its number among the line's inputs
    /// How long the line takes it for: the first one as its trimming leaves it. 0 where that is not known, as of a raw
    /// stream, whose frames ffmpeg counts at a rate of its own guess.
    double seconds = 0;
    /// The join leaves out its picture or its sound, and its length may be that of the one left out.
    bool claimMayBeLeftOut = false;

    bool operator==(const PromisedPart&) const = default;
};

/// What the written output must hold for a run to count as done. Each field asks only what the job settles: a file that
/// holds all that ffmpeg wrote, with these streams, each about as long as the job asks.
struct OutputPromise {
    /// In the order of the output's streams. A line of the user's own promises none.
    std::vector<PromisedStream> streams;
    /// The length that the job asks for, as the source's header claims it; 0 where the claim is not to be trusted for
    /// the streams that the job writes, or not known.
    double seconds = 0;
    /// The output may rightly end before `seconds`: a limit of the user's own, the shortest stream, a faster tempo.
    bool mayEndEarly = false;
    /// ffmpeg reads the one source from its start to its end, as a conversion without limits does.
    bool readsWholeSource = false;
    /// ffmpeg reads the sources of a merge one after another, each whole but for a trim of the first.
    bool joinsSources = false;
    /// The sources of a join that encodes, in the order in which they are joined: each is read as an input of its own,
    /// and held to its own length.
    std::vector<PromisedPart> parts;
    /// Where the source's timestamps begin. A container may count its length from there or from 0, as Matroska does,
    /// and ffmpeg 5 for MP4: `seconds` then holds that start as well.
    double sourceStart = 0;
    /// The source's own index was counted as it was probed, and added up: a file cut short has none that does.
    /// `seconds` is then the length of its picture and sound by that index, from where its clock begins.
    bool sourceCounted = false;
    /// Where the one source is shorter than its own structure says, the length that it claims, which every stream that
    /// the job reads of it must reach: also where the job's length is another's, as a sound of another file that runs
    /// on longer. 0 for a source that is whole, or not read from its start to its end.
    double cutSourceSeconds = 0;
    /// The source's frames carry times of their own. Those of a raw stream are ffmpeg's guess, as is the rate that its
    /// report tells, which ffmpeg 7 gives as 25 for any: its frames are not counted by that rate.
    bool sourceIsTimed = true;
    /// The job leaves out the source's picture or its sound, and the length that the source claims, that of its
    /// longest stream, may be that of the one left out: a picture that outlasts its sound.
    bool claimMayBeLeftOut = false;
    /// The source's sound steps back in time, so that the span of its packets tells nothing of how long it is.
    bool sourceStepsBack = false;
    /// Its sound may step back further on, as an Ogg's may, unseen by the probe.
    bool sourceMayStepBack = false;
    /// How long a conversion's trim is, 0 for none: each stream of the source must hold that much, or all that ffmpeg
    /// decoded of it past the trim's start where the source ends first.
    double trimSeconds = 0;
    /// Where the trim begins in what ffmpeg decoded: into the source, where ffmpeg decodes it from its start and the
    /// output seeks, as for frames stamped anew. Where the input seeks, ffmpeg decodes from there, the sound from
    /// about where the trim begins and a picture from the key frame before: its count then tells nothing of the trim.
    std::optional<double> trimStartInCount;
    /// The frames a second of the one source's picture, as its probe found them, at which ffmpeg's count of the frames
    /// that it decoded becomes a length where ffmpeg's report of the source states a rate well above it: the step of a
    /// transport stream's clock, 60 for a phone's 30 frames a second. 0 where the report's rate holds.
    double sourcePictureRate = 0;
    /// The streams of the one source, in ffmpeg's order, as the source's own index counts them, where a conversion
    /// reads it whole: what a copy of each must hold. Empty where the source was not counted.
    std::vector<IndexedStream> sourceStreams;
    /// The source's index times each picture where it is decoded, not where it is shown, as AVI's does: a picture
    /// decoded ahead of its showing is seen from the first frame that its decoder gives out, which only its first
    /// frames tell. Where its picture and sound begin is read from those, as of a source whose index was not counted.
    bool sourceIndexTimesDecoding = false;
    /// Where in the one source, or in the first of a join, the output begins: the start of the first job's trim, 0
    /// where it is read from its start. Its picture and sound are read from there as a player that seeks there meets
    /// them, and the output's are held in step with them.
    double beginsInSource = 0;
    /// The options before the source's "-i" that read it from there on the clock of its own picture and sound, as the
    /// line reads it: "-ss" and the time where it is cut, and more where ffmpeg's clock is not the source's own.
    QStringList readsSourceWith;

    [[nodiscard]] bool promises(PromisedStream::Kind kind) const
    {
        return std::ranges::any_of(streams, [kind](const PromisedStream& stream) { return stream.kind == kind; });
    }
    /// Whether any of its streams may rightly outlast `seconds` (see `PromisedStream::mayRunLonger`).
    [[nodiscard]] bool mayRunLonger() const { return std::ranges::any_of(streams, &PromisedStream::mayRunLonger); }
    /// Lets every stream outlast `seconds` and begin late, as options of the user's own may make any of them.
    void freeEveryStream()
    {
        for (PromisedStream& stream : streams) {
            stream.mayRunLonger = true;
            stream.mayBeginLate = true;
        }
    }

    bool operator==(const OutputPromise&) const = default;
};

/// The sample rate and the channels in which a line writes a sound, "Original" made of the source's; 0 where it is
/// not known.
struct WrittenSound {
    int sampleRate = 0;
    int channels = 0;
};

/// The picture that a plan's lines write.
struct WrittenFrame {
    QSize size;
    Ratio sar; ///< The shape of a pixel
    Ratio dar; ///< The shape in which a player shows the frame
};

/// Everything that one run of a job needs, fixed when the job is queued. Later changes to the job do not reach it.
struct RunPlan {
    RunKind kind = RunKind::Conversion;

    /// Why the job cannot run. Nothing else of such a plan counts.
    std::optional<UserMessage> refusal;
    /// For the user to see now; the job runs all the same.
    std::vector<UserMessage> messages;

    /// Of a movie of photographs: ffmpeg runs that write each picture that asks for a turn upright into the private
    /// folder, where the line reads the sequence. ffmpeg 7 goes on turning the pictures after a turned one.
    std::vector<PictureTurn> pictureTurns;

    // The steps before the lines. Each is the arguments of one ffmpeg run, and empty when it is not needed.
    std::optional<SubtitleExtraction> subtitleExtraction;
    std::optional<SubtitleCut> subtitleCut;
    QStringList cropScan;
    /// The frame that the crop scan looks at: the first source's. A DVD image crops each of its sources by the same
    /// share of its own frame.
    QSize cropScanFrame;
    QStringList loudnessScan; ///< Reports a "max_volume" for each stream; the loudest counts
    /// Copies the first sound of a source that the probe did not read whole into checksums, where only all of it tells
    /// whether the sound needs stamping anew: see `SoundOrderUnread`.
    QStringList soundOrderScan;

    /// The encoders, muxers and filters that the runs use, as the builder chose them; what the user typed is not here.
    std::vector<FFmpegPart> ffmpegParts;

    // ffmpeg's arguments as the user reads and edits them. See commandline/stored_line.h for running one.
    QString encode_FFmpegCommandLine; ///< Writes the output
    QString encode_FFmpegCommandLinePass1;
    QString encode_FFmpegCommandLinePass3; ///< The middle one of three passes

    bool EncodeNeedsFONTCONFIGPATH = false;
    QString fontconfigFolder; ///< The value for FONTCONFIG_PATH

    QStringList AllSourceFiles; ///< One, or those of all jobs for a merge and a DVD image
    QStringList filterFiles;  ///< What the filters of the lines open by name: a picture to lay over, subtitles to burn
    QString outputFile;       ///< The result of the run: the converted file, the preview file or the DVD image
    QStringList extraOutputs; ///< Audio streams and channels in files of their own
    QString jobOutputFile;    ///< What the job remembers as its output; a preview and a DVD run do not write it
    /// The output is a file that a line of the user's own names in place of the job's. ffmpeg writes it where the line
    /// says, and it is judged there and keeps that name.
    bool outputIsUsers = false;
    QString passLogPrefix; ///< What the statistics of the passes are named after; empty for one pass

    double expectedSeconds = 0; ///< The length of the output; 0 when it is not known
    /// Checked against the output once the lines have run; none for a run whose result is no media file to read back.
    std::optional<OutputPromise> promise;
    int expectedFrames = 0; ///< The same in frames, for a movie made from images

    DvdSettings dvd;
    QStringList VOBFiles; ///< One for each source of a DVD image
    /// How long each source's VOB file lasts: the first one's as its trimming leaves it. 0 where it is not known.
    std::vector<double> VOBSeconds;
    /// What each VOB file must hold, as the output of a conversion of its source; none where the line is the user's.
    std::vector<OutputPromise> VOBPromises;
    /// The first job's trimming of a DVD image, which cuts its own source alone: the options of that input and of its
    /// VOB file. The line of all sources holds neither.
    QStringList firstSourceStart;
    QStringList firstSourceEnd;
    /// For each source of a DVD image, the options before its "-i" that read it on its own clock (`readOnOwnClock`), as
    /// words joined; empty where every source is read on ffmpeg's.
    QStringList VOBSourceClocks;
    /// For each source of a DVD image, where its sound comes from, and the lavfi source of the silence that stands in
    /// for the sound of a source that has none; empty where the line maps the sound itself.
    QStringList VOBSoundStreams;
    QStringList VOBSilence;
    /// For each source of a DVD image, the filter that its sound begins with: stamped anew from its samples where its
    /// timestamps may step back, "anull" where not; empty where no source's may.
    QStringList VOBSoundStamps;
    /// For each source of a DVD image, the filter that brings its own sound into what the disc's format takes, as the
    /// first source's own layout decides for it: "anull" where it needs none; empty where no source's needs one.
    QStringList VOBSoundShapes;

    /// Holds the temporary files that the plan names, the preview among them. Null when there are none.
    std::shared_ptr<PrivateFolder> privateFolder;

    /// As the builder settled it: the one answer that the status, the refusals and the pages read. None where it is not
    /// known before the run, or the video is copied.
    std::optional<WrittenFrame> frame;
    QString StatusVideoText;
    /// Why the video's values differ from what the job asks, in sentences: the status line itself is terse, so they go
    /// into its tool tip.
    QStringList StatusVideoNotes;
    /// Why the size of the video page does not reach the output, as the build found it; empty where it does.
    QString chosenSizeUnused;
    /// For each audio stream of the job, in its order, what its sound is written in: the Audio page holds the bitrates
    /// of its menu to that, as the refusal of a stored bitrate does. Empty where the build did not come so far.
    std::vector<WrittenSound> writtenSounds;
    QString StatusAudioText;
    /// The same for the sound, in sentences.
    QStringList StatusAudioNotes;
    QString StatusSubtitlesText;
    QString StatusFilterText;

    [[nodiscard]] bool checkCropDetectSize() const { return !cropScan.isEmpty(); }

    /// The lines in the order in which they run.
    [[nodiscard]] QStringList lines() const;
    /// Every file that the run leaves behind.
    [[nodiscard]] QStringList outputs() const;
};

} // namespace tovicut
