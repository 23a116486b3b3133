#include "media/cut_files.h"

#include "media/matroska_segment.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tovicut {
namespace {

using FourCc = std::array<std::uint8_t, 4>;

constexpr FourCc fourCc(const char (&text)[5])
{
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]), static_cast<std::uint8_t>(text[2]),
            static_cast<std::uint8_t>(text[3])};
}

std::optional<FourCc> fourCcAt(ByteReader& bytes, std::int64_t offset)
{
    FourCc code{};
    if (!bytes.read(offset, code))
        return std::nullopt;
    return code;
}

/// A chunk's content begins after its code and size, and the next chunk after its content, padded to an even size.
constexpr std::int64_t chunkHeader = 8;

std::int64_t nextChunk(std::int64_t offset, std::uint32_t size)
{
    return offset + chunkHeader + size + (size & 1U);
}

/// Whether a chunk of the top level, as the RIFF lists of an AVI that outgrew the first, runs past the file's end.
bool isCutRiff(ByteReader& bytes)
{
    // A file of many lists has one in each gigabyte or so: a few reads.
    for (std::int64_t offset = 0; bytes.holds(offset, chunkHeader);) {
        // What follows the last list of a file that outgrew the first is no piece of it.
        const auto size = bytes.littleEndian(offset + 4, 4);
        if (!size || fourCcAt(bytes, offset) != fourCc("RIFF"))
            return false;
        const std::int64_t next = nextChunk(offset, *size);
        // The last byte of padding may be missing where nothing follows.
        if (next > bytes.size() + 1)
            return true;
        offset = next;
    }
    return false;
}

/// Whether a box of the top level of a file of the MP4 family runs past its end, as the packets of one whose index
/// comes first. A file that does not begin with a box of the family is none.
bool isCutMp4(ByteReader& bytes)
{
    constexpr std::int64_t boxHeader = 8;
    // The boxes that stand at the top of a file of the family: what follows the last of them is no piece of it.
    static constexpr std::array topLevel{fourCc("ftyp"), fourCc("styp"), fourCc("moov"), fourCc("mdat"), fourCc("moof"),
                                         fourCc("mfra"), fourCc("free"), fourCc("skip"), fourCc("wide"), fourCc("uuid"),
                                         fourCc("sidx"), fourCc("meta"), fourCc("pdin")};
    for (std::int64_t offset = 0; bytes.holds(offset, boxHeader);) {
        const auto size = bytes.bigEndian(offset, 4);
        const auto type = fourCcAt(bytes, offset + 4);
        if (!size || !type || std::ranges::find(topLevel, *type) == topLevel.end())
            return false;
        std::uint64_t length = *size;
        // 1: the size follows as 64 bits; 0: the box runs to the end of the file, whatever that is, and less than its
        // own header is no size.
        if (length == 1) {
            const auto large = bytes.bigEndian(offset + boxHeader, 8);
            if (!large)
                return true;
            length = *large;
        }
        if (length < boxHeader)
            return false;
        if (length > static_cast<std::uint64_t>(bytes.size() - offset))
            return true;
        offset += static_cast<std::int64_t>(length);
    }
    return false;
}

/// Whether the segment of a Matroska or WebM file, after its header, runs past the file's end. A segment of unknown
/// size, as a live recording writes, tells nothing.
bool isCutMatroska(ByteReader& bytes)
{
    const auto segment = matroskaSegmentOf(bytes);
    if (!segment || !segment->size)
        return false;
    return *segment->size > static_cast<std::uint64_t>(std::max<std::int64_t>(bytes.size() - segment->content, 0));
}

/// The frames of the first picture stream, by the header of each stream in the list of headers, at the rate that the
/// header gives them.
std::optional<double> pictureSeconds(ByteReader& bytes)
{
    // "RIFF" size "AVI " and then "LIST" size "hdrl" first of all.
    constexpr std::int64_t headers = 12;
    if (fourCcAt(bytes, headers) != fourCc("LIST") || fourCcAt(bytes, headers + chunkHeader) != fourCc("hdrl"))
        return std::nullopt;
    const auto listSize = bytes.littleEndian(headers + 4, 4);
    if (!listSize)
        return std::nullopt;
    const std::int64_t end = std::min(nextChunk(headers, *listSize), bytes.size());
    for (std::int64_t offset = headers + chunkHeader + 4; offset + chunkHeader <= end;) {
        const auto code = fourCcAt(bytes, offset);
        const auto size = bytes.littleEndian(offset + 4, 4);
        if (!code || !size)
            return std::nullopt;
        // "LIST" size "strl" "strh" size, and the stream header: its kind, handler, flags, priority and language,
        // initial frames, scale, rate, start and length.
        if (code == fourCc("LIST") && fourCcAt(bytes, offset + chunkHeader) == fourCc("strl")
            && fourCcAt(bytes, offset + chunkHeader + 4) == fourCc("strh")
            && fourCcAt(bytes, offset + 2 * chunkHeader + 4) == fourCc("vids")) {
            const std::int64_t header = offset + 2 * chunkHeader + 4;
            constexpr int scaleAt = 20;
            constexpr int rateAt = 24;
            constexpr int lengthAt = 32;
            const auto scale = bytes.littleEndian(header + scaleAt, 4);
            const auto rate = bytes.littleEndian(header + rateAt, 4);
            const auto length = bytes.littleEndian(header + lengthAt, 4);
            if (!scale || !rate || !length || *scale == 0 || *rate == 0)
                return std::nullopt;
            return static_cast<double>(*length) * *scale / *rate;
        }
        offset = nextChunk(offset, *size);
    }
    return std::nullopt;
}

} // namespace

bool endsBeforeItsStructure(ByteSource& source)
{
    ByteReader bytes(source);
    // A WAV's length is what its bytes hold, as ffmpeg counts it, whatever a recorder that stopped wrote into its
    // header.
    if (fourCcAt(bytes, 0) == fourCc("RIFF"))
        return fourCcAt(bytes, 8) == fourCc("AVI ") && isCutRiff(bytes);
    constexpr std::uint64_t ebml = 0x1A45DFA3;
    if (bytes.bigEndian(0, 4) == ebml)
        return isCutMatroska(bytes);
    return isCutMp4(bytes);
}

std::optional<double> claimedSecondsOfCutAvi(ByteSource& source)
{
    ByteReader bytes(source);
    if (fourCcAt(bytes, 0) != fourCc("RIFF") || fourCcAt(bytes, 8) != fourCc("AVI ") || !isCutRiff(bytes))
        return std::nullopt;
    return pictureSeconds(bytes);
}

} // namespace tovicut
