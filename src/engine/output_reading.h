#pragma once

#include "media/packet_count.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace tovicut {

class ChildProcess;

/// How long a file's picture and its sound are by its own packets: the longest stream of each kind, from its first
/// packet to the end of its last, or, where its timestamps step back, as where recordings were joined end to end or a
/// camera's sound jumps, the sum of its packets' own lengths.
struct PacketLengths {
    std::optional<double> video;
    std::optional<double> audio;
    /// The longest stream, from its first packet to the end of its last.
    std::optional<double> longest;
    /// All streams together, from the first packet of any to the end of the last.
    std::optional<double> whole;
};

/// Where a picture or a sound of a file begins as a player plays it: the time of its first decoded frame, after the
/// edits and the start offsets that the demuxer applies, on the file's clock as ffmpeg reads it.
struct PlayedStart {
    StreamKind kind = StreamKind::Other;
    double seconds = 0;
    /// Of a picture, how long its first frame stands before the first frame that differs from it, among the first
    /// frames read; 0 where the next one differs, or none does.
    double stillSeconds = 0;

    bool operator==(const PlayedStart&) const = default;
};

/// What a cheap look at a written file finds: its size, its header, and whether it can be read packet by packet to its
/// end. It costs as little for an hour of film as for a clip.
struct WrittenFile {
    qint64 bytes = 0; ///< On the disk
    /// What its first video stream is: a cover is a still that a player shows beside the sound, and no picture.
    enum class Video { None, Cover, Picture };
    Video video = Video::None;
    int sounds = 0; ///< Its audio streams
    bool holdsSubtitles = false;
    /// The length that it states, in seconds; 0 where it states none.
    double seconds = 0;
    /// The first line in which ffmpeg said that it could not read the file to its end, or empty.
    QString damage;
    /// Where ffmpeg took the file's length from: its header, its first and last timestamps (as for MPEG and Ogg, which
    /// a few packets may put a little short), its bitrate (as for raw sound, which tells little of what it holds), or
    /// a header that tells the picture's length for every stream (as GXF's, and AVI's beside a sound of PCM samples,
    /// whose sound may outlast its picture).
    enum class Clock { Stated, FromTimestamps, FromBitrate, OfPicture };
    Clock clock = Clock::Stated;
    /// What shows that the muxer never finished the file (`unfinishedMark`), as a writer killed part of the way leaves
    /// it; empty where nothing does.
    QString unfinished;
    /// Why the look did not end in a report: it was killed, crashed, took too long or failed before it opened the
    /// file. Nothing else then tells anything about the file.
    QString unread;
    /// How long the longest stream is by the file's own packets, from the first to the end of the last, where they were
    /// counted (`OutputLook::countEveryPacket`).
    std::optional<double> packetSeconds;
    /// Its picture and its sound by the same count.
    PacketLengths packetLengths;
    /// Each stream as the file's own headers and index count its packets, where the program counted them itself: held
    /// against what ffmpeg says that it wrote.
    std::vector<CountedStream> counted;
    /// Each picture and sound, those of a kind in their order, where it begins as it plays, where that was read
    /// (`OutputLook::readStarts`): of a file whose index the program does not count.
    std::vector<PlayedStart> starts;
};

/// Whether it holds a video or an audio stream.
[[nodiscard]] bool isMedia(const WrittenFile& written);

/// Looks at a file without decoding it. A Matroska or MP4 file on a disk of this machine is counted packet by packet
/// from its own headers and index, which costs a small share of what it costs ffmpeg to load, let alone to write the
/// file; where the count cannot tell, and for every other file, ffmpeg reads its header and its last seconds. ffmpeg
/// takes longer to load than to look at the end of a file, so it is started while the file is still being written, and
/// opens it only when `read` says that it is finished.
class OutputLook {
public:
    /// The look reads a few seconds from the end; a disk that does not give them in this time has failed it, not the
    /// file.
    static constexpr std::chrono::seconds usualPatience{60};

    /// Starts ffmpeg, which waits for `read`. It ends with `owner`, or with `stop`.
    OutputLook(const QString& ffmpeg, const QString& path, QObject* owner,
               std::chrono::milliseconds patience = usualPatience);
    OutputLook(const OutputLook&) = delete;
    OutputLook& operator=(const OutputLook&) = delete;
    /// A look that still waits or reads is killed.
    ~OutputLook();

    /// The file is finished. `done` follows once, never from within this call, and not at all when the owner is
    /// destroyed first: at the latest when the patience has run out, whether or not ffmpeg has ended by then.
    void read(std::function<void(const WrittenFile&)> done);
    /// Counts the packets of the whole file into `written`, which a look has read, where nothing else tells how long
    /// the file is: ffmpeg told no counts as it wrote it, and the header's length is a guess from the bitrate. `done`
    /// follows as for `read`, with the reason in `unread` where the count did not end well.
    void countEveryPacket(WrittenFile written, std::function<void(const WrittenFile&)> done);
    /// Counts the packets of the whole of another file the same way, as the source of the output, where nothing else
    /// tells how much of it the output holds. `done` follows as for `read`, with what the count found, or nothing and
    /// the reason why the count did not end well.
    void countPacketsOf(const QString& path, std::function<void(const PacketLengths&, const QString&)> done);
    /// Decodes the first few frames of each picture and sound of a file, the output or its source, and hands on where
    /// each begins as it plays: nothing, and the reason, where they could not be decoded. Read with `reading`, the
    /// options before its "-i" that seek in it or set its clock as the line that wrote the output read it
    /// (`OutputPromise::readsSourceWith`), they are those that a player meets once it has sought there. It costs as
    /// little for an hour of film as for a clip. `done` follows as for `read`.
    void readStarts(const QString& path, std::function<void(const std::vector<PlayedStart>&, const QString&)> done,
                    const QStringList& reading = {});
    /// Ends the look: one that reads then ends as killed.
    void stop();

private:
    struct State;

    void startFFmpeg();
    /// Has ffmpeg list every packet of the streams of a file that `map` names, and hands the list on, or why it could
    /// not be had.
    void listPackets(const QString& path, const QString& map,
                     std::function<void(const QByteArray&, const QString&)> done);
    /// Lists a file's picture and its sound, each alone, and hands on what the lists tell.
    void countKinds(const QString& path, std::function<void(const PacketLengths&, const QString&)> done);

    std::shared_ptr<State> m_state;
    QString m_ffmpeg;
    std::chrono::milliseconds m_patience;
    bool m_mayCount = false; ///< The file is counted here, and ffmpeg reads it only where that cannot tell
    bool m_isLocal = false;  ///< On a disk of this machine, whose reads do not wait on a network
    QPointer<ChildProcess> m_child;
};

} // namespace tovicut
