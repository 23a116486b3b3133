#include "media/container_counts.h"

namespace tovicut {
namespace {

constexpr std::uint64_t flvSignature = 0x464C56; // "FLV"
constexpr std::uint64_t soundTag = 8;
constexpr std::uint64_t tagKind = 0x1F; // The bits of a tag's first byte that name its kind
constexpr int tagHeader = 11;
constexpr int tagTrailer = 4; // The size of the tag before, between one tag and the next
constexpr std::uint64_t aacFormat = 10;

} // namespace

std::optional<SoundInOrder> flvSoundInOrder(ByteReader& bytes)
{
    if (bytes.bigEndian(0, 3) != flvSignature)
        return std::nullopt;
    const auto headerSize = bytes.bigEndian(5, 4);
    if (!headerSize)
        return std::nullopt;
    SoundInOrder walked;
    CountedStream& sound = walked.sound;
    sound.kind = StreamKind::Audio;
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> before;
    std::map<std::int64_t, std::int64_t> steps;
    std::int64_t standing = 0;
    std::int64_t tags = 0;
    for (auto at = static_cast<std::int64_t>(*headerSize) + tagTrailer; bytes.holds(at, tagHeader);) {
        // The walk holds up the window: 60,000 tags, some 14 minutes of a camera's, took 23 ms from memory and up to
        // 0.4 s from disk. Beyond them, ffmpeg reads the sound in a process of its own.
        if (++tags > mostCountedPackets) {
            walked.isWhole = false;
            break;
        }
        const auto kind = bytes.bigEndian(at, 1);
        const auto size = bytes.bigEndian(at + 1, 3);
        const auto low = bytes.bigEndian(at + 4, 3);
        const auto high = bytes.bigEndian(at + 7, 1);
        if (!kind || !size || !low || !high)
            return std::nullopt;
        const auto data = at + tagHeader;
        const auto dataSize = static_cast<std::int64_t>(*size);
        // A tag cut short by the file's end is one that ffmpeg reads no more of either.
        if (!bytes.holds(data, dataSize))
            break;
        if ((*kind & tagKind) == soundTag && dataSize > 1) {
            const auto head = bytes.bigEndian(data, 2);
            // The configuration of AAC comes in a tag of its own, which ffmpeg reads as no packet.
            const bool isConfiguration = head && (*head >> 12) == aacFormat && (*head & 0xFF) == 0;
            if (head && !isConfiguration) {
                // The tag's time in milliseconds, whose fourth byte is the highest.
                const auto time = static_cast<std::int64_t>(*high << 24 | *low);
                ++sound.packets;
                if (before) {
                    ++steps[time - *before];
                    standing += time <= *before ? 1 : 0;
                }
                first = first.value_or(time);
                before = time;
            }
        }
        at = data + dataSize + tagTrailer;
    }
    sound.stepsBack =
        standing > 0 && first && before ? std::min(standing, notAccountedFor(steps, *before - *first)) : 0;
    return walked;
}

} // namespace tovicut
