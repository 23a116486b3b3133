/*
 * Tells containers apart by their first bytes and hands the reader to the walker of that kind, so
 * that no container is parsed here. The functions keep nothing between calls: each wraps the
 * source in a reader of its own. The two tests of a path go by its extension alone, without
 * opening the file, so the count may still turn down a file that they let through.
 */
#include "media/packet_count.h"

#include "media/container_counts.h"

#include <QFileInfo>

namespace tovicut {

std::optional<PacketCount> countPackets(ByteSource& source)
{
    ByteReader bytes(source);
    const auto magic = bytes.bigEndian(0, 4);
    if (!magic)
        return std::nullopt;
    constexpr std::uint64_t ebml = 0x1A45DFA3;
    if (*magic == ebml)
        return countMatroska(bytes);
    constexpr std::uint64_t riff = 0x52494646;
    if (*magic == riff)
        return countAvi(bytes);
    constexpr std::uint64_t id3 = 0x494433;
    constexpr std::uint64_t frameSync = 0xFFE;
    if (*magic >> 8 == id3 || *magic >> 20 == frameSync)
        return countMp3(source);
    // An MP4 has no fixed mark up front, since its first four bytes are a box's size: other
    // beginnings are left for its walker to judge.
    return countMp4(bytes);
}

// With steps {0: 50, 1024: 50} and a span of 51200 there are 101 packets, the span holds 50 + 1,
// and 50 are left over.
std::int64_t notAccountedFor(const std::map<std::int64_t, std::int64_t>& steps, std::int64_t span)
{
    // Steps lie between packets, so the first packet has none.
    std::int64_t packets = 1;
    std::pair<std::int64_t, std::int64_t> usual{0, 0};
    for (const auto& [step, count] : steps) {
        packets += count;
        // Steps of 0 or backwards cannot be the usual one, and of equal counts the shortest step
        // stays.
        if (step > 0 && count > usual.second)
            usual = {step, count};
    }
    if (usual.first <= 0 || span < 0)
        return 0;
    // A step a tick longer than the usual one is a length that the clock rounds.
    const std::int64_t held = (span + usual.first / 2) / usual.first + 1;
    // A sound with gaps has fewer packets than its span holds, which counts as none left over.
    return std::max<std::int64_t>(packets - held, 0);
}

std::optional<SoundInOrder> aviSoundInOrder(ByteSource& source)
{
    ByteReader bytes(source);
    constexpr std::uint64_t riff = 0x52494646;
    return bytes.bigEndian(0, 4) == riff ? aviSoundInOrder(bytes) : std::nullopt;
}

std::optional<SoundInOrder> flvSoundInOrder(ByteSource& source)
{
    ByteReader bytes(source);
    return flvSoundInOrder(bytes);
}

std::optional<PictureHead> pictureHeadOf(ByteSource& source)
{
    ByteReader bytes(source);
    // The first box of the MP4 family names its brands.
    constexpr std::uint64_t fileType = 0x66747970;
    // The box's name follows its size of four bytes.
    const auto type = bytes.bigEndian(4, 4);
    return type && *type == fileType ? mp4PictureHead(bytes) : std::nullopt;
}

namespace {

const QStringList& writtenKinds()
{
    static const QStringList known{"mkv", "mka", "webm", "mp4", "m4a", "m4v", "mov", "3gp", "3g2"};
    return known;
}

} // namespace

bool mayCountPackets(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return writtenKinds().contains(suffix, Qt::CaseInsensitive) || suffix.compare("avi", Qt::CaseInsensitive) == 0;
}

bool mayCountWrittenPackets(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return writtenKinds().contains(suffix, Qt::CaseInsensitive) || suffix.compare("mp3", Qt::CaseInsensitive) == 0;
}

} // namespace tovicut
