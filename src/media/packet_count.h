#pragma once

#include "media/byte_reader.h"
#include "media/stream_line.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tovicut {

/// One stream of a file as its own headers and index tell it.
struct CountedStream {
    StreamKind kind = StreamKind::Other;
    /// As ffmpeg reads them, but for sound whose samples are all of one size, as PCM in MOV, which ffmpeg reads in
    /// bunches of samples: those count their samples.
    std::int64_t packets = 0;
    /// Where every sample has this one size, in bytes, as PCM has in MOV; 0 where each has its own.
    std::int64_t sampleBytes = 0;
    /// Where its first packet begins and where its last one ends on the file's clock, in seconds, where the file tells
    /// how long the last one lasts, and else where it begins; both 0 where it has no packet.
    double begins = 0;
    double ends = 0;
    /// Of sound: how long it is silent between its packets by the file's clock, where a packet begins later than the
    /// one before ends. A container that plays its sound's packets one after another, without their times, closes that
    /// up.
    double gapSeconds = 0;
    /// Of sound: how many of its packets begin no later than the one before, by the file's clock, which ffmpeg moves
    /// forward past it as it reads them, and so plays the sound bunched up.
    std::int64_t stepsBack = 0;
    /// How much of what it holds from its first packet on the file's edits hide, as a player plays it: an MP4's edit
    /// that begins inside the media skips what precedes, as it skips the samples with which an encoder primes a sound.
    double hiddenSeconds = 0;
    /// Of a picture in one of the MP4 family: how many of its frames the file shows at the time of another frame, where
    /// a player shows one of the two and never the other.
    std::int64_t sharedTimes = 0;
};

/// What a file holds, counted packet by packet from its own headers and index, without decoding and without ffmpeg.
struct PacketCount {
    std::vector<CountedStream> streams; ///< In the order in which ffmpeg numbers them
    /// The length that its header states, which ffmpeg reports as its duration.
    double statedSeconds = 0;
    /// Where the count has read what `unfinishedMark` reads, that mark: an MP3 walked frame by frame to its end, as
    /// many frames as its first one states, is finished, and an hour of it need not be walked twice.
    std::optional<QString> unfinished;
};

/// The most packets that a count walks. A walk costs about a microsecond for each packet of its own size, and ffmpeg
/// takes some 80 ms to load and look at the end of a file: beyond that many, ffmpeg costs as little or less.
inline constexpr std::int64_t mostCountedPackets = 60'000;

/// Counts a Matroska or WebM file, one of the MP4 family (MP4, MOV, M4A, 3GP), an AVI of one list with its index at its
/// end, or an MP3 file whose first frame tells how many follow, as ffmpeg writes them. Nothing where the file is of
/// another kind, or holds what this cannot count or what does not add up, as a piece that runs past the end of the file
/// or an index that points outside its packets: ffmpeg is then the one to read it.
[[nodiscard]] std::optional<PacketCount> countPackets(ByteSource& source);

/// Whether ffmpeg plays a sound bunched up, so many of whose packets begin no later than the one before: it moves each
/// of them forward past the one before. Recordings joined end to end step back once at each join, which costs nothing:
/// only a share of the packets tells the one from the other.
[[nodiscard]] constexpr bool isBunched(std::int64_t stepsBack, std::int64_t packets)
{
    constexpr std::int64_t bunchedPercent = 1;
    return stepsBack * 100 > packets * bunchedPercent;
}

/// Of a sound's packets, counted by how many follow the one before by each step on the file's clock, and as long from
/// the first to the last: how many more there are than that span holds at the usual step. A sound whose clock stands
/// still plays bunched up by as many; one whose clock stands still for a packet and then catches up plays each packet
/// in its place.
[[nodiscard]] std::int64_t notAccountedFor(const std::map<std::int64_t, std::int64_t>& steps, std::int64_t span);

/// A sound's packets as a walk of a file's pieces in their order met them.
struct SoundInOrder {
    CountedStream sound;
    /// Whether the walk met all of them: it stops at the most packets that a count walks.
    bool isWhole = true;
};

/// The MP3 of an AVI that `countPackets` leaves to ffmpeg, as one without an index, cut short or not, or with more
/// entries than a count walks: its packets and how many of them stand still, as ffmpeg reads its chunks in their order,
/// up to the most packets that a count walks. Nothing for other files and other sound.
[[nodiscard]] std::optional<SoundInOrder> aviSoundInOrder(ByteSource& source);

/// The sound of an FLV file as its tags give it, each stamped in milliseconds, in their order: its packets and how many
/// of them stand still or step back, as ffmpeg reads them, up to the most packets that a count walks. Nothing for a
/// file of another kind.
[[nodiscard]] std::optional<SoundInOrder> flvSoundInOrder(ByteSource& source);

/// What a file's headers tell of its pictures, before ffmpeg has looked at it.
struct PictureHead {
    double statedSeconds = 0;     ///< The length that its header states, which ffmpeg reports as its duration
    int pictures = 0;             ///< Its streams of pictures
    double keyPictureSeconds = 0; ///< From its first picture's first key frame to the next, as decoded; 0 for one
};

/// The head of one of the MP4 family, read from its headers alone, however many packets it holds; nothing for a file
/// of another kind, or one whose headers do not add up.
[[nodiscard]] std::optional<PictureHead> pictureHeadOf(ByteSource& source);

/// Whether `countPackets` may know a file of this name, by its extension.
[[nodiscard]] bool mayCountPackets(const QString& path);
/// The same for a file that ffmpeg has written for the program, which an MP3 is too: its frames tell what ffmpeg's look
/// at it would, without the cost of starting ffmpeg. A source is counted of the kinds above alone: an MP3 source
/// counted here would hold each copy of it to its frames' length, which an MPEG file's clock, put short of its end,
/// falls short of. An AVI is counted as a source alone: its header may claim more sound than it holds, as where
/// ffmpeg's muxer writes empty chunks behind the first packet of AAC, and only its index tells how long the job's line
/// is to run; of an AVI that it wrote itself, ffmpeg's look at its end tells the verdict what it needs.
[[nodiscard]] bool mayCountWrittenPackets(const QString& path);

} // namespace tovicut
