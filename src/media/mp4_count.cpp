#include "media/container_counts.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace tovicut {
namespace {

constexpr std::uint32_t fourCc(std::string_view code)
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16)
           | (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

struct Box {
    std::uint32_t type = 0;
    std::int64_t data = 0; ///< Where its content begins
    std::int64_t end = 0;
    [[nodiscard]] std::int64_t size() const { return end - data; }
};

/// A range of the file that holds packets.
struct Payload {
    std::int64_t begins = 0;
    std::int64_t ends = 0;
};

/// The tables of one track that say where its samples lie and how long each lasts.
struct SampleTables {
    std::optional<Box> times;   ///< stts: runs of samples of one duration
    std::optional<Box> sizes;   ///< stsz
    std::optional<Box> chunks;  ///< stsc: runs of chunks of as many samples
    std::optional<Box> offsets; ///< stco or co64
    std::optional<Box> shown;   ///< ctts: runs of samples of one offset from decoding to showing
    bool wideOffsets = false;
};

class Mp4Walk {
public:
    explicit Mp4Walk(ByteReader& bytes) : m_bytes(bytes) {}

    std::optional<PacketCount> count()
    {
        std::optional<Box> movie;
        bool isFirst = true;
        // Every box of the file, from its start to its very end: what runs past the end, or stops short of it, has
        // been cut or added to.
        const bool whole = boxes({.end = m_bytes.size()}, [&](const Box& box) {
            const bool first = std::exchange(isFirst, false);
            switch (box.type) {
            case fourCc("ftyp"): return first;
            case fourCc("moov"):
                if (movie)
                    return false;
                movie = box;
                return true;
            case fourCc("mdat"): m_payloads.push_back({box.data, box.end}); return true;
            case fourCc("free"):
            case fourCc("skip"):
            case fourCc("wide"): return true;
            // Fragments, indexes of fragments and whatever else ffmpeg writes only for streaming.
            default: return false;
            }
        });
        if (!whole || !movie)
            return std::nullopt;
        PacketCount counted;
        if (!readMovie(*movie, counted))
            return std::nullopt;
        return counted;
    }

    /// The head of the file's pictures, read from its headers alone.
    std::optional<PictureHead> pictureHead()
    {
        std::optional<Box> movie;
        const bool read = boxes({.end = m_bytes.size()}, [&](const Box& box) {
            if (box.type == fourCc("moov") && !movie)
                movie = box;
            return true;
        });
        const auto header = read && movie ? childOf(*movie, "mvhd") : std::nullopt;
        const auto scale = header ? versioned(*header, 8, 16, 4) : std::nullopt;
        const auto duration = header ? versioned(*header, 12, 20, 4) : std::nullopt;
        if (!scale || *scale == 0 || !duration || *duration == 0)
            return std::nullopt;
        PictureHead head{.statedSeconds = static_cast<double>(*duration) / static_cast<double>(*scale)};
        bool isRead = true;
        boxes(*movie, [&](const Box& box) {
            if (box.type == fourCc("trak") && isRead) {
                const auto media = childOf(box, "mdia");
                const auto handler = media ? childOf(*media, "hdlr") : std::nullopt;
                const auto kind =
                    handler && handler->size() >= 12 ? m_bytes.bigEndian(handler->data + 8, 4) : std::nullopt;
                if (!kind)
                    isRead = false;
                else if (*kind == fourCc("vide") && ++head.pictures == 1)
                    isRead = readKeyPictures(*media, head);
            }
            return true;
        });
        return isRead ? std::optional(head) : std::nullopt;
    }

private:
    /// From the first key frame of a track of pictures to the next, by their decoding times.
    bool readKeyPictures(const Box& media, PictureHead& head)
    {
        const auto mediaHeader = childOf(media, "mdhd");
        const std::uint64_t scale = mediaHeader ? versioned(*mediaHeader, 8, 16, 4).value_or(0) : 0;
        const auto information = childOf(media, "minf");
        const auto tables = information ? childOf(*information, "stbl") : std::nullopt;
        const auto times = tables ? childOf(*tables, "stts") : std::nullopt;
        if (scale == 0 || !times)
            return false;
        // Without a table of key frames, every frame is one.
        std::uint64_t first = 1;
        std::uint64_t second = 2;
        if (const auto keys = childOf(*tables, "stss")) {
            const auto count = entriesOf(*keys, 4);
            if (!count)
                return false;
            if (*count < 2)
                return true;
            const auto firstKey = m_bytes.bigEndian(keys->data + 8, 4);
            const auto secondKey = m_bytes.bigEndian(keys->data + 12, 4);
            if (!firstKey || !secondKey || *firstKey == 0 || *secondKey <= *firstKey)
                return false;
            first = *firstKey;
            second = *secondKey;
        }
        // The ticks from the start of the first sample to that of each key frame.
        const auto runs = entriesOf(*times, 8);
        if (!runs)
            return false;
        std::uint64_t sample = 1;
        std::uint64_t ticks = 0;
        std::optional<std::uint64_t> firstTicks;
        for (std::uint64_t run = 0; run < *runs; ++run) {
            const std::int64_t at = times->data + 8 + static_cast<std::int64_t>(run) * 8;
            const auto samples = m_bytes.bigEndian(at, 4);
            const auto delta = m_bytes.bigEndian(at + 4, 4);
            if (!samples || !delta)
                return false;
            for (const std::uint64_t key : {first, second}) {
                if (key >= sample && key < sample + *samples) {
                    const std::uint64_t keyTicks = ticks + (key - sample) * *delta;
                    if (!firstTicks) {
                        firstTicks = keyTicks;
                    } else if (key == second) {
                        head.keyPictureSeconds =
                            static_cast<double>(keyTicks - *firstTicks) / static_cast<double>(scale);
                        return true;
                    }
                }
            }
            sample += *samples;
            ticks += *samples * *delta;
        }
        return true;
    }

    /// The box at `offset`, which must end by `limit`. One of size 0 runs to `limit`.
    std::optional<Box> boxAt(std::int64_t offset, std::int64_t limit)
    {
        constexpr std::int64_t mostBoxes = 100'000;
        if (++m_boxes > mostBoxes || limit - offset < 8)
            return std::nullopt;
        const auto size = m_bytes.bigEndian(offset, 4);
        const auto type = m_bytes.bigEndian(offset + 4, 4);
        if (!size || !type)
            return std::nullopt;
        Box box{.type = static_cast<std::uint32_t>(*type), .data = offset + 8};
        std::uint64_t whole = *size;
        if (whole == 1) {
            const auto large = m_bytes.bigEndian(offset + 8, 8);
            if (!large)
                return std::nullopt;
            whole = *large;
            box.data += 8;
        } else if (whole == 0) {
            whole = static_cast<std::uint64_t>(limit - offset);
        }
        if (whole < static_cast<std::uint64_t>(box.data - offset) || whole > static_cast<std::uint64_t>(limit - offset))
            return std::nullopt;
        box.end = offset + static_cast<std::int64_t>(whole);
        return box;
    }

    /// Calls `each` for every box within `parent`'s content, which they must fill exactly.
    template <typename Each>
    bool boxes(const Box& parent, Each each)
    {
        for (std::int64_t at = parent.data; at < parent.end;) {
            const auto box = boxAt(at, parent.end);
            if (!box || !each(*box))
                return false;
            at = box->end;
        }
        return true;
    }

    std::optional<Box> childOf(const Box& parent, std::string_view type)
    {
        std::optional<Box> found;
        const bool read = boxes(parent, [&](const Box& box) {
            if (box.type == fourCc(type) && !found)
                found = box;
            return true;
        });
        return read ? found : std::nullopt;
    }

    /// A number of a box whose content begins with a version and flags: `narrow` or `wide` bytes from `offset` on
    /// behind them, as version 0 or 1 has it.
    std::optional<std::uint64_t> versioned(const Box& box, std::int64_t narrow, std::int64_t wide, int narrowBytes)
    {
        const auto version = m_bytes.bigEndian(box.data, 1);
        if (!version || *version > 1)
            return std::nullopt;
        const std::int64_t at = box.data + 4 + (*version == 0 ? narrow : wide);
        const int bytes = *version == 0 ? narrowBytes : 8;
        return at + bytes <= box.end ? m_bytes.bigEndian(at, bytes) : std::nullopt;
    }

    bool readMovie(const Box& movie, PacketCount& counted)
    {
        const auto header = childOf(movie, "mvhd");
        if (!header)
            return false;
        // The movie's clock: its ticks each second, then its length in them.
        const auto scale = versioned(*header, 8, 16, 4);
        const auto duration = versioned(*header, 12, 20, 4);
        if (!scale || *scale == 0 || !duration)
            return false;
        m_movieScale = static_cast<double>(*scale);
        counted.statedSeconds = static_cast<double>(*duration) / m_movieScale;
        return boxes(movie, [&](const Box& box) {
            switch (box.type) {
            case fourCc("trak"): return readTrack(box, counted);
            // A file in fragments says its length elsewhere.
            case fourCc("mvex"): return false;
            // ffmpeg shows a cover as a stream of its own, which no track describes.
            case fourCc("udta"): return !holdsCover(box);
            default: return true;
            }
        });
    }

    bool holdsCover(const Box& userData)
    {
        // The tags of the user are few and small.
        constexpr std::int64_t mostTagBytes = 1 << 20;
        if (userData.size() > mostTagBytes)
            return true;
        std::vector<std::uint8_t> bytes(userData.size());
        if (!m_bytes.read(userData.data, bytes))
            return true;
        constexpr std::array<std::uint8_t, 4> cover{'c', 'o', 'v', 'r'};
        return std::search(bytes.begin(), bytes.end(), cover.begin(), cover.end()) != bytes.end();
    }

    bool readTrack(const Box& track, PacketCount& counted)
    {
        const auto media = childOf(track, "mdia");
        if (!media)
            return false;
        const auto mediaHeader = childOf(*media, "mdhd");
        const auto handler = childOf(*media, "hdlr");
        const auto information = childOf(*media, "minf");
        if (!mediaHeader || !handler || !information || handler->size() < 12)
            return false;
        const auto tables = childOf(*information, "stbl");
        const auto scale = versioned(*mediaHeader, 8, 16, 4);
        const auto kind = m_bytes.bigEndian(handler->data + 8, 4);
        if (!tables || !scale || *scale == 0 || !kind)
            return false;

        CountedStream stream;
        switch (*kind) {
        case fourCc("vide"): stream.kind = StreamKind::Video; break;
        case fourCc("soun"): stream.kind = StreamKind::Audio; break;
        // A timecode, which ffmpeg shows as a stream of data.
        case fourCc("tmcd"): stream.kind = StreamKind::Other; break;
        // Subtitles, chapters and the rest: ffmpeg knows which of them it shows as streams.
        default: return false;
        }
        SampleTables found;
        if (!boxes(*tables, [&](const Box& box) {
                switch (box.type) {
                case fourCc("stts"): found.times = box; break;
                case fourCc("stsz"): found.sizes = box; break;
                case fourCc("stsc"): found.chunks = box; break;
                case fourCc("co64"): found.wideOffsets = true; [[fallthrough]];
                case fourCc("stco"): found.offsets = box; break;
                case fourCc("ctts"): found.shown = box; break;
                case fourCc("stz2"): return false;
                default: break;
                }
                return true;
            })) {
            return false;
        }
        const auto ticks = samples(found, stream);
        if (!ticks)
            return false;
        if (stream.kind == StreamKind::Video) {
            const auto shared = sharedTimesOf(found, stream.packets);
            if (!shared)
                return false;
            stream.sharedTimes = *shared;
        }
        const double mediaScale = static_cast<double>(*scale);
        if (stream.kind == StreamKind::Audio) {
            stream.gapSeconds = static_cast<double>(ticks->between) / mediaScale;
            stream.stepsBack = static_cast<std::int64_t>(ticks->standing);
        }
        const Placing placing = placingOf(track, mediaScale);
        if (stream.packets > 0) {
            stream.hiddenSeconds = placing.delay - placing.shift;
            stream.begins = placing.shift;
            stream.ends = placing.shift + static_cast<double>(ticks->all) / mediaScale;
            // The samples' ticks count their decoding, which a picture with frames out of order begins before it
            // plays: the edit tells where it ends as it plays. The edit's length is in the movie's ticks, usually
            // milliseconds, rounded up: where the media ends within one of those, its own end is the exact one.
            const double edited = placing.delay + placing.plays;
            if (placing.plays > 0 && !(edited >= stream.ends && edited - stream.ends < 1 / m_movieScale))
                stream.ends = edited;
        }
        counted.streams.push_back(stream);
        return true;
    }

    /// Where a track plays on the movie's clock, in seconds.
    struct Placing {
        double shift = 0; ///< Where its first sample plays
        double delay = 0; ///< Where the edit that plays its media begins
        double plays = 0; ///< How long that edit plays it; 0 where no edit says
    };

    /// Where the track's first sample plays on the movie's clock, by its list of edits: an empty edit first delays it,
    /// and an edit that begins inside the media moves it back, as the sound that an encoder primes.
    Placing placingOf(const Box& track, double mediaScale)
    {
        const auto edits = childOf(track, "edts");
        const auto list = edits ? childOf(*edits, "elst") : std::nullopt;
        const auto version = list ? m_bytes.bigEndian(list->data, 1) : std::nullopt;
        const auto entries = list ? m_bytes.bigEndian(list->data + 4, 4) : std::nullopt;
        if (!version || !entries || *version > 1)
            return {};
        const int width = *version == 0 ? 4 : 8;
        const std::int64_t entrySize = 2 * width + 4;
        double delay = 0;
        for (std::uint64_t entry = 0; entry < std::min<std::uint64_t>(*entries, 16); ++entry) {
            const std::int64_t at = list->data + 8 + static_cast<std::int64_t>(entry) * entrySize;
            const auto duration = at + entrySize <= list->end ? m_bytes.bigEndian(at, width) : std::nullopt;
            const auto start = duration ? m_bytes.bigEndian(at + width, width) : std::nullopt;
            if (!start)
                return {.shift = delay, .delay = delay};
            const bool isEmpty = width == 4 ? *start == 0xFFFFFFFF : *start == ~std::uint64_t{0};
            const double lasts = static_cast<double>(*duration) / m_movieScale;
            if (!isEmpty) {
                // One edit that plays the media to its end; a list of several cuts it, which only ffmpeg can tell.
                const bool isLast = entry + 1 == *entries;
                return {.shift = delay - static_cast<double>(*start) / mediaScale,
                        .delay = delay,
                        .plays = isLast ? lasts : 0};
            }
            delay += lasts;
        }
        return {.shift = delay, .delay = delay};
    }

    /// The ticks of a track's samples on its clock: all of them, and those by which samples last longer than most of
    /// them do. A sound's samples are frames of one length, and one that lasts longer is followed by silence: an MP4
    /// holds no other time of a sample than where the one before ends. A sample may last a tick longer than most where
    /// the frames' length is no whole number of ticks.
    struct Ticks {
        std::uint64_t all = 0;
        std::uint64_t between = 0;
        /// Samples that last a tick or two, or a small part of what most last: ffmpeg stamps a packet that came with
        /// the time of the one before a tick later on the clock that it came on, which may be a millisecond's as an
        /// ASF's is, and says nothing of it.
        std::uint64_t standing = 0;
    };

    /// Counts the samples of a track and their ticks on its clock, and proves that each chunk of them lies within the
    /// packets of the file.
    std::optional<Ticks> samples(const SampleTables& tables, CountedStream& stream)
    {
        if (!tables.times || !tables.sizes || !tables.chunks || !tables.offsets)
            return std::nullopt;
        const auto fixedSize = m_bytes.bigEndian(tables.sizes->data + 4, 4);
        const auto sampleCount = m_bytes.bigEndian(tables.sizes->data + 8, 4);
        constexpr std::int64_t sizesAt = 12;
        if (!fixedSize || !sampleCount || tables.sizes->size() < sizesAt
            || (*fixedSize == 0 && (tables.sizes->size() - sizesAt) / 4 < static_cast<std::int64_t>(*sampleCount)))
            return std::nullopt;

        // The durations must be given for exactly the samples that there are.
        const auto timeRuns = entriesOf(*tables.times, 8);
        if (!timeRuns || *timeRuns > *sampleCount)
            return std::nullopt;
        std::uint64_t timed = 0;
        Ticks ticks;
        std::map<std::uint64_t, std::uint64_t> samplesOfLength;
        for (std::uint64_t run = 0; run < *timeRuns; ++run) {
            const std::int64_t at = tables.times->data + 8 + static_cast<std::int64_t>(run) * 8;
            const auto samples = m_bytes.bigEndian(at, 4);
            const auto delta = m_bytes.bigEndian(at + 4, 4);
            if (!samples || !delta)
                return std::nullopt;
            timed += *samples;
            ticks.all += *samples * *delta;
            samplesOfLength[*delta] += *samples;
        }
        if (timed != *sampleCount)
            return std::nullopt;
        if (!samplesOfLength.empty()) {
            const auto usual =
                std::ranges::max_element(samplesOfLength, {}, [](const auto& length) { return length.second; })->first;
            constexpr std::uint64_t pushedTicks = 2;
            constexpr std::uint64_t longUsual = 100;
            // A millisecond of 48 kHz is 48 ticks, where a frame of AAC lasts 1024 and Vorbis's shortest step 128.
            constexpr std::uint64_t pushedShare = 16;
            std::uint64_t standing = 0;
            for (const auto& [length, samples] : samplesOfLength) {
                ticks.between += length > usual + 1 ? samples * (length - usual) : 0;
                const bool pushed = length <= pushedTicks || length * pushedShare <= usual;
                standing += pushed && usual > longUsual ? samples : 0;
            }
            std::map<std::int64_t, std::int64_t> steps;
            for (const auto& [length, samples] : samplesOfLength)
                steps[static_cast<std::int64_t>(length)] = static_cast<std::int64_t>(samples);
            // The last sample's length ends the span: the steps between the samples are one fewer.
            --steps[static_cast<std::int64_t>(usual)];
            const auto span = static_cast<std::int64_t>(ticks.all - usual);
            ticks.standing = standing > 0 ? std::min<std::uint64_t>(standing, notAccountedFor(steps, span)) : 0;
        }

        const int offsetWidth = tables.wideOffsets ? 8 : 4;
        const auto chunkCount = entriesOf(*tables.offsets, offsetWidth);
        const auto chunkRuns = entriesOf(*tables.chunks, 12);
        if (!chunkCount || !chunkRuns || *chunkCount > *sampleCount)
            return std::nullopt;
        // What the walk costs: each sample of its own size is read, and each chunk of samples of one size.
        m_packets += static_cast<std::int64_t>(*fixedSize == 0 ? *sampleCount : *chunkCount);
        if (m_packets > mostCountedPackets)
            return std::nullopt;
        std::uint64_t sample = 0;
        std::uint64_t chunk = 0;
        for (std::uint64_t run = 0; run < *chunkRuns; ++run) {
            const std::int64_t at = tables.chunks->data + 8 + static_cast<std::int64_t>(run) * 12;
            const auto first = m_bytes.bigEndian(at, 4);
            const auto perChunk = m_bytes.bigEndian(at + 4, 4);
            const auto next = run + 1 < *chunkRuns ? m_bytes.bigEndian(at + 12, 4) : std::optional(*chunkCount + 1);
            // Runs begin at the first chunk, one after the other, and end at the last.
            if (!first || !perChunk || !next || *perChunk == 0 || *first != chunk + 1 || *next <= *first
                || *next > *chunkCount + 1)
                return std::nullopt;
            for (; chunk + 1 < *next; ++chunk) {
                if (*perChunk > *sampleCount - sample)
                    return std::nullopt;
                const auto offset = m_bytes.bigEndian(tables.offsets->data + 8 + chunk * offsetWidth, offsetWidth);
                std::uint64_t bytes = *fixedSize * *perChunk;
                for (std::uint64_t index = 0; *fixedSize == 0 && index < *perChunk; ++index)
                    bytes += m_bytes.bigEndian(tables.sizes->data + sizesAt + (sample + index) * 4, 4).value_or(0);
                if (!offset || !holdsPackets(*offset, bytes))
                    return std::nullopt;
                sample += *perChunk;
            }
        }
        if (chunk != *chunkCount || sample != *sampleCount)
            return std::nullopt;
        stream.packets = static_cast<std::int64_t>(*sampleCount);
        stream.sampleBytes = static_cast<std::int64_t>(*fixedSize);
        return ticks;
    }

    /// The runs of a table of pairs, each a number of samples and what they share: stts's durations, ctts's offsets.
    using Runs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    std::optional<Runs> runsOf(const Box& table)
    {
        const auto count = entriesOf(table, 8);
        if (!count)
            return std::nullopt;
        Runs runs;
        for (std::uint64_t run = 0; run < *count; ++run) {
            const std::int64_t at = table.data + 8 + static_cast<std::int64_t>(run) * 8;
            const auto samples = m_bytes.bigEndian(at, 4);
            const auto value = m_bytes.bigEndian(at + 4, 4);
            if (!samples || !value)
                return std::nullopt;
            runs.emplace_back(*samples, *value);
        }
        return runs;
    }

    /// How many of a track's samples are shown at the time of another: each is shown at its decoding time, which the
    /// durations before it add up to, plus its offset. `samples` has been counted, within what a count walks.
    std::optional<std::int64_t> sharedTimesOf(const SampleTables& tables, std::int64_t samples)
    {
        const auto durations = runsOf(*tables.times);
        const auto offsets = tables.shown ? runsOf(*tables.shown) : std::optional(Runs());
        if (!durations || !offsets)
            return std::nullopt;
        std::vector<std::int64_t> shown;
        shown.reserve(static_cast<std::size_t>(samples));
        std::int64_t decoded = 0;
        for (const auto& [count, duration] : *durations) {
            for (std::uint64_t sample = 0; sample < count; ++sample, decoded += static_cast<std::int64_t>(duration))
                shown.push_back(decoded);
        }
        std::size_t sample = 0;
        for (const auto& [count, offset] : *offsets) {
            if (count > shown.size() - sample)
                return std::nullopt;
            // Version 1 of the table holds offsets below 0; both are read as signed, as ffmpeg reads them.
            for (std::uint64_t each = 0; each < count; ++each)
                shown[sample++] += static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
        }
        std::ranges::sort(shown);
        // What `unique` leaves behind are the repeats.
        return static_cast<std::int64_t>(std::ranges::unique(shown).size());
    }

    /// The number of entries of a table, each of `width` bytes behind its version, flags and count, where they fit in
    /// its box.
    std::optional<std::uint64_t> entriesOf(const Box& table, int width)
    {
        const auto entries = m_bytes.bigEndian(table.data + 4, 4);
        if (!entries || table.size() < 8 || *entries > static_cast<std::uint64_t>((table.size() - 8) / width))
            return std::nullopt;
        return entries;
    }

    [[nodiscard]] bool holdsPackets(std::uint64_t offset, std::uint64_t bytes) const
    {
        return std::ranges::any_of(m_payloads, [&](const Payload& payload) {
            return offset >= static_cast<std::uint64_t>(payload.begins)
                   && bytes <= static_cast<std::uint64_t>(payload.ends)
                   && offset <= static_cast<std::uint64_t>(payload.ends) - bytes;
        });
    }

    ByteReader& m_bytes;
    std::vector<Payload> m_payloads;
    double m_movieScale = 1;
    std::int64_t m_boxes = 0;
    std::int64_t m_packets = 0;
};

} // namespace

std::optional<PacketCount> countMp4(ByteReader& bytes)
{
    return Mp4Walk(bytes).count();
}

std::optional<PictureHead> mp4PictureHead(ByteReader& bytes)
{
    return Mp4Walk(bytes).pictureHead();
}

} // namespace tovicut
