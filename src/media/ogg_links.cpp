#include "media/ogg_links.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

} // namespace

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
    for (int page = 0; page < mostPages && bytes.holds(offset, pageHead); ++page) {
        std::array<std::uint8_t, pageHead> head{};
        if (!bytes.read(offset, head) || !startsWith(head, "OggS"))
            return SoundChain::None;
        std::vector<std::uint8_t> segments(head[pageHead - 1]);
        if (!bytes.read(offset + pageHead, segments))
            return SoundChain::None;
        std::int64_t size = 0;
        for (const std::uint8_t segment : segments)
            size += segment;
        const std::int64_t body = offset + pageHead + static_cast<std::int64_t>(segments.size());
        if ((head[5] & beginsStream) != 0) {
            // A stream's first page holds its first packet alone.
            std::vector<std::uint8_t> packet(static_cast<std::size_t>(size));
            if (!bytes.read(body, packet))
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
        offset = body + size;
    }
    return differs() ? SoundChain::OfOtherKinds : found();
}

} // namespace tovicut
