#include "media/container_counts.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace tovicut {
namespace {

using FourCc = std::array<std::uint8_t, 4>;

constexpr FourCc fourCc(std::string_view code)
{
    return {std::uint8_t(code[0]), std::uint8_t(code[1]), std::uint8_t(code[2]), std::uint8_t(code[3])};
}

/// A chunk's content begins after its code and size, and the next chunk after its content, padded to an even size.
constexpr std::int64_t chunkHeader = 8;

struct Chunk {
    FourCc code{};
    std::int64_t data = 0; ///< Where its content begins
    std::int64_t size = 0;
    [[nodiscard]] std::int64_t end() const { return data + size; }
    [[nodiscard]] std::int64_t next() const { return end() + (size & 1); }
};

/// One stream as its header in the list of headers describes it, and what the index holds of it.
struct Track {
    StreamKind kind = StreamKind::Other;
    double tick = 0;         ///< Seconds of each frame, or of each sample where the samples are all of one size
    std::int64_t start = 0;  ///< Where its clock begins, in ticks
    std::int64_t length = 0; ///< Its frames or samples by its header
    std::int64_t sampleBytes = 0;
    std::int64_t blockAlign = 0; ///< Of sound, from its format
    /// Of sound, by its format's tag: MPEG audio, whose chunks ffmpeg splits into frames
    enum class Frames { Whole, Mp3, Mp2 } frames = Frames::Whole;
    std::int64_t chunks = 0;        ///< Chunks of the index, empty ones too
    std::int64_t packets = 0;       ///< Those that hold something
    std::int64_t framesHeld = 0;    ///< What those hold, as ffmpeg reads them: an MP3 frame is a packet of its own
    std::int64_t standingStill = 0; ///< Frames that share the time of a chunk with the one before
    std::int64_t bytes = 0;
    std::int64_t firstPacketAt = -1; ///< By its chunks, from 0; -1 before the first that holds something
    std::int64_t lastPacketAt = -1;
};

class AviWalk {
public:
    explicit AviWalk(ByteReader& bytes) : m_bytes(bytes) {}

    std::optional<PacketCount> count()
    {
        const auto riff = chunkAt(0, m_bytes.size());
        // A file that outgrew its first list goes on in lists of its own, whose packets only their own indexes tell;
        // what else follows the list is no part of the file either.
        if (!riff || riff->code != fourCc("RIFF") || code(riff->data) != fourCc("AVI ")
            || (riff->next() != m_bytes.size() && riff->end() != m_bytes.size()))
            return std::nullopt;
        std::optional<Chunk> movie;
        std::optional<Chunk> index;
        bool isFirst = true;
        const bool whole = chunks(riff->data + 4, riff->end(), [&](const Chunk& chunk) {
            const bool first = std::exchange(isFirst, false);
            if (chunk.code == fourCc("LIST")) {
                const auto list = code(chunk.data);
                if (list == fourCc("hdrl"))
                    return first && readHeaders(chunk);
                if (list == fourCc("movi")) {
                    if (movie)
                        return false;
                    movie = chunk;
                }
                return true;
            }
            if (chunk.code == fourCc("idx1")) {
                if (index)
                    return false;
                index = chunk;
            }
            return true;
        });
        // A file that was cut short holds no index at its end, and one that is still written neither.
        if (!whole || m_tracks.empty() || !movie || !index || !readIndex(*movie, *index))
            return std::nullopt;
        return counted();
    }

    /// The first sound's packets as ffmpeg reads them from the chunks in their order, as it does where there is no
    /// index at the end: of a file without one, as one cut short, or with more entries than `count` reads. The chunks
    /// are read up to the most that are counted, and of a list that runs past the end of the file, up to its end.
    std::optional<SoundInOrder> soundInOrder()
    {
        const auto riff = chunkAt(0, std::numeric_limits<std::int64_t>::max());
        if (!riff || riff->code != fourCc("RIFF") || code(riff->data) != fourCc("AVI "))
            return std::nullopt;
        const std::int64_t end = std::min(riff->end(), m_bytes.size());
        std::optional<Chunk> movie;
        for (std::int64_t at = riff->data + 4; at + chunkHeader <= end && !movie;) {
            const auto chunk = chunkAt(at, std::numeric_limits<std::int64_t>::max());
            if (!chunk)
                return std::nullopt;
            const auto list = chunk->code == fourCc("LIST") ? code(chunk->data) : std::nullopt;
            if (list == fourCc("hdrl") && (!m_tracks.empty() || !readHeaders(*chunk)))
                return std::nullopt;
            if (list == fourCc("movi"))
                movie =
                    Chunk{.code = chunk->code, .data = chunk->data, .size = std::min(chunk->size, end - chunk->data)};
            at = chunk->next();
        }
        const auto sound = std::ranges::find(m_tracks, StreamKind::Audio, &Track::kind);
        if (!movie || sound == m_tracks.end() || sound->sampleBytes != 0 || sound->frames != Track::Frames::Mp3
            || std::ranges::count(m_tracks, StreamKind::Audio, &Track::kind) != 1)
            return std::nullopt;
        const auto number = static_cast<int>(sound - m_tracks.begin());
        const FourCc soundCode{std::uint8_t('0' + number / 10), std::uint8_t('0' + number % 10), 'w', 'b'};
        SoundInOrder counted{.sound = {.kind = StreamKind::Audio}};
        std::int64_t walked = 0;
        std::int64_t at = movie->data + 4;
        for (; at + chunkHeader <= movie->end() && walked < mostCountedPackets; ++walked) {
            const auto chunk = chunkAt(at, movie->end());
            // A chunk cut short is the end of what ffmpeg reads; a list of chunks within is read by ffmpeg alone.
            if (!chunk)
                break;
            if (chunk->code == fourCc("LIST"))
                return std::nullopt;
            if (chunk->code == soundCode && chunk->size > 0) {
                const std::int64_t frames = framesIn(*sound, chunk->data, chunk->size);
                counted.sound.packets += frames;
                counted.sound.stepsBack += frames - 1;
            }
            at = chunk->next();
        }
        counted.isWhole = walked < mostCountedPackets || at + chunkHeader > movie->end();
        return counted;
    }

private:
    std::optional<FourCc> code(std::int64_t offset)
    {
        FourCc found{};
        if (!m_bytes.read(offset, found))
            return std::nullopt;
        return found;
    }

    /// A number of 16 or 32 bits from the headers, which the walk reckons with as it does with offsets.
    std::optional<std::int64_t> littleEndian(std::int64_t offset, int bytes)
    {
        if (const auto value = bytes <= 4 ? m_bytes.littleEndian(offset, bytes) : std::nullopt)
            return static_cast<std::int64_t>(*value);
        return std::nullopt;
    }

    /// The chunk at `offset`, which must end by `limit`, but for the byte that pads it to an even size.
    std::optional<Chunk> chunkAt(std::int64_t offset, std::int64_t limit)
    {
        const auto found = code(offset);
        const auto size = littleEndian(offset + 4, 4);
        if (!found || !size || limit - offset < chunkHeader || *size > limit - offset - chunkHeader)
            return std::nullopt;
        return Chunk{.code = *found, .data = offset + chunkHeader, .size = *size};
    }

    /// Calls `each` for every chunk from `begin` to `end`, which they must fill.
    template <typename Each>
    bool chunks(std::int64_t begin, std::int64_t end, Each each)
    {
        constexpr std::int64_t mostChunks = 10'000;
        for (std::int64_t at = begin; at + 1 < end;) {
            const auto chunk = chunkAt(at, end);
            if (!chunk || ++m_chunks > mostChunks || !each(*chunk))
                return false;
            at = chunk->next();
        }
        return true;
    }

    bool readHeaders(const Chunk& headers)
    {
        return chunks(headers.data + 4, headers.end(), [&](const Chunk& chunk) {
            return chunk.code != fourCc("LIST") || code(chunk.data) != fourCc("strl") || readStream(chunk);
        });
    }

    bool readStream(const Chunk& list)
    {
        std::optional<Chunk> header;
        std::optional<Chunk> format;
        const bool read = chunks(list.data + 4, list.end(), [&](const Chunk& chunk) {
            if (chunk.code == fourCc("strh") && !header)
                header = chunk;
            else if (chunk.code == fourCc("strf") && !format)
                format = chunk;
            // An index of the larger files, which ffmpeg reads in place of the one at the end.
            else if (chunk.code == fourCc("indx"))
                return false;
            return true;
        });
        // The stream's kind, handler, flags, priority and language, initial frames, scale, rate, start, length,
        // buffer size, quality and the size of each sample.
        constexpr int headerBytes = 48;
        if (!read || !header || !format || header->size < headerBytes)
            return false;
        const auto kind = code(header->data);
        const auto scale = littleEndian(header->data + 20, 4);
        const auto rate = littleEndian(header->data + 24, 4);
        const auto start = littleEndian(header->data + 28, 4);
        const auto length = littleEndian(header->data + 32, 4);
        const auto sampleBytes = littleEndian(header->data + 44, 4);
        if (!kind || !scale || !rate || !start || !length || !sampleBytes || *scale == 0 || *rate == 0)
            return false;
        Track track{
            .tick = static_cast<double>(*scale) / static_cast<double>(*rate), .start = *start, .length = *length};
        if (*kind == fourCc("vids")) {
            track.kind = StreamKind::Video;
        } else if (*kind == fourCc("auds")) {
            // Behind the format's tag, channels, rate and bytes a second comes the size of its blocks.
            const auto blockAlign = format->size >= 14 ? littleEndian(format->data + 12, 2) : std::nullopt;
            if (!blockAlign)
                return false;
            constexpr std::uint64_t mp3Tag = 0x55;
            constexpr std::uint64_t mp2Tag = 0x50;
            const auto tag = m_bytes.littleEndian(format->data, 2);
            track.kind = StreamKind::Audio;
            track.blockAlign = *blockAlign;
            track.sampleBytes = *sampleBytes;
            track.frames = tag == mp3Tag   ? Track::Frames::Mp3
                           : tag == mp2Tag ? Track::Frames::Mp2
                                           : Track::Frames::Whole;
        } else {
            // Subtitles, and the picture and sound of DV in one stream: ffmpeg is the one to read them.
            return false;
        }
        m_tracks.push_back(track);
        return true;
    }

    /// The index's entries, each a chunk's code, flags, offset and size, where the offsets point into the packets:
    /// from the list's code on, as most writers have it, or from the start of the file.
    bool readIndex(const Chunk& movie, const Chunk& index)
    {
        constexpr std::int64_t entryBytes = 16;
        const std::int64_t entries = index.size / entryBytes;
        if (entries == 0 || entries > mostCountedPackets)
            return false;
        std::vector<std::uint8_t> table(static_cast<std::size_t>(entries * entryBytes));
        if (!m_bytes.read(index.data, table))
            return false;
        const auto at = [&](std::int64_t entry, int field) {
            const std::size_t offset = static_cast<std::size_t>(entry * entryBytes + field);
            return static_cast<std::int64_t>(littleEndianOf(std::span(table).subspan(offset, 4)));
        };
        const std::int64_t list = movie.data;
        const auto holds = [&](std::int64_t base, std::int64_t entry) {
            const std::int64_t chunk = base + at(entry, 8);
            if (chunk < movie.data + 4 || chunk + chunkHeader + at(entry, 12) > movie.end())
                return false;
            const auto found = code(chunk);
            return found && std::equal(found->begin(), found->end(), table.begin() + entry * entryBytes);
        };
        const std::int64_t base = holds(list, 0) ? list : 0;
        if (!holds(base, 0) || !holds(base, entries - 1))
            return false;
        for (std::int64_t entry = 0; entry < entries; ++entry) {
            const std::uint8_t* name = table.data() + entry * entryBytes;
            const auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
            const int number = digit(name[0]) * 10 + digit(name[1]);
            if (digit(name[0]) < 0 || digit(name[1]) < 0 || number >= static_cast<int>(m_tracks.size()))
                return false;
            const std::int64_t size = at(entry, 12);
            if (base + at(entry, 8) + chunkHeader + size > movie.end())
                return false;
            Track& track = m_tracks[number];
            const std::string_view type(reinterpret_cast<const char*>(name) + 2, 2);
            // A change of palette and the like are no packets of their own to ffmpeg.
            const bool isPacket = track.kind == StreamKind::Video ? type == "dc" || type == "db" : type == "wb";
            if (!isPacket)
                return false;
            if (size > 0) {
                if (track.firstPacketAt < 0)
                    track.firstPacketAt = track.chunks;
                track.lastPacketAt = track.chunks;
                ++track.packets;
                track.bytes += size;
                const std::int64_t frames = framesIn(track, base + at(entry, 8) + chunkHeader, size);
                track.framesHeld += frames;
                // ffmpeg times each frame of MP2 on from the one before, and stamps those of MP3 as their chunk.
                track.standingStill += track.frames == Track::Frames::Mp2 ? 0 : frames - 1;
            } else if (track.kind == StreamKind::Audio && !emptySoundIsSkipped(track)) {
                return false;
            }
            ++track.chunks;
        }
        return true;
    }

    /// The packets that ffmpeg makes of a chunk. Each chunk of sound that is timed by its chunks, as MP3 and MP2 are,
    /// is stamped by its place among them, and ffmpeg splits one that holds several frames into a packet for each: of
    /// MP3 all stamped alike, so that a camera that wrote two frames to a chunk from some point on has its sound played
    /// bunched up from there.
    std::int64_t framesIn(const Track& track, std::int64_t data, std::int64_t size)
    {
        if (track.frames == Track::Frames::Whole || track.sampleBytes != 0)
            return 1;
        std::int64_t frames = 0;
        std::array<std::uint8_t, 4> header{};
        for (std::int64_t at = data; at + 4 <= data + size && m_bytes.read(at, header); ++frames) {
            const auto bytes = track.frames == Track::Frames::Mp3 ? mp3FrameBytes(header) : mp2FrameBytes(header);
            // What is no frame is left to ffmpeg to make sense of, as a part of the one before.
            if (!bytes || *bytes < 4)
                break;
            at += *bytes;
        }
        return std::max<std::int64_t>(frames, 1);
    }

    /// Whether ffmpeg passes over an empty chunk of sound without a packet and without time, as it does those that
    /// ffmpeg's own muxer writes behind the first packet of AAC, where the encoder's delay moved the clock on: their
    /// sound plays from one packet to the next. An empty chunk later on is a packet of its own to ffmpeg, and sound of
    /// one size of sample, or without blocks, may take time for it: ffmpeg is the one to read those.
    static bool emptySoundIsSkipped(const Track& track)
    {
        return track.sampleBytes == 0 && track.blockAlign > 0 && track.packets == 1;
    }

    PacketCount counted() const
    {
        PacketCount counted;
        for (const Track& track : m_tracks) {
            CountedStream stream{.kind = track.kind, .packets = track.packets};
            const double start = static_cast<double>(track.start) * track.tick;
            if (track.kind == StreamKind::Video) {
                // An empty chunk of a picture is a frame that repeats the one before, which takes its time.
                if (track.packets > 0) {
                    stream.begins = start + static_cast<double>(track.firstPacketAt) * track.tick;
                    stream.ends = start + static_cast<double>(track.lastPacketAt + 1) * track.tick;
                }
            } else if (track.sampleBytes > 0) {
                // ffmpeg reads such sound in bunches of samples: it is counted by its samples.
                stream.sampleBytes = track.sampleBytes;
                stream.packets = track.bytes / track.sampleBytes;
                stream.begins = track.packets > 0 ? start : 0;
                stream.ends = track.packets > 0 ? start + static_cast<double>(stream.packets) * track.tick : 0;
            } else {
                stream.packets = track.framesHeld;
                stream.stepsBack = track.standingStill;
                stream.begins = track.packets > 0 ? start : 0;
                stream.ends = track.packets > 0
                                  ? start + static_cast<double>(track.framesHeld - track.standingStill) * track.tick
                                  : 0;
            }
            counted.statedSeconds =
                std::max(counted.statedSeconds, static_cast<double>(track.start + track.length) * track.tick);
            counted.streams.push_back(stream);
        }
        return counted;
    }

    ByteReader& m_bytes;
    std::vector<Track> m_tracks;
    std::int64_t m_chunks = 0;
};

} // namespace

std::optional<PacketCount> countAvi(ByteReader& bytes)
{
    return AviWalk(bytes).count();
}

std::optional<SoundInOrder> aviSoundInOrder(ByteReader& bytes)
{
    return AviWalk(bytes).soundInOrder();
}

} // namespace tovicut
