#include "media/transport_stream_ends.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace tovicut {
namespace {

constexpr std::int64_t packetSize = 188;
constexpr std::uint8_t syncByte = 0x47;
/// The end that is read: seconds of a broadcast's picture and sound at any rate that a camera or a tuner writes.
constexpr std::int64_t tailBytes = 4LL * 1024 * 1024;
constexpr double clockRate = 90000;
/// AAC's frames each hold this many samples.
constexpr double aacFrameSamples = 1024;

/// The payload of a packetised stream as it continues in the packets that follow its header, up to the next header.
struct ElementaryPacket {
    std::int64_t pts = -1;
    std::vector<std::uint8_t> payload;
};

std::int64_t ptsOf(std::span<const std::uint8_t> header)
{
    // '001x' or '0011', three bits, a marker, fifteen bits, a marker, fifteen bits, a marker.
    const auto bits = [&](std::size_t at) { return static_cast<std::int64_t>(header[at]); };
    return (bits(0) >> 1 & 0x07) << 30 | bits(1) << 22 | (bits(2) >> 1) << 15 | bits(3) << 7 | bits(4) >> 1;
}

/// Where the sound of AAC in ADTS frames ends: the start of the last packet that holds some, and each whole frame in
/// it, at the rate of its frames' headers.
std::optional<double> aacEndOf(const ElementaryPacket& packet)
{
    static constexpr int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
    const std::vector<std::uint8_t>& data = packet.payload;
    constexpr std::size_t headerSize = 7;
    std::size_t at = 0;
    int frames = 0;
    int rate = 0;
    while (at + headerSize <= data.size() && data[at] == 0xff && (data[at + 1] & 0xf6) == 0xf0) {
        const std::size_t rateIndex = data[at + 2] >> 2 & 0x0f;
        const std::size_t length = static_cast<std::size_t>(data[at + 3] & 0x03) << 11
                                   | static_cast<std::size_t>(data[at + 4]) << 3
                                   | static_cast<std::size_t>(data[at + 5]) >> 5;
        if (rateIndex >= std::size(rates) || length < headerSize || at + length > data.size())
            break;
        rate = rates[rateIndex];
        ++frames;
        at += length;
    }
    if (frames == 0 || packet.pts < 0)
        return std::nullopt;
    return static_cast<double>(packet.pts) / clockRate + frames * aacFrameSamples / rate;
}

} // namespace

std::optional<double> transportSoundPastPicture(ByteSource& source)
{
    const std::int64_t size = source.size();
    const std::int64_t from = std::max<std::int64_t>(0, size - tailBytes);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - from));
    if (tail.size() < 3 * packetSize || source.readAt(from, tail) != static_cast<std::int64_t>(tail.size()))
        return std::nullopt;
    // The first packet of the tail: three sync bytes a packet apart.
    std::size_t at = 0;
    while (at + 2 * packetSize < tail.size()
           && (tail[at] != syncByte || tail[at + packetSize] != syncByte || tail[at + 2 * packetSize] != syncByte))
        ++at;
    if (at >= packetSize)
        return std::nullopt;

    std::vector<std::int64_t> picturePts;
    ElementaryPacket sound;
    ElementaryPacket lastWholeSound;
    int soundPid = -1;
    for (; at + packetSize <= tail.size(); at += packetSize) {
        const std::span<const std::uint8_t> packet(tail.data() + at, packetSize);
        if (packet[0] != syncByte)
            return std::nullopt;
        const int pid = (packet[1] & 0x1f) << 8 | packet[2];
        const bool starts = (packet[1] & 0x40) != 0;
        const int control = packet[3] >> 4 & 0x03;
        if ((control & 0x01) == 0)
            continue;
        std::size_t payload = 4;
        if ((control & 0x02) != 0)
            payload += 1 + packet[4];
        if (payload >= packetSize)
            continue;
        const std::span<const std::uint8_t> data = packet.subspan(payload);
        if (starts) {
            constexpr std::size_t pesHeader = 9;
            if (data.size() < pesHeader + 5 || data[0] != 0 || data[1] != 0 || data[2] != 1)
                continue;
            const std::uint8_t stream = data[3];
            const bool hasPts = (data[7] & 0x80) != 0;
            const std::size_t headerEnd = pesHeader + data[8];
            const bool isPicture = (stream & 0xf0) == 0xe0;
            const bool isSound = (stream & 0xe0) == 0xc0;
            if (isPicture && hasPts)
                picturePts.push_back(ptsOf(data.subspan(pesHeader)));
            if (isSound && (soundPid < 0 || soundPid == pid) && headerEnd <= data.size()) {
                soundPid = pid;
                if (!sound.payload.empty())
                    lastWholeSound = std::move(sound);
                sound = {.pts = hasPts ? ptsOf(data.subspan(pesHeader)) : -1,
                         .payload = {data.begin() + static_cast<std::ptrdiff_t>(headerEnd), data.end()}};
            }
        } else if (pid == soundPid) {
            sound.payload.insert(sound.payload.end(), data.begin(), data.end());
        }
    }
    // The last frame of sound may be cut short with the file; the packet before it is whole.
    std::optional<double> soundEnds = aacEndOf(sound);
    if (!soundEnds)
        soundEnds = aacEndOf(lastWholeSound);
    if (!soundEnds || picturePts.size() < 2)
        return std::nullopt;
    std::ranges::sort(picturePts);
    // A picture's last frame lasts as long as its frames follow one another.
    std::vector<std::int64_t> steps;
    for (std::size_t frame = 1; frame < picturePts.size(); ++frame)
        if (const std::int64_t step = picturePts[frame] - picturePts[frame - 1]; step > 0)
            steps.push_back(step);
    if (steps.empty())
        return std::nullopt;
    std::ranges::nth_element(steps, steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2));
    const double pictureEnds = static_cast<double>(picturePts.back() + steps[steps.size() / 2]) / clockRate;
    return *soundEnds - pictureEnds;
}

} // namespace tovicut
