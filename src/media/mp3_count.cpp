#include "media/container_counts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace tovicut {
namespace {

/// MP3 is MPEG audio's layer III, and MP2 its layer II, by the bits that the header gives them.
enum class Layer { Two = 2, Three = 1 };

/// An MP3 frame's header: four bytes, of which the first eleven bits are set.
struct FrameHeader {
    int version = 0; ///< 1 for MPEG-1, 2 for MPEG-2 and MPEG-2.5, which share their frame sizes
    int sampleRate = 0;
    int bitrate = 0; ///< kbit/s
    bool padded = false;
    bool mono = false;
    Layer layer = Layer::Three;

    [[nodiscard]] int samples() const { return version == 1 ? 1152 : 576; }
    [[nodiscard]] std::int64_t bytes() const
    {
        // A frame of layer II holds 1,152 samples at every version.
        const int perKilobit = version == 1 || layer == Layer::Two ? 144 : 72;
        return perKilobit * std::int64_t{bitrate} * 1000 / sampleRate + (padded ? 1 : 0);
    }
    /// Where the tag of an encoder's first frame begins, after the header and the side information.
    [[nodiscard]] int tagOffset() const { return 4 + (version == 1 ? (mono ? 17 : 32) : (mono ? 9 : 17)); }
    [[nodiscard]] bool isLike(const FrameHeader& other) const
    {
        return version == other.version && sampleRate == other.sampleRate;
    }
};

/// The header of a frame of the layer, of layer III where none is named; nothing for what is none, or of a bitrate that
/// only the stream itself tells.
std::optional<FrameHeader> headerOf(const std::uint8_t* bytes, Layer layer = Layer::Three)
{
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    constexpr int reservedVersion = 1;
    if (layerBits != static_cast<int>(layer) || versionBits == reservedVersion || bitrateIndex == 0
        || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    constexpr std::array<int, 15> mpeg1Layer3Rates{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    constexpr std::array<int, 15> mpeg1Layer2Rates{0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    const auto& mpeg1Rates = layer == Layer::Two ? mpeg1Layer2Rates : mpeg1Layer3Rates;
    constexpr std::array<int, 15> mpeg2Rates{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    constexpr std::array<int, 3> mpeg1SampleRates{44100, 48000, 32000};
    const bool isMpeg1 = versionBits == 3;
    // MPEG-2 halves MPEG-1's sample rates, and MPEG-2.5 halves them again.
    const int divisor = isMpeg1 ? 1 : versionBits == 2 ? 2 : 4;
    return FrameHeader{.version = isMpeg1 ? 1 : 2,
                       .sampleRate = mpeg1SampleRates[static_cast<std::size_t>(rateIndex)] / divisor,
                       .bitrate = (isMpeg1 ? mpeg1Rates : mpeg2Rates)[static_cast<std::size_t>(bitrateIndex)],
                       .padded = ((bytes[2] >> 1) & 1) != 0,
                       .mono = (bytes[3] >> 6) == 3,
                       .layer = layer};
}

std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
           | std::uint32_t{bytes[3]};
}

/// The file in pieces large enough that a walk from frame to frame costs a read for every few hundred frames.
class Pieces {
public:
    explicit Pieces(ByteSource& source) : m_source(source), m_size(source.size()) {}

    [[nodiscard]] std::int64_t size() const { return m_size; }

    /// The `length` bytes from `offset` on, or nothing where the file ends before or cannot be read.
    const std::uint8_t* at(std::int64_t offset, std::int64_t length)
    {
        if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
            return nullptr;
        if (offset < m_start || offset + length > m_start + static_cast<std::int64_t>(m_piece.size())) {
            constexpr std::int64_t pieceSize = 256 * 1024;
            m_piece.resize(static_cast<std::size_t>(std::min(std::max(length, pieceSize), m_size - offset)));
            if (m_source.readAt(offset, m_piece) != static_cast<std::int64_t>(m_piece.size())) {
                m_piece.clear();
                return nullptr;
            }
            m_start = offset;
        }
        return m_piece.data() + (offset - m_start);
    }

private:
    ByteSource& m_source;
    std::int64_t m_size;
    std::vector<std::uint8_t> m_piece;
    std::int64_t m_start = 0;
};

/// Where the frames begin, past a tag at the file's start; nothing where that tag may hold a cover, which ffmpeg shows
/// as a stream of its own, or does not add up.
std::optional<std::int64_t> framesStart(Pieces& file)
{
    const std::uint8_t* head = file.at(0, 10);
    if (!head || std::string_view(reinterpret_cast<const char*>(head), 3) != "ID3")
        return 0;
    if (std::any_of(head + 6, head + 10, [](std::uint8_t byte) { return byte >= 0x80; }))
        return std::nullopt;
    const std::int64_t size = (std::int64_t{head[6]} << 21) | (std::int64_t{head[7]} << 14)
                              | (std::int64_t{head[8]} << 7) | std::int64_t{head[9]};
    constexpr std::uint8_t hasFooter = 0x10;
    const std::int64_t end = 10 + size + ((head[5] & hasFooter) != 0 ? 10 : 0);
    // The tags that ffmpeg writes take a few dozen bytes; one this large holds a picture.
    constexpr std::int64_t largestTag = 64 * 1024;
    const std::uint8_t* tag = file.at(0, end);
    if (size > largestTag || !tag)
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(tag), static_cast<std::size_t>(end));
    // "APIC", or "PIC" in the tags of an older version.
    if (text.find("PIC") != std::string_view::npos)
        return std::nullopt;
    return end;
}

/// The tag of the encoder's first frame, where it has one: "Info" or "Xing", its flags and the number of frames.
const std::uint8_t* frameCountTag(Pieces& file)
{
    const auto start = framesStart(file);
    const std::uint8_t* bytes = start ? file.at(*start, 4) : nullptr;
    const auto first = bytes ? headerOf(bytes) : std::nullopt;
    const std::uint8_t* tag = first ? file.at(*start + first->tagOffset(), 12) : nullptr;
    if (!tag)
        return nullptr;
    const std::string_view name(reinterpret_cast<const char*>(tag), 4);
    return name == "Info" || name == "Xing" ? tag : nullptr;
}

constexpr std::uint32_t holdsFrames = 1;

/// How a walk from frame to frame ends: at the end of the file, or at the tag that some players keep in its last 128
/// bytes; in a frame that runs past the end; or at bytes that are no frame of the same stream, or past the most frames
/// that are walked.
struct Walk {
    enum class End { Whole, CutShort, Unknown };
    End end = End::Unknown;
    std::int64_t frames = 0; ///< Whole frames walked
};

Walk walkFrames(Pieces& file, std::int64_t start, const FrameHeader& first)
{
    constexpr std::int64_t endTag = 128;
    constexpr std::int64_t mostFrames = 10 * mostCountedPackets;
    Walk walk;
    std::int64_t offset = start + first.bytes();
    while (offset < file.size()) {
        if (file.size() - offset == endTag) {
            const std::uint8_t* last = file.at(offset, 3);
            if (last && std::string_view(reinterpret_cast<const char*>(last), 3) == "TAG")
                break;
        }
        if (file.size() - offset < 4)
            return {Walk::End::CutShort, walk.frames};
        const std::uint8_t* frame = file.at(offset, 4);
        const auto header = frame ? headerOf(frame) : std::nullopt;
        if (!header || !header->isLike(first) || ++walk.frames > mostFrames)
            return {Walk::End::Unknown, walk.frames};
        if (offset + header->bytes() > file.size())
            return {Walk::End::CutShort, walk.frames - 1};
        offset += header->bytes();
    }
    walk.end = Walk::End::Whole;
    return walk;
}

} // namespace

/// The samples with which the encoder filled its last frames, which the tag of its first frame states after the count
/// of frames, where it has the encoder's own part; 0 where it has none.
std::int64_t paddingOf(Pieces& file, std::int64_t tagAt)
{
    const std::uint8_t* tag = file.at(tagAt, 8);
    if (!tag)
        return 0;
    // The frames, the bytes, the table of contents and the quality, each where its flag says that it is there.
    const std::uint32_t flags = bigEndian32(tag + 4);
    const std::int64_t encoderAt = tagAt + 8 + ((flags & 1) != 0 ? 4 : 0) + ((flags & 2) != 0 ? 4 : 0)
                                   + ((flags & 4) != 0 ? 100 : 0) + ((flags & 8) != 0 ? 4 : 0);
    const std::uint8_t* encoder = file.at(encoderAt, 24);
    if (!encoder)
        return 0;
    const std::string_view name(reinterpret_cast<const char*>(encoder), 4);
    if (name != "LAME" && name != "Lavc" && name != "Lavf")
        return 0;
    // The encoder's delay and its padding, of twelve bits each.
    return (std::int64_t{encoder[22] & 0x0F} << 8) | std::int64_t{encoder[23]};
}

QString unfinishedMp3(ByteSource& source)
{
    Pieces file(source);
    const auto start = framesStart(file);
    const std::uint8_t* bytes = start ? file.at(*start, 4) : nullptr;
    const auto first = bytes ? headerOf(bytes) : std::nullopt;
    const std::uint8_t* tag = first ? frameCountTag(file) : nullptr;
    if (!tag || (bigEndian32(tag + 4) & holdsFrames) == 0)
        return {};
    const std::int64_t stated = bigEndian32(tag + 8);
    if (stated == 0)
        return "its first frame counts no frames.";
    const std::int64_t padding = paddingOf(file, *start + first->tagOffset());
    const Walk walk = walkFrames(file, *start, *first);
    if (walk.end == Walk::End::Unknown)
        return {};
    // A file that lacks only its last frames may lack nothing but the encoder's padding, or less of the sound than the
    // ends of streams differ by: a player plays it whole.
    constexpr double unheard = 0.04;
    const std::int64_t lacks = (stated - walk.frames) * first->samples() - padding;
    if (static_cast<double>(lacks) < unheard * first->sampleRate)
        return {};
    if (walk.end == Walk::End::CutShort)
        return "its last frame is cut short.";
    return QString("its first frame counts %1 frames, and it holds %2.").arg(stated).arg(walk.frames);
}

std::optional<std::int64_t> mp3FrameBytes(std::span<const std::uint8_t, 4> header)
{
    const auto frame = headerOf(header.data());
    return frame ? std::optional(frame->bytes()) : std::nullopt;
}

std::optional<std::int64_t> mp2FrameBytes(std::span<const std::uint8_t, 4> header)
{
    const auto frame = headerOf(header.data(), Layer::Two);
    return frame ? std::optional(frame->bytes()) : std::nullopt;
}

std::optional<PacketCount> countMp3(ByteSource& source)
{
    Pieces file(source);
    const auto start = framesStart(file);
    const std::uint8_t* bytes = start ? file.at(*start, 4) : nullptr;
    const auto first = bytes ? headerOf(bytes) : std::nullopt;
    if (!first)
        return std::nullopt;
    // The encoder's first frame holds no sound but the number of frames that follow it, written once they all were.
    // Without it, ffmpeg guesses the length from the bitrate, and only ffmpeg tells what it guesses.
    const std::uint8_t* tag = frameCountTag(file);
    if (!tag || (bigEndian32(tag + 4) & holdsFrames) == 0)
        return std::nullopt;
    const std::int64_t stated = bigEndian32(tag + 8);

    // Each frame is walked to the end of the file. A frame that runs past the end, or bytes that are no frame of the
    // same stream, leave the file to ffmpeg.
    const Walk walk = walkFrames(file, *start, *first);
    if (walk.end != Walk::End::Whole || walk.frames == 0 || walk.frames != stated)
        return std::nullopt;
    const double seconds = static_cast<double>(walk.frames * first->samples()) / first->sampleRate;
    PacketCount counted;
    counted.streams.push_back({.kind = StreamKind::Audio, .packets = walk.frames, .begins = 0, .ends = seconds});
    counted.statedSeconds = seconds;
    counted.unfinished = QString();
    return counted;
}

} // namespace tovicut
