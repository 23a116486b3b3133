#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include <vector>

namespace tovicut {

/// One stream of a source as the file's own headers and index count it, without ffmpeg.
struct IndexedStream {
    QString type; ///< "video", "audio", "subtitle", or empty for another kind, as ffmpeg's counts name them
    /// As ffmpeg reads them, but for sound whose samples are all of one size, as PCM in MOV, which ffmpeg reads in
    /// bunches of samples: those count their samples, of `sampleBytes` each.
    qint64 packets = 0;
    qint64 sampleBytes = 0;
    double seconds = 0;    ///< From its first packet to the end of its last
    double gapSeconds = 0; ///< Of sound, how long it is silent between its packets by the file's clock
    double begins = 0;     ///< Where it begins to play on the file's clock, after what its edits hide
    /// How much of its first packets its edits hide, as an MP4's does of the delay of a sound's encoder: a copy into a
    /// file that keeps no such edit plays that too.
    double hiddenSeconds = 0;
    /// Of a picture, how many of its frames the file shows at the time of another (see `CountedStream::sharedTimes`).
    qint64 sharedTimes = 0;

    bool operator==(const IndexedStream&) const = default;
};

/// What probing found in a source file. A value that the file lacks is empty.
struct SourceInfo {
    QString PlayTime;    ///< "00:03:25.04", or "N/A"
    QString StartTime;   ///< "11.378667": where the timestamps of the earliest stream begin
    QString InputFormat; ///< The names of the format that ffmpeg read it as: "matroska,webm"
    /// How long its picture and sound last, from where `StartTime` begins the clock to the end of the last of them, as
    /// the file's own index tells it: a subtitle's last cue may come long after them, and a container may count a clock
    /// that begins late from 0 into `PlayTime`. 0 where the index was not counted.
    double StreamsSeconds = 0;
    /// Each of its streams in ffmpeg's order, by that same count; empty where it was not counted.
    std::vector<IndexedStream> IndexedStreams;
    /// How long its picture lasts by the same index, from the same start: the length that a job which writes it beside
    /// the sound of another file has of it. 0 where the index was not counted, or the file has no picture; of a file
    /// whose index is not counted, the length of a picture that ends within the first seconds, beside a longer sound.
    double PictureSeconds = 0;
    /// The file is shorter than its own structure says, as a copy that stopped: the length that it claims, which
    /// `PlayTime` tells, is that of every stream of it, and what ffmpeg reads of it falls short of that.
    bool IsCutShort = false;
    QString TotalBitRate; ///< "1205 kb/s"
    QString Filesize;     ///< "1.50 MB"

    // Lines of ffmpeg's report: the first video stream, and every audio and subtitle stream. See `linesOf`.
    QString VideoStreams;
    QString AudioStreams;
    QString SubtitlesStreams;
    QString SubtitlesStreamsLanguages; ///< "(eng) (und)", or "N/A"

    // Pieces of those lines, in upper case.
    QString VideoCodec;
    QString VideoBitrate;
    QString VideoResolution; ///< "1280X720"
    QString VideoSARDAR;
    QString VideoFPS; ///< "25 FPS"
    /// The picture's frames a second as its first packets come, where the report states no more than the step of its
    /// clock for its average and the frames come well below that, as a phone's 30 frames a second in a transport
    /// stream on a clock of 60, reported as "60 fps, 60 tbr": ffmpeg stamps the output at the clock's step, but its
    /// frames are counted at this. 0 where the report's average holds.
    double VideoCountedFPS = 0;
    QString VideoPixelFormat;
    /// The seconds of the file that ffmpeg reads before it tells what it holds, where its own first five seconds hold
    /// none of the picture, as in a file written with long seconds of sound ahead of it: without its first frames
    /// ffmpeg knows neither its pixel format nor how far its frames are decoded ahead of their showing, and stamps a
    /// copy of it out of order. 0 where ffmpeg's own analysis reaches the picture.
    double AnalysedSeconds = 0;
    /// The turn that a player gives the stored picture, as ffmpeg's report tells it: 0, 90, 180 or 270 degrees, counted
    /// the way that the report counts them. ffmpeg decodes the picture turned so; `VideoResolution` is already upright.
    int VideoRotation = 0;
    /// What a decoder needs to go on from one file's picture to another's, beyond the codec, its profile and pixel
    /// format: the size and checksum of the codec's own parameters, "47 0x424c0fd4", which hold the level and the
    /// reference frames, as H.264's sequence parameters do. Empty where they are not known, or the codec has none.
    QString VideoCodecParameters;
    QString AudioCodec;
    QString AudioBitrate;
    QString AudioChannels;
    QString AudioSampleRate;
    /// The first sound stream's timestamps may not follow its samples: they step back in its first seconds, as some
    /// cameras write them, its packets come in bunches that overlap, as a camera's AVI may time them, or the file is an
    /// Ogg, in which recordings of other rates may follow one another, each on a
    /// clock of its own. ffmpeg then moves the sound out of place, so the line stamps it anew from its samples.
    bool SoundNeedsStamping = false;
    /// Whether that is still to be told by a read of all of the file, as of a transport or program stream, whose
    /// packets alone tell their times, or of an AVI without an index that is longer than a walk of its chunks: the
    /// probe reads those whole where they are small enough, and else the first run finds out.
    bool SoundOrderUnread = false;
    /// Of those, ffmpeg had to move them forward as it read its first seconds: they step back in time. Or its first
    /// packets are stamped seconds before the file's clock begins, as a camera's Ogg counts its first page back from a
    /// granule that falls short, and its later ones step back to meet that clock.
    bool SoundStepsBack = false;
    /// Its picture is decoded ahead of the times at which it is shown, as B-frames are, in its first seconds.
    bool PictureDecodesAhead = false;
    /// The seconds from its picture's first key frame to the next, where its first seconds hold two; 0 where not.
    double KeyPictureSeconds = 0;
    /// Its picture is shown in the order in which it is decoded, each frame at its decoding time, in its first seconds,
    /// as a picture without B-frames is; false where that is not known.
    bool PictureShownAsDecoded = false;
    /// Each packet of its picture in its first seconds is larger than a program stream's pack, so that no two of its
    /// pictures begin in one pack, which holds the time of the first alone; false where that is not known.
    bool PictureLargerThanPacks = false;
    /// Of a program stream that was read whole, each of its pictures is shown at a time of its own, those that the file
    /// leaves without one at their decoding time; false where that is not known.
    bool PictureTimesOwn = false;
    /// Of a program stream that was read whole, a picture that the file leaves without a time at which it is shown
    /// belongs elsewhere than at its decoding time (`pictureTimesLostIn`); false where that is not known.
    bool PictureTimesLost = false;
    /// Of those, one has the decoding time at which another picture is shown, or none (`pictureTimesTakenIn`).
    bool PictureTimesTaken = false;
    /// The file is an Ogg of recordings of sound one after another, as `cat` joins them, each beginning with headers
    /// of its own.
    bool SoundChains = false;
    /// Of those, they are of other kinds of sound: a copy of its sound would carry the first one's headers for all of
    /// them.
    bool SoundChainsOtherKinds = false;
    /// Of an Ogg or a transport stream of a picture and a sound, how much later its sound ends than its picture, as its
    /// last pages or packets tell, less than 0 where the picture ends last: a camera's sound outlasts its picture by a
    /// few frames. Empty where that is not known.
    std::optional<double> SoundPastPicture;
    /// Of an Ogg of FLAC, where its granules say that its sound begins, as a recorder that began to write part of the
    /// way in leaves it: ffmpeg stamps the sound's first page from 0 all the same, and tells the length of the file
    /// from 0 to the last granule. 0 where it begins at 0, or that is not known.
    double FlacGranulesBegin = 0;
    /// Of those, how long the sound of its first page lasts.
    double FlacFirstPageSeconds = 0;
    /// The file as it was probed: its size and when it was last written. One that differs from this as it is converted
    /// has been written since, as a recording still is while its recorder runs. -1 where it was never probed.
    qint64 ProbedBytes = -1;
    QDateTime ProbedModified;
};

/// How long the source plays from its start, as "00:00:06.32": as ffmpeg tells its length, but for an Ogg of FLAC from
/// a later granule, which ffmpeg tells from 0 to its last granule.
[[nodiscard]] QString playedTimeOf(const SourceInfo& source);

} // namespace tovicut
