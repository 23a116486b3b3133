#include "media/ogg_links.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <vector>

namespace tovicut {
namespace {

/// A page's fixed head: "OggS", its version, its kind, its position, its stream's serial number, its number, its
/// checksum, and the count of the segments whose sizes follow.
constexpr std::int64_t pageHead = 27;
constexpr std::uint8_t beginsStream = 0x02;
/// A packet ends at a segment shorter than this, the most that one holds.
constexpr std::uint8_t wholeSegment = 255;

/// The most pages walked: an Ogg of sound has a page every 20 to 100 ms, so that this is some hours of it.
constexpr int mostPages = 200'000;

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view text)
{
    return bytes.size() >= text.size()
           && std::equal(text.begin(), text.end(), bytes.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

/// Whether the first packet of a stream is that of a codec of sound, whose headers it begins.
bool isSoundHeader(std::span<const std::uint8_t> packet)
{
    using namespace std::string_view_literals;
    constexpr std::array signatures{"\x01vorbis"sv, "OpusHead"sv,
                                    "\x7f"
                                    "FLAC"sv,
                                    "Speex   "sv};
    return std::ranges::any_of(signatures, [&](std::string_view signature) { return startsWith(packet, signature); });
}

/// What the walk of the pages finds of one stream.
struct PagedStream {
    enum class Codec { Other, Theora, Vorbis } codec = Codec::Other;
    double rate = 0; ///< Frames or samples a second
    int granuleShift = 0;
    std::int64_t granule = -1; ///< The last page's that ends a packet
    std::int64_t packets = 0;  ///< Those that hold something, headers included
};

std::uint64_t bigEndianOf(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes)
        value = value << 8U | byte;
    return value;
}

/// One page of an Ogg: its head, the sizes of its segments, and where what it holds lies.
struct Page {
    std::array<std::uint8_t, pageHead> head{};
    std::vector<std::uint8_t> segments;
    std::uint32_t serial = 0;
    std::int64_t granule = 0;
    std::int64_t body = 0; ///< Where what it holds begins
    std::int64_t size = 0; ///< The bytes that it holds

    [[nodiscard]] bool beginsAStream() const { return (head[5] & beginsStream) != 0; }
    [[nodiscard]] std::int64_t end() const { return body + size; }
};

/// The page at `offset`, or none where the bytes there are no page's.
std::optional<Page> pageAt(ByteReader& bytes, std::int64_t offset)
{
    Page page;
    if (!bytes.read(offset, page.head) || !startsWith(page.head, "OggS"))
        return std::nullopt;
    page.segments.resize(page.head[pageHead - 1]);
    if (!bytes.read(offset + pageHead, page.segments))
        return std::nullopt;
    page.serial = static_cast<std::uint32_t>(littleEndianOf(std::span(page.head).subspan(14, 4)));
    page.granule = static_cast<std::int64_t>(littleEndianOf(std::span(page.head).subspan(6, 8)));
    for (const std::uint8_t segment : page.segments)
        page.size += segment;
    page.body = offset + pageHead + static_cast<std::int64_t>(page.segments.size());
    return page;
}

/// Reads the codec of a stream from its first packet: Theora's frame rate and the bits of a granule that count the
/// frames since a key frame, Vorbis's rate.
PagedStream streamBegunBy(std::span<const std::uint8_t> packet)
{
    using namespace std::string_view_literals;
    PagedStream stream;
    constexpr std::size_t theoraHead = 42;
    constexpr std::size_t vorbisHead = 16;
    if (packet.size() >= theoraHead && startsWith(packet, "\x80theora"sv)) {
        const auto numerator = static_cast<double>(bigEndianOf(packet.subspan(22, 4)));
        const auto denominator = static_cast<double>(bigEndianOf(packet.subspan(26, 4)));
        stream.codec = PagedStream::Codec::Theora;
        stream.rate = denominator > 0 ? numerator / denominator : 0;
        constexpr unsigned shiftBits = 0x1f;
        stream.granuleShift = static_cast<int>(bigEndianOf(packet.subspan(40, 2)) >> 5U & shiftBits);
    } else if (packet.size() >= vorbisHead && startsWith(packet, "\x01vorbis"sv)) {
        stream.codec = PagedStream::Codec::Vorbis;
        stream.rate = static_cast<double>(littleEndianOf(packet.subspan(12, 4)));
    }
    return stream;
}

/// Where the stream ends, in seconds, by its last granule; a picture stamped anew from its count lasts as long as its
/// frames do, also where its granules fall behind them.
double endOf(const PagedStream& stream)
{
    if (stream.rate <= 0 || stream.granule < 0)
        return 0;
    const auto granule = static_cast<std::uint64_t>(stream.granule);
    if (stream.codec == PagedStream::Codec::Vorbis)
        return static_cast<double>(granule) / stream.rate;
    constexpr int theoraHeaders = 3;
    const std::uint64_t mask = (std::uint64_t{1} << static_cast<unsigned>(stream.granuleShift)) - 1;
    const auto frames = static_cast<double>((granule >> static_cast<unsigned>(stream.granuleShift)) + (granule & mask));
    return std::max(frames, static_cast<double>(stream.packets - theoraHeaders)) / stream.rate;
}

} // namespace

std::optional<double> oggSoundPastPicture(ByteSource& source)
{
    ByteReader bytes(source);
    std::vector<std::pair<std::uint32_t, PagedStream>> streams;
    std::int64_t offset = 0;
    bool pastHeads = false;
    for (int count = 0; count < mostPages && bytes.holds(offset, pageHead); ++count) {
        const std::optional<Page> page = pageAt(bytes, offset);
        if (!page)
            return std::nullopt;
        auto known = std::ranges::find(streams, page->serial, &std::pair<std::uint32_t, PagedStream>::first);
        if (page->beginsAStream()) {
            // A stream begun after others have gone on is a recording joined to the end of the first.
            if (pastHeads || known != streams.end())
                return std::nullopt;
            std::vector<std::uint8_t> packet(static_cast<std::size_t>(page->size));
            if (!bytes.read(page->body, packet))
                return std::nullopt;
            streams.emplace_back(page->serial, streamBegunBy(packet));
            known = std::prev(streams.end());
        } else {
            pastHeads = true;
        }
        if (known == streams.end())
            return std::nullopt;
        PagedStream& stream = known->second;
        // A packet ends at a segment shorter than the most that one holds; one of no bytes is a frame left out.
        std::int64_t held = 0;
        bool ended = false;
        for (const std::uint8_t segment : page->segments) {
            held += segment;
            if (segment < wholeSegment) {
                stream.packets += held > 0 ? 1 : 0;
                held = 0;
                ended = true;
            }
        }
        if (ended && page->granule >= 0)
            stream.granule = page->granule;
        offset = page->end();
    }
    // A file cut short ends wherever its copy stopped.
    if (streams.size() != 2 || offset != bytes.size())
        return std::nullopt;
    double picture = 0;
    double sound = 0;
    for (const auto& [serial, stream] : streams) {
        if (stream.codec == PagedStream::Codec::Theora)
            picture = endOf(stream);
        else if (stream.codec == PagedStream::Codec::Vorbis)
            sound = endOf(stream);
    }
    return picture > 0 && sound > 0 ? std::optional(sound - picture) : std::nullopt;
}

std::optional<OggFlacStart> oggFlacBegins(ByteSource& source)
{
    ByteReader bytes(source);
    // The first packet: "\x7fFLAC", the mapping's version and count of headers, "fLaC", and a block's head before the
    // stream's information, which tells the least and the most samples of a block, then the rate in 20 bits.
    constexpr std::size_t streamInfo = 17;
    constexpr std::size_t firstPacket = streamInfo + 13;
    std::optional<std::uint32_t> flac;
    std::uint64_t blockSamples = 0;
    double rate = 0;
    std::int64_t offset = 0;
    for (int count = 0; count < mostPages && bytes.holds(offset, pageHead); ++count) {
        const std::optional<Page> page = pageAt(bytes, offset);
        if (!page)
            return std::nullopt;
        offset = page->end();
        if (page->beginsAStream()) {
            std::vector<std::uint8_t> packet(static_cast<std::size_t>(page->size));
            if (!bytes.read(page->body, packet))
                return std::nullopt;
            if (packet.size() < firstPacket
                || !startsWith(packet, "\x7f"
                                       "FLAC"))
                continue;
            const auto info = std::span(packet).subspan(streamInfo);
            const std::uint64_t least = bigEndianOf(info.subspan(0, 2));
            blockSamples = bigEndianOf(info.subspan(2, 2));
            rate = static_cast<double>(bigEndianOf(info.subspan(10, 3)) >> 4U);
            // Blocks of many sizes would need each frame's own head to count the page's samples.
            if (least != blockSamples || blockSamples == 0 || rate <= 0)
                return std::nullopt;
            flac = page->serial;
            continue;
        }
        // The headers' pages end at granule 0; the first page of sound ends at the granule of its last whole block.
        if (!flac || page->serial != *flac || page->granule <= 0)
            continue;
        const auto blocks = static_cast<std::int64_t>(
            std::ranges::count_if(page->segments, [](std::uint8_t segment) { return segment < wholeSegment; }));
        const std::int64_t pageSamples = blocks * static_cast<std::int64_t>(blockSamples);
        const std::int64_t begins = std::max<std::int64_t>(page->granule - pageSamples, 0);
        return OggFlacStart{.begins = static_cast<double>(begins) / rate,
                            .firstPage = static_cast<double>(pageSamples) / rate};
    }
    return std::nullopt;
}

SoundChain soundChainOf(ByteSource& source)
{
    ByteReader bytes(source);
    // The first packet of each stream of sound that a recording of the chain begins, which its first pages hold.
    std::vector<std::vector<std::uint8_t>> first;
    std::vector<std::vector<std::uint8_t>> current;
    bool pastFirst = false;
    bool chains = false;
    // Whether the recording that begins here differs from the first, once its first pages are read.
    const auto differs = [&] {
        std::ranges::sort(current);
        chains = chains || (pastFirst && !current.empty());
        return pastFirst && !current.empty() && current != first;
    };
    const auto found = [&] { return chains ? SoundChain::OfOneKind : SoundChain::None; };
    std::int64_t offset = 0;
    for (int count = 0; count < mostPages && bytes.holds(offset, pageHead); ++count) {
        const std::optional<Page> page = pageAt(bytes, offset);
        if (!page)
            return SoundChain::None;
        if (page->beginsAStream()) {
            // A stream's first page holds its first packet alone.
            std::vector<std::uint8_t> packet(static_cast<std::size_t>(page->size));
            if (!bytes.read(page->body, packet))
                return SoundChain::None;
            if (isSoundHeader(packet))
                (pastFirst ? current : first).push_back(std::move(packet));
        } else {
            if (!pastFirst)
                std::ranges::sort(first);
            if (differs())
                return SoundChain::OfOtherKinds;
            current.clear();
            pastFirst = true;
        }
        offset = page->end();
    }
    return differs() ? SoundChain::OfOtherKinds : found();
}

} // namespace tovicut
