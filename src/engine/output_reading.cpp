#include "engine/output_reading.h"

#include "base/text.h"
#include "base/time_text.h"
#include "engine/ffmpeg_output.h"
#include "engine/program_ending.h"
#include "media/finished_mark.h"
#include "media/packet_count.h"
#include "media/report_parser.h"
#include "media/stream_line.h"
#include "platform/child_process.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <limits>
#include <map>
#include <optional>
#include <ranges>
#include <utility>

namespace tovicut {
namespace {

/// The last seconds of the file, which a whole file holds to its end and a file cut short does not.
constexpr int tailSeconds = 3;

/// Lines in which ffmpeg tells that it could not open the file at all: it is no media file of its kind.
bool refusesToOpen(const QString& line)
{
    return line.endsWith("Invalid data found when processing input") || line.contains("moov atom not found")
           || line.startsWith("Error opening input file ");
}

bool tellsOfDamage(const QString& line)
{
    return line.endsWith(": partial file") || line.contains("Invalid data found when processing input")
           || line.contains("File ended prematurely") || line.contains("Packet corrupt");
}

/// What ffmpeg's report on the file tells of its streams and its length.
void readReport(const QString& report, WrittenFile& written)
{
    using Video = WrittenFile::Video;
    const SourceInfo streams = parseReport(report);
    written.video = streams.VideoStreams.isEmpty()         ? Video::None
                    : isCoverPicture(streams.VideoStreams) ? Video::Cover
                                                           : Video::Picture;
    written.sounds = static_cast<int>(linesOf(streams.AudioStreams).size());
    written.holdsSubtitles = !streams.SubtitlesStreams.trimmed().isEmpty();
    written.seconds = secondsOf(streams.PlayTime);
}

/// What the count of the file's packets tells of the same: it counts no cover, and gives up on a file that has one.
WrittenFile writtenFileOf(const PacketCount& counted, qint64 bytes)
{
    WrittenFile written{.bytes = bytes, .seconds = counted.statedSeconds, .counted = counted.streams};
    for (const CountedStream& stream : counted.streams) {
        if (stream.kind == StreamKind::Video)
            written.video = WrittenFile::Video::Picture;
        else if (stream.kind == StreamKind::Audio)
            ++written.sounds;
        else if (stream.kind == StreamKind::Subtitle)
            written.holdsSubtitles = true;
    }
    return written;
}

/// A stream of ffmpeg's "framecrc" list of a file's packets, in its time base.
struct Span {
    double timeBase = 0;
    QByteArray type; ///< "video", "audio", ...
    std::optional<qint64> first;
    qint64 end = 0;
    std::optional<qint64> lastDts;
    qint64 lastDuration = 0;
    /// A packet is to be decoded before the one listed before it, or at the same time as one that lasts: ffmpeg's Ogg
    /// reader gives a packet whose timestamp stepped back the time of the one before, so that the packets pile up
    /// where the clock stepped back and their span falls short of all that they hold.
    bool stepsBack = false;
    qint64 durations = 0; ///< The sum of its packets' lengths

    /// How long it is: from its first packet to the end of its last, or the sum of its packets' lengths where its
    /// timestamps step back and its span tells nothing.
    [[nodiscard]] std::optional<double> seconds() const
    {
        if (!first || timeBase <= 0)
            return std::nullopt;
        const qint64 lasts = stepsBack && durations > 0 ? durations : end - *first;
        return static_cast<double>(lasts) * timeBase;
    }
};

/// What a line of the head of ffmpeg's "framecrc" or "framemd5" list tells of a stream: "#tb N: 1/25" its time base,
/// "#media_type N: video" its kind. Returns whether the line is one of the head.
template <typename Stream>
bool readHeadLine(const QByteArray& line, std::map<int, Stream>& streams)
{
    if (!line.startsWith('#'))
        return false;
    const qsizetype colon = line.indexOf(':');
    const QList<QByteArray> head = line.left(colon).split(' ');
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (colon < 0 || head.size() != 2)
        return true;
    Stream& stream = streams[head[1].toInt()];
    if (head[0] == "#tb") {
        const QList<QByteArray> ratio = value.split('/');
        const double denominator = ratio.value(1).toDouble();
        if (denominator > 0)
            stream.timeBase = ratio.value(0).toDouble() / denominator;
    } else if (head[0] == "#media_type") {
        stream.type = value;
    }
    return true;
}

/// The streams of a "framecrc" list: lines of "#tb N: 1/25" and "#media_type N: video" for each stream, then one line
/// for each packet, "stream, dts, pts, duration, size, checksum", in the stream's time base.
std::map<int, Span> spansOf(const QByteArray& packets)
{
    // No packet of picture or sound lasts this long: a length beyond it is a demuxer's guess gone wrong, as of the last
    // packet of an Ogg whose timestamps stepped back, and tells nothing of how long the packet lasts.
    constexpr double longestPacket = 10;
    std::map<int, Span> streams;
    for (const QByteArray& line : packets.split('\n')) {
        if (readHeadLine(line, streams))
            continue;
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() < 4)
            continue;
        Span& span = streams[fields[0].trimmed().toInt()];
        // A packet without a time of its own to be shown, as GXF writes its picture, is listed with the least number.
        bool known = false;
        const qint64 dts = fields[1].trimmed().toLongLong();
        const qint64 pts = fields[2].trimmed().toLongLong(&known);
        const qint64 time = known && pts != std::numeric_limits<qint64>::min() ? pts : dts;
        const auto longest = span.timeBase > 0 ? static_cast<qint64>(longestPacket / span.timeBase) : 0;
        const qint64 listed = fields[3].trimmed().toLongLong();
        const qint64 duration = listed < 0 || listed > longest ? 0 : listed;
        span.first = std::min(span.first.value_or(time), time);
        span.end = std::max(span.end, time + duration);
        span.stepsBack = span.stepsBack
                         || (span.lastDts && (dts < *span.lastDts || (dts == *span.lastDts && span.lastDuration > 0)));
        span.lastDts = dts;
        span.lastDuration = duration;
        span.durations += duration;
    }
    return streams;
}

/// What the lists of a file's picture and of its sound tell, each listed alone: ffmpeg moves every stream of a file on
/// by a jump in the timestamps of any, so that a sound that steps back would move the picture along. Where a file
/// lacks the kind that a list asks for, ffmpeg lists the other, which counts only in its own list.
PacketLengths lengthsOf(const QByteArray& pictures, const QByteArray& sounds)
{
    PacketLengths lengths;
    std::optional<double> first;
    std::optional<double> end;
    for (const auto& [packets, kind] : {std::pair(pictures, "video"), std::pair(sounds, "audio")}) {
        for (const Span& span : spansOf(packets) | std::views::values) {
            const auto seconds = span.seconds();
            if (span.type != kind || !seconds)
                continue;
            std::optional<double>& ofKind = span.type == "video" ? lengths.video : lengths.audio;
            ofKind = std::max(ofKind.value_or(0), *seconds);
            const double begins = static_cast<double>(*span.first) * span.timeBase;
            const double ends = static_cast<double>(span.end) * span.timeBase;
            lengths.longest = std::max(lengths.longest.value_or(0), ends - begins);
            first = std::min(first.value_or(begins), begins);
            end = std::max(end.value_or(ends), ends);
        }
    }
    if (first && end)
        lengths.whole = *end - *first;
    return lengths;
}

/// Where each stream of a "framemd5" list begins: the least time of its first frames, in the order of the streams, with
/// their kinds from the list's head, and how long a picture's first frame stands before one that differs from it.
std::vector<PlayedStart> startsOf(const QByteArray& frames)
{
    struct Listed {
        double timeBase = 0;
        QByteArray type;
        std::map<qint64, QByteArray> checksums; ///< Of each frame, by its time
    };
    std::map<int, Listed> streams;
    for (const QByteArray& line : frames.split('\n')) {
        if (readHeadLine(line, streams))
            continue;
        const QList<QByteArray> fields = line.split(',');
        bool known = false;
        const qint64 time = fields.value(2).trimmed().toLongLong(&known);
        if (fields.size() < 4 || !known)
            continue;
        streams[fields[0].trimmed().toInt()].checksums.emplace(time, fields.last().trimmed());
    }
    std::vector<PlayedStart> starts;
    for (const Listed& stream : streams | std::views::values) {
        const StreamKind kind = stream.type == "video"   ? StreamKind::Video
                                : stream.type == "audio" ? StreamKind::Audio
                                                         : StreamKind::Other;
        if (kind == StreamKind::Other || stream.timeBase <= 0 || stream.checksums.empty())
            continue;
        const auto& [first, picture] = *stream.checksums.begin();
        PlayedStart start{kind, static_cast<double>(first) * stream.timeBase};
        const auto differs =
            std::ranges::find_if(stream.checksums, [&](const auto& frame) { return frame.second != picture; });
        if (kind == StreamKind::Video && differs != stream.checksums.end())
            start.stillSeconds = static_cast<double>(differs->first - first) * stream.timeBase;
        starts.push_back(start);
    }
    return starts;
}

} // namespace

bool isMedia(const WrittenFile& written)
{
    return written.video != WrittenFile::Video::None || written.sounds > 0;
}

struct OutputLook::State {
    QFileInfo file;
    QPointer<QObject> owner;
    /// What ffmpeg said, once it has ended.
    std::optional<std::pair<ProcessResult, QString>> said;
    /// What the count of its packets found, where that could tell.
    std::optional<WrittenFile> counted;
    QString unfinished; ///< What shows that its muxer did not finish it
    std::function<void(const WrittenFile&)> done;
    std::optional<std::chrono::milliseconds> tookTooLong; ///< The patience that ran out
    bool isGone = false;                                  ///< The look has ended, and what it began tells no one

    void deliver()
    {
        const auto answer = std::exchange(done, nullptr);
        if (answer && counted) {
            counted->unfinished = unfinished;
            answer(*counted);
            return;
        }
        if (!answer || !said)
            return;
        const ProcessResult& result = said->first;
        QString text = said->second;
        WrittenFile written;
        written.bytes = QFileInfo(file.absoluteFilePath()).size();
        // The report repeats the file's name, and a line break in that would start a line of its own.
        text.remove(file.absoluteFilePath());
        static const QRegularExpression sampledSound(R"(^\s*Stream #1:\d+.*: Audio: (pcm|adpcm)_)");
        bool refused = false;
        bool isAvi = false;
        bool holdsSamples = false;
        for (const QString& line : text.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts)) {
            refused |= refusesToOpen(line);
            if (line.contains(u"Estimating duration from bitrate"))
                written.clock = WrittenFile::Clock::FromBitrate;
            else if (written.clock == WrittenFile::Clock::Stated && opensTimedInput(line))
                written.clock = WrittenFile::Clock::FromTimestamps;
            else if (written.clock == WrittenFile::Clock::Stated && line.startsWith(u"Input #1, gxf, from "))
                written.clock = WrittenFile::Clock::OfPicture;
            isAvi |= line.startsWith(u"Input #1, avi, from ");
            holdsSamples |= line.contains(sampledSound);
            if (written.damage.isEmpty() && tellsOfDamage(line))
                written.damage = line.trimmed();
        }
        // ffmpeg gives an AVI the length of its picture where its sound is stored as samples, as PCM is, however long
        // that sound is.
        if (written.clock == WrittenFile::Clock::Stated && isAvi && holdsSamples)
            written.clock = WrittenFile::Clock::OfPicture;
        const QString report = reportOfInput(text, 1);
        if (tookTooLong)
            written.unread = QString("FFmpeg did not read it within %1 s.")
                                 .arg(std::chrono::duration_cast<std::chrono::seconds>(*tookTooLong).count());
        else if (!result.succeeded() && !refused)
            written.unread = endingOf("FFmpeg", result);
        else if (!refused && report.isEmpty())
            written.unread = "FFmpeg ended without a word on it.";
        if (!refused)
            readReport(report, written);
        written.unfinished = unfinished;
        answer(written);
    }
};

OutputLook::OutputLook(const QString& ffmpeg, const QString& path, QObject* owner, std::chrono::milliseconds patience)
    : m_state(std::make_shared<State>(State{.file = QFileInfo(path), .owner = owner})),
      m_ffmpeg(ffmpeg),
      m_patience(patience)
{
    // A count here does not wait on a share of the network that no longer answers: that is for a child, which the
    // patience gives up on.
    m_isLocal = isOnLocalDisk(m_state->file.absolutePath());
    m_mayCount = mayCountWrittenPackets(path) && m_isLocal;
    if (!m_mayCount)
        startFFmpeg();
}

void OutputLook::startFFmpeg()
{
    // The first input is an empty list of tags, which ffmpeg reads to its end before it opens the next: so it waits
    // for `read` to close its input. Subtitles and attachments may rightly outlast the picture and the sound, or not be
    // copied at all.
    QStringList arguments{"-hide_banner", "-nostdin", "-f", "ffmetadata", "-i", "pipe:0"};
    // Asked to seek exactly, ffmpeg seeks in an MP3 by reading it from the start, which for an hour of sound costs as
    // much as the copy itself; its table of contents has a hundred steps, so that ffmpeg reads the last 36 s of it.
    // Only the last seconds matter here, and a seek by their share of the bytes finds them.
    if (m_state->file.suffix().compare("mp3", Qt::CaseInsensitive) == 0)
        arguments << "-fflags"
                  << "+fastseek";
    arguments << "-sseof" << QString::number(-tailSeconds) << "-i" << m_state->file.absoluteFilePath() << "-map"
              << "1:v?"
              << "-map"
              << "1:a?"
              << "-c"
              << "copy"
              << "-f"
              << "null"
              << "-";
    const auto ended = [state = m_state](const ProcessResult& result, const QString& text) {
        state->said = {result, text};
        state->deliver();
    };
    m_child = runProgram({.program = m_ffmpeg, .arguments = arguments, .keepsInputOpen = true}, m_state->owner, ended);
}

OutputLook::~OutputLook()
{
    m_state->done = nullptr;
    m_state->isGone = true;
    stop();
}

void OutputLook::read(std::function<void(const WrittenFile&)> done)
{
    m_state->done = std::move(done);
    const QString path = m_state->file.absoluteFilePath();
    std::optional<QString> markRead;
    if (std::exchange(m_mayCount, false)) {
        FileBytes bytes(path);
        if (const auto counted = bytes.isOpen() ? countPackets(bytes) : std::nullopt) {
            m_state->counted = writtenFileOf(*counted, bytes.size());
            markRead = counted->unfinished;
        } else {
            startFFmpeg();
        }
    }
    if (m_isLocal) {
        if (markRead)
            m_state->unfinished = *markRead;
        else if (FileBytes bytes(path); bytes.isOpen())
            m_state->unfinished = unfinishedMark(bytes);
    }
    // Counted, or ended before it was asked to read, as an ffmpeg that could not start or was killed.
    if (m_state->said || m_state->counted) {
        QMetaObject::invokeMethod(
            m_state->owner, [state = m_state] { state->deliver(); }, Qt::QueuedConnection);
        return;
    }
    m_child->write(";FFMETADATA1\n");
    m_child->closeInput();
    // A reader held up in the file system, as on a network share that no longer answers, does not end even when it is
    // killed: the verdict waits for it no longer than its patience.
    QTimer::singleShot(m_patience, m_child, [state = m_state, child = m_child, patience = m_patience] {
        state->tookTooLong = patience;
        child->kill();
        if (!state->said)
            state->said = {ProcessResult{.ending = ProcessResult::Ending::Crashed, .exitCode = SIGKILL}, QString()};
        state->deliver();
    });
}

void OutputLook::countEveryPacket(WrittenFile written, std::function<void(const WrittenFile&)> done)
{
    countKinds(m_state->file.absoluteFilePath(),
               [written, done = std::move(done)](const PacketLengths& lengths, const QString& unread) mutable {
                   written.unread = unread;
                   written.packetSeconds = lengths.longest;
                   written.packetLengths = lengths;
                   done(written);
               });
}

void OutputLook::countPacketsOf(const QString& path, std::function<void(const PacketLengths&, const QString&)> done)
{
    countKinds(path, std::move(done));
}

void OutputLook::countKinds(const QString& path, std::function<void(const PacketLengths&, const QString&)> done)
{
    listPackets(
        path, "0:v?",
        [this, state = m_state, path, done = std::move(done)](const QByteArray& pictures, const QString& unread) {
            if (!unread.isEmpty() || state->isGone) {
                done({}, unread);
                return;
            }
            listPackets(path, "0:a?", [pictures, done](const QByteArray& sounds, const QString& unread) {
                done(unread.isEmpty() ? lengthsOf(pictures, sounds) : PacketLengths(), unread);
            });
        });
}

void OutputLook::listPackets(const QString& path, const QString& map,
                             std::function<void(const QByteArray&, const QString&)> done)
{
    auto delivered = std::make_shared<bool>(false);
    const auto deliver = [delivered, done = std::move(done)](const QByteArray& packets, const QString& unread) {
        if (!std::exchange(*delivered, true))
            done(packets, unread);
    };
    const QStringList arguments{
        "-hide_banner", "-nostdin", "-v", "error",    "-i", QFileInfo(path).absoluteFilePath(), "-map", map,
        "-c",           "copy",     "-f", "framecrc", "-"};
    // The file may be a source in a folder that others can write, where a pipe put at its name would hold ffmpeg until
    // the patience ran out.
    m_child = runProgram(
        {.program = m_ffmpeg, .arguments = arguments, .outputIsData = true, .inputs = ffmpegInputsOf(arguments)},
        m_state->owner, [deliver](const ProcessResult& result, const QString&) {
            // A list cut at the most that is kept of a child's data would tell a length that the file
            // does not have.
            if (!result.succeeded())
                deliver({}, endingOf("FFmpeg", result));
            else if (result.data.size() >= ChildProcess::largestData)
                deliver({}, "It holds more packets than can be counted.");
            else
                deliver(result.data, {});
        });
    QTimer::singleShot(m_patience, m_child, [child = m_child, deliver, patience = m_patience] {
        child->kill();
        deliver({}, QString("FFmpeg did not count its packets within %1 s.")
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(patience).count()));
    });
}

void OutputLook::readStarts(const QString& path,
                            std::function<void(const std::vector<PlayedStart>&, const QString&)> done,
                            const QStringList& reading)
{
    // Each stream's first frames are enough: a player shows the first at its time, and a picture decoded ahead of its
    // showing has shown its earliest among them. Each stream ends where its own filter cuts it: ffmpeg ends every
    // stream of an output once one of them has as many frames as "-frames" asks, and a sound that comes in pages
    // after the picture's first frames would end with none. A cover is no picture of the file's.
    auto delivered = std::make_shared<bool>(false);
    const auto deliver = [delivered, done = std::move(done)](const std::vector<PlayedStart>& starts,
                                                             const QString& unread) {
        if (!std::exchange(*delivered, true))
            done(starts, unread);
    };
    // Sought from a point, each stream begins after it where a player that seeks there shows or plays its first
    // frame: ffmpeg drops what it decodes before that point, and counts from it.
    const QStringList arguments = QStringList{"-hide_banner", "-nostdin", "-v", "error"} + reading
                                  + QStringList{"-i",        QFileInfo(path).absoluteFilePath(),
                                                "-map",      "0:V?",
                                                "-map",      "0:a?",
                                                "-filter:v", "trim=end_frame=4",
                                                "-filter:a", "atrim=end_sample=4096",
                                                "-f",        "framemd5",
                                                "-"};
    m_child = runProgram(
        {.program = m_ffmpeg, .arguments = arguments, .outputIsData = true, .inputs = ffmpegInputsOf(arguments)},
        m_state->owner, [deliver](const ProcessResult& result, const QString&) {
            if (!result.succeeded())
                deliver({}, endingOf("FFmpeg", result));
            else
                deliver(startsOf(result.data), {});
        });
    QTimer::singleShot(m_patience, m_child, [child = m_child, deliver, patience = m_patience] {
        child->kill();
        deliver({}, QString("FFmpeg did not decode its first frames within %1 s.")
                        .arg(std::chrono::duration_cast<std::chrono::seconds>(patience).count()));
    });
}

void OutputLook::stop()
{
    if (m_child)
        m_child->kill();
}

} // namespace tovicut
