#include "media/finished_mark.h"

#include "media/asf_header.h"
#include "media/container_counts.h"
#include "media/matroska_segment.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tovicut {
namespace {

bool startsWith(ByteReader& bytes, std::int64_t offset, std::string_view text)
{
    std::vector<std::uint8_t> read(text.size());
    return bytes.read(offset, read) && std::equal(text.begin(), text.end(), read.begin());
}

QString sizeMismatch(std::int64_t stated, std::int64_t holds)
{
    return QString("its header states %1 bytes, and it holds %2.").arg(stated).arg(holds);
}

std::uint8_t crc8(std::span<const std::uint8_t> bytes)
{
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::uint16_t crc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

/// A FLAC frame's header: its number, or that of its first sample where the blocks vary in size, and its samples.
struct FlacFrame {
    std::uint64_t number = 0;
    std::uint64_t samples = 0;
    bool numbersSamples = false;
};

/// The frame header that begins `bytes`, where its sync code and its CRC-8 say that one begins there.
std::optional<FlacFrame> flacFrameAt(std::span<const std::uint8_t> bytes)
{
    // Sync code, block size and rate, channels and sample size, then at least one byte of the number.
    if (bytes.size() < 6 || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xF8 || (bytes[3] & 0x01) != 0)
        return std::nullopt;
    const int sizeCode = bytes[2] >> 4;
    const int rateCode = bytes[2] & 0x0F;
    if (sizeCode == 0 || rateCode == 0x0F)
        return std::nullopt;
    FlacFrame frame{.numbersSamples = (bytes[1] & 0x01) != 0};
    // The number is coded as UTF-8 is, in up to 7 bytes.
    std::size_t at = 4;
    const std::uint8_t first = bytes[at++];
    int following = 0;
    while (following < 8 && (first & (0x80 >> following)) != 0)
        ++following;
    if (following == 1 || following == 8)
        return std::nullopt;
    following = std::max(following - 1, 0);
    frame.number = following == 0 ? first : first & (0x3F >> following);
    for (int index = 0; index < following; ++index, ++at) {
        if (at >= bytes.size() || (bytes[at] & 0xC0) != 0x80)
            return std::nullopt;
        frame.number = (frame.number << 6) | (bytes[at] & 0x3F);
    }
    const auto takeBytes = [&](int count) -> std::optional<std::uint64_t> {
        if (at + static_cast<std::size_t>(count) > bytes.size())
            return std::nullopt;
        std::uint64_t value = 0;
        for (int index = 0; index < count; ++index)
            value = (value << 8) | bytes[at++];
        return value;
    };
    if (sizeCode == 1)
        frame.samples = 192;
    else if (sizeCode <= 5)
        frame.samples = 576U << (sizeCode - 2);
    else if (sizeCode >= 8)
        frame.samples = 256U << (sizeCode - 8);
    else if (const auto stated = takeBytes(sizeCode == 6 ? 1 : 2))
        frame.samples = *stated + 1;
    else
        return std::nullopt;
    if (rateCode >= 12 && !takeBytes(rateCode == 12 ? 1 : 2))
        return std::nullopt;
    if (at >= bytes.size() || crc8(bytes.first(at)) != bytes[at])
        return std::nullopt;
    return frame;
}

/// FLAC's STREAMINFO, the first block, counts 0 samples until the muxer writes it again at the end. A file small enough
/// to be written at once is written with its STREAMINFO finished: one cut short ends within a frame, which the CRC-16
/// that ends each frame tells, or at a frame short of the last sample that STREAMINFO counts.
QString flacMark(ByteReader& bytes)
{
    const auto block = bytes.bigEndian(4, 1);
    const auto largestBlock = bytes.bigEndian(10, 2);
    const auto largestFrame = bytes.bigEndian(15, 3);
    const auto rate = bytes.bigEndian(18, 3);
    const auto samples = bytes.bigEndian(21, 5);
    constexpr std::uint64_t streamInfo = 0;
    if (!block || (*block & 0x7F) != streamInfo || !largestBlock || !largestFrame || !rate || !samples)
        return {};
    const std::uint64_t counted = *samples & 0xF'FFFF'FFFF;
    if (counted == 0)
        return "its header counts no samples.";

    // The frames follow the last block of metadata.
    std::int64_t frames = 4;
    for (bool last = false; !last;) {
        const auto header = bytes.bigEndian(frames, 4);
        if (!header)
            return QString("its header counts %1 samples, and it holds none.").arg(counted);
        last = (*header & 0x8000'0000) != 0;
        frames += 4 + static_cast<std::int64_t>(*header & 0xFF'FFFF);
    }
    // The last frame begins within the largest frame's length of the end. A header of a frame is at most 16 bytes long,
    // and STREAMINFO may not know the largest frame; no frame is larger than a megabyte.
    constexpr std::int64_t largestPossible = 1 << 20;
    const std::int64_t span = *largestFrame > 0 ? static_cast<std::int64_t>(*largestFrame) + 16 : largestPossible;
    const std::int64_t from = std::max(frames, bytes.size() - span);
    if (from >= bytes.size())
        return QString("its header counts %1 samples, and it holds none.").arg(counted);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(bytes.size() - from));
    if (!bytes.read(from, tail) || tail.size() < 8)
        return {};
    const std::span<const std::uint8_t> all(tail);
    const std::uint16_t closingCrc = static_cast<std::uint16_t>(tail[tail.size() - 2] << 8 | tail.back());
    // A sync code and a CRC-8 may match by chance within a frame's data: the last frame is the one whose CRC-16, over
    // all of it, matches what ends the file.
    for (std::size_t at = tail.size() - 8;; --at) {
        const auto frame = flacFrameAt(all.subspan(at));
        if (frame && crc16(all.subspan(at, tail.size() - 2 - at)) == closingCrc) {
            const std::uint64_t ends =
                (frame->numbersSamples ? frame->number : frame->number * *largestBlock) + frame->samples;
            // As a WAV's, the last few hundredths of a second are within what the ends of streams differ by.
            constexpr double unheard = 0.04;
            const double sampleRate = static_cast<double>(*rate >> 4);
            if (ends >= counted || static_cast<double>(counted - ends) < unheard * sampleRate)
                return {};
            return QString("it ends at sample %1 of the %2 that its header counts.").arg(ends).arg(counted);
        }
        if (at == 0)
            break;
    }
    return "its last frame is cut short.";
}

/// A RIFF file states its size as all ones until the muxer writes the sizes of its pieces at the end, and then states
/// the size of all of it, or of its first piece where an AVI grew past a gigabyte and goes on in pieces of its own.
QString riffMark(ByteReader& bytes)
{
    // A file past 4 GB has no size that fits.
    constexpr std::uint64_t unknown = 0xFFFFFFFF;
    const auto stated = bytes.littleEndian(4, 4);
    if (!stated || bytes.size() >= static_cast<std::int64_t>(unknown))
        return {};
    if (*stated == unknown)
        return "its header states no size.";
    const auto ends = static_cast<std::int64_t>(*stated) + 8;
    if (ends == bytes.size() || (ends < bytes.size() && startsWith(bytes, ends, "RIFF")))
        return {};
    // A WAV cut within its samples decodes to where it was cut, and lacks only its last samples: a few hundredths of a
    // second are within what the ends of streams differ by, and no file cut short. Its first chunk tells the bytes of
    // each second.
    constexpr double unheard = 0.04;
    const auto perSecond = startsWith(bytes, 8, "WAVEfmt ") ? bytes.littleEndian(28, 4) : std::nullopt;
    if (perSecond && *perSecond > 0 && ends > bytes.size()
        && static_cast<double>(ends - bytes.size()) / static_cast<double>(*perSecond) < unheard)
        return {};
    return sizeMismatch(ends, bytes.size());
}

/// Matroska's segment is of unknown size, all ones, until the muxer writes its size at the end, which then runs to the
/// file's end.
QString matroskaMark(ByteReader& bytes)
{
    const auto segment = matroskaSegmentOf(bytes);
    if (!segment)
        return {};
    if (!segment->size)
        return "its segment has no size.";
    // The segment is all that follows the header.
    const std::int64_t ends = segment->content + static_cast<std::int64_t>(*segment->size);
    return ends == bytes.size() ? QString() : sizeMismatch(ends, bytes.size());
}

/// ASF's file properties state a file of 0 bytes until the muxer writes them again at the end, with its size.
QString asfMark(ByteReader& bytes)
{
    const auto properties = asfFilePropertiesAt(bytes);
    if (!properties)
        return {};
    const auto stated = bytes.littleEndian(*properties + 40, 8);
    if (!stated || static_cast<std::int64_t>(*stated) == bytes.size())
        return {};
    return *stated == 0 ? "its header states a file of no size."
                        : sizeMismatch(static_cast<std::int64_t>(*stated), bytes.size());
}

/// FLV's metadata, the first tag, state a file of 0 bytes until the muxer writes them again at the end, with its size.
/// (Their length may be known from the start, where the line asks for one.)
QString flvMark(ByteReader& bytes)
{
    const auto headerSize = bytes.bigEndian(5, 4);
    if (!headerSize)
        return {};
    // The tag's type, then its size in three bytes; the script's data follow its header of 11 bytes.
    const std::int64_t tag = static_cast<std::int64_t>(*headerSize) + 4;
    constexpr std::uint64_t script = 0x12;
    const auto size = bytes.bigEndian(tag + 1, 3);
    if (bytes.bigEndian(tag, 1) != script || !size)
        return {};
    const std::string_view key("\x00\x08"
                               "filesize",
                               10);
    for (std::int64_t at = tag + 11; at + 19 <= tag + 11 + static_cast<std::int64_t>(*size); ++at) {
        if (!startsWith(bytes, at, key))
            continue;
        constexpr std::uint64_t number = 0;
        const auto value = bytes.bigEndian(at + 11, 8);
        if (bytes.bigEndian(at + 10, 1) != number || !value)
            return {};
        double stated = 0;
        std::memcpy(&stated, &*value, sizeof stated);
        if (stated == static_cast<double>(bytes.size()))
            return {};
        return stated == 0 ? "its metadata state a file of no size."
                           : sizeMismatch(static_cast<std::int64_t>(stated), bytes.size());
    }
    return {};
}

/// RealMedia's properties count 0 packets until the muxer writes its header again at the end, with the size of its
/// data chunk. A file small enough to be written at once is written with that header finished, and one cut short holds
/// less than its data chunk states. ffmpeg's muxer states the chunk 18 bytes longer than the header and packets that it
/// writes of it, and follows it with 8 bytes that end the file.
QString realMediaMark(ByteReader& bytes)
{
    constexpr std::int64_t properties = 18;
    constexpr std::int64_t packets = properties + 26;
    constexpr std::int64_t dataOffset = properties + 42;
    if (!startsWith(bytes, properties, "PROP"))
        return {};
    const auto counted = bytes.bigEndian(packets, 4);
    const auto data = bytes.bigEndian(dataOffset, 4);
    if (!counted || !data)
        return {};
    if (*counted == 0)
        return "its header counts no packets.";
    constexpr std::int64_t dataHeader = 18;
    const auto offset = static_cast<std::int64_t>(*data);
    if (offset + dataHeader > bytes.size())
        return QString("it ends before the first of the %1 packets that its header counts.").arg(*counted);
    const auto stated = bytes.bigEndian(offset + 4, 4);
    if (!startsWith(bytes, offset, "DATA") || !stated)
        return {};
    constexpr std::int64_t unwritten = 18;
    const std::int64_t ends = offset + static_cast<std::int64_t>(*stated) - unwritten;
    return ends <= bytes.size() ? QString() : sizeMismatch(ends, bytes.size());
}

/// MXF's header partition is open and incomplete until the muxer closes it at the end, where it writes the index of its
/// partitions last.
QString mxfMark(ByteReader& bytes)
{
    constexpr std::uint64_t partitionPack = 0x0D01020101020000;
    constexpr std::uint64_t openIncomplete = 0x01;
    const auto key = bytes.bigEndian(8, 8);
    if (!key || (*key & 0xFFFFFFFFFFFF0000) != partitionPack)
        return {};
    if (((*key >> 8) & 0xFF) == openIncomplete)
        return "its header partition is still open.";
    // The muxer ends the file with the index of its partitions, whose last four bytes are its length.
    constexpr std::uint64_t randomIndex = 0x0D01020101110100;
    const auto length = bytes.bigEndian(bytes.size() - 4, 4);
    const std::int64_t index = bytes.size() - static_cast<std::int64_t>(length.value_or(0));
    if (length && index >= 0 && bytes.bigEndian(index, 4) == 0x060E2B34 && bytes.bigEndian(index + 8, 8) == randomIndex)
        return {};
    return "it lacks the index of its partitions that ends it.";
}

/// An Ogg ends where its last page ends, and the muxer marks that page as the end of its stream.
QString oggMark(ByteReader& bytes)
{
    // A page holds at most 27 + 255 bytes of header and 255 * 255 of packets.
    constexpr std::int64_t largestPage = 27 + 255 + 255 * 255;
    const std::int64_t size = bytes.size();
    const std::int64_t from = std::max<std::int64_t>(0, size - largestPage);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - from));
    if (!bytes.read(from, tail))
        return {};
    const std::string_view text(reinterpret_cast<const char*>(tail.data()), tail.size());
    constexpr std::size_t pageHeader = 27;
    for (std::size_t at = text.rfind("OggS"); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : text.rfind("OggS", at - 1)) {
        if (at + pageHeader > tail.size() || tail[at + 4] != 0)
            continue;
        const std::size_t segments = tail[at + 26];
        if (at + pageHeader + segments > tail.size())
            return "its last page is cut short.";
        std::size_t ends = at + pageHeader + segments;
        for (std::size_t segment = 0; segment < segments; ++segment)
            ends += tail[at + pageHeader + segment];
        if (ends > tail.size())
            return "its last page is cut short.";
        if (ends < tail.size())
            return {};
        constexpr std::uint8_t endOfStream = 0x04;
        return (tail[at + 5] & endOfStream) == 0 ? "its last page does not end its stream." : QString();
    }
    return {};
}

QString gifMark(ByteReader& bytes)
{
    constexpr std::uint64_t trailer = 0x3B;
    return bytes.bigEndian(bytes.size() - 1, 1) == trailer ? QString() : "it lacks the byte that ends it.";
}

} // namespace

QString unfinishedMark(ByteSource& source)
{
    ByteReader bytes(source);
    const auto magic = bytes.bigEndian(0, 4);
    if (!magic)
        return {};
    switch (*magic) {
    case 0x664C6143: return flacMark(bytes);     // "fLaC"
    case 0x52494646: return riffMark(bytes);     // "RIFF"
    case 0x1A45DFA3: return matroskaMark(bytes); // EBML
    case 0x3026B275: return asfMark(bytes);
    case 0x2E524D46: return realMediaMark(bytes); // ".RMF"
    case 0x060E2B34: return mxfMark(bytes);
    case 0x4F676753: return oggMark(bytes); // "OggS"
    case 0x47494638: return gifMark(bytes); // "GIF8"
    default: break;
    }
    if (*magic >> 8 == 0x464C56) // "FLV"
        return flvMark(bytes);
    return unfinishedMp3(source);
}

} // namespace tovicut
