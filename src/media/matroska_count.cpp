#include "media/container_counts.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <string_view>

namespace tovicut {
namespace {

// The elements that a count of packets reads; every other one is skipped by its size.
enum Id : std::uint32_t {
    Ebml = 0x1A45DFA3,
    DocType = 0x4282,
    Segment = 0x18538067,
    Info = 0x1549A966,
    TimestampScale = 0x2AD7B1,
    Duration = 0x4489,
    Tracks = 0x1654AE6B,
    TrackEntry = 0xAE,
    TrackNumber = 0xD7,
    TrackType = 0x83,
    DefaultDuration = 0x23E383,
    Cluster = 0x1F43B675,
    Timestamp = 0xE7,
    SimpleBlock = 0xA3,
    BlockGroup = 0xA0,
    Block = 0xA1,
    BlockDuration = 0x9B,
    // Pictures attached to the file, which ffmpeg shows as covers: streams that no track describes.
    Attachments = 0x1941A469,
};

constexpr std::int64_t unknownSize = -1;

struct Element {
    std::uint32_t id = 0;
    std::int64_t data = 0; ///< Where its content begins
    std::int64_t size = 0; ///< Of its content, or `unknownSize`
    [[nodiscard]] std::int64_t end() const { return data + size; }
};

struct Track {
    std::uint64_t number = 0;
    StreamKind kind = StreamKind::Other;
    double defaultSeconds = 0; ///< Of each frame, where the track tells it
    CountedStream count;
    bool hasPackets = false;
    /// Of sound: how many of its packets follow the one before by each step, in ticks. Its packets are frames of one
    /// length, which the file need not tell, so the usual step is that length; a longer one leaves silence.
    std::map<std::int64_t, std::int64_t> steps;
    std::optional<std::int64_t> firstBegins;
    std::optional<std::int64_t> lastBegins;
    bool laced = false;

    /// How long the sound is silent between its packets. A step may be a tick longer than the usual one, where the
    /// frames' length is no whole number of ticks. A block of several frames tells no step of one.
    [[nodiscard]] double gapSeconds(double scale) const
    {
        if (laced || steps.empty())
            return 0;
        const std::int64_t usual =
            std::ranges::max_element(steps, {}, [](const auto& step) { return step.second; })->first;
        std::int64_t silent = 0;
        for (const auto& [step, packets] : steps)
            silent += step > usual + 1 ? (step - usual) * packets : 0;
        return static_cast<double>(silent) * scale;
    }

    /// The packets that begin no later than the one before, as far as the clock does not catch up with them later: a
    /// clock that stands still for a packet and then steps twice as far plays every packet in its place.
    [[nodiscard]] std::int64_t stepsBack() const
    {
        std::int64_t back = 0;
        for (const auto& [step, packets] : steps)
            back += step <= 0 ? packets : 0;
        if (laced || back == 0 || !firstBegins || !lastBegins)
            return back;
        return std::min(back, notAccountedFor(steps, *lastBegins - *firstBegins));
    }
};

class MatroskaWalk {
public:
    explicit MatroskaWalk(ByteReader& bytes) : m_bytes(bytes) {}

    std::optional<PacketCount> count()
    {
        const auto header = elementAt(0, m_bytes.size());
        if (!header || header->id != Ebml || header->size == unknownSize || !isMatroska(*header))
            return std::nullopt;
        const auto segment = elementAt(header->end(), m_bytes.size());
        // A segment that ends before the file or after it has been cut or added to, and ffmpeg is the one to tell.
        if (!segment || segment->id != Segment || (segment->size != unknownSize && segment->end() != m_bytes.size()))
            return std::nullopt;
        const std::int64_t end = m_bytes.size();
        for (std::int64_t at = segment->data; at < end;) {
            const auto element = elementAt(at, end);
            if (!element || !read(*element))
                return std::nullopt;
            at = element->end();
        }
        // A file without a cluster holds no packet, and ffmpeg does not open it.
        if (!m_duration || m_tracks.empty() || m_clusters == 0)
            return std::nullopt;

        PacketCount counted{.statedSeconds = *m_duration * m_scale};
        for (Track& track : m_tracks) {
            track.count.gapSeconds = track.gapSeconds(m_scale);
            track.count.stepsBack = track.stepsBack();
            counted.streams.push_back(track.count);
        }
        return counted;
    }

private:
    /// The element at `offset`, which must end by `limit`. Its size may be unknown only where it is `limit` that ends
    /// it.
    std::optional<Element> elementAt(std::int64_t offset, std::int64_t limit)
    {
        constexpr std::int64_t mostElements = 4 * mostCountedPackets;
        if (++m_elements > mostElements)
            return std::nullopt;
        const auto id = number(offset, 4, false);
        if (!id)
            return std::nullopt;
        const auto size = number(offset + id->second, 8, true);
        if (!size)
            return std::nullopt;
        Element element{.id = static_cast<std::uint32_t>(id->first), .data = offset + id->second + size->second};
        if (size->first == std::numeric_limits<std::uint64_t>::max()) {
            element.size = unknownSize;
            return element.data <= limit ? std::optional(element) : std::nullopt;
        }
        if (element.data > limit || size->first > static_cast<std::uint64_t>(limit - element.data))
            return std::nullopt;
        element.size = static_cast<std::int64_t>(size->first);
        return element;
    }

    /// A number of variable length and how many bytes it takes. An identifier keeps its marker; a size loses it, and is
    /// the largest number where all of its bits are set, which stands for a size that is not known.
    std::optional<std::pair<std::uint64_t, int>> number(std::int64_t offset, int longest, bool isSize)
    {
        const auto first = m_bytes.bigEndian(offset, 1);
        if (!first || *first == 0)
            return std::nullopt;
        const int length = std::countl_zero(static_cast<std::uint8_t>(*first)) + 1;
        if (length > longest)
            return std::nullopt;
        const auto whole = m_bytes.bigEndian(offset, length);
        if (!whole)
            return std::nullopt;
        if (!isSize)
            return std::pair(*whole, length);
        const std::uint64_t valueBits = (std::uint64_t{1} << (7 * length)) - 1;
        const std::uint64_t value = *whole & valueBits;
        return std::pair(value == valueBits ? std::numeric_limits<std::uint64_t>::max() : value, length);
    }

    std::optional<std::uint64_t> unsignedIn(const Element& element)
    {
        if (element.size < 1 || element.size > 8)
            return std::nullopt;
        return m_bytes.bigEndian(element.data, static_cast<int>(element.size));
    }

    std::optional<double> floatIn(const Element& element)
    {
        const auto bits = unsignedIn(element);
        if (bits && element.size == 4)
            return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(*bits)));
        if (bits && element.size == 8)
            return std::bit_cast<double>(*bits);
        return std::nullopt;
    }

    /// Calls `each` for every child of `parent`, which must have a size; false where a child does not fit in it, or
    /// `each` says so.
    template <typename Each>
    bool children(const Element& parent, Each each)
    {
        if (parent.size == unknownSize)
            return false;
        for (std::int64_t at = parent.data; at < parent.end();) {
            const auto child = elementAt(at, parent.end());
            if (!child || child->size == unknownSize || !each(*child))
                return false;
            at = child->end();
        }
        return true;
    }

    bool isMatroska(const Element& header)
    {
        bool known = false;
        const bool fits = children(header, [&](const Element& child) {
            if (child.id == DocType && child.size <= 16) {
                std::array<std::uint8_t, 16> text{};
                if (!m_bytes.read(child.data, std::span(text).first(child.size)))
                    return false;
                // A text element may be padded with zeros.
                const std::string_view type(reinterpret_cast<const char*>(text.data()),
                                            std::ranges::find(text, 0) - text.begin());
                known = type == "matroska" || type == "webm";
            }
            return true;
        });
        return fits && known;
    }

    /// A child of the segment.
    bool read(const Element& element)
    {
        switch (element.id) {
        // The clock's scale and the tracks come before the packets, as every muxer writes them.
        case Info: return m_clusters == 0 && readInfo(element);
        case Tracks: return m_clusters == 0 && m_tracks.empty() && readTracks(element);
        case Cluster: ++m_clusters; return !m_tracks.empty() && readCluster(element);
        case Attachments: return false;
        default: return element.size != unknownSize;
        }
    }

    bool readInfo(const Element& info)
    {
        return children(info, [&](const Element& child) {
            if (child.id == TimestampScale) {
                const auto nanoseconds = unsignedIn(child);
                if (!nanoseconds || *nanoseconds == 0)
                    return false;
                m_scale = static_cast<double>(*nanoseconds) / 1e9;
            } else if (child.id == Duration) {
                m_duration = floatIn(child);
                if (!m_duration || !(*m_duration >= 0) || *m_duration > 1e15)
                    return false;
            }
            return true;
        });
    }

    bool readTracks(const Element& tracks)
    {
        return children(tracks, [&](const Element& entry) {
            if (entry.id != TrackEntry)
                return true;
            Track track;
            std::optional<std::uint64_t> type;
            const bool read = children(entry, [&](const Element& child) {
                if (child.id == TrackNumber)
                    track.number = unsignedIn(child).value_or(0);
                else if (child.id == TrackType)
                    type = unsignedIn(child);
                else if (child.id == DefaultDuration)
                    track.defaultSeconds = static_cast<double>(unsignedIn(child).value_or(0)) / 1e9;
                return true;
            });
            constexpr std::uint64_t video = 1;
            constexpr std::uint64_t audio = 2;
            constexpr std::uint64_t subtitle = 17;
            if (!read || track.number == 0
                || std::ranges::find(m_tracks, track.number, &Track::number) != m_tracks.end())
                return false;
            if (type == video)
                track.count.kind = StreamKind::Video;
            else if (type == audio)
                track.count.kind = StreamKind::Audio;
            else if (type == subtitle)
                track.count.kind = StreamKind::Subtitle;
            else
                return false;
            m_tracks.push_back(track);
            return true;
        });
    }

    bool readCluster(const Element& cluster)
    {
        std::optional<std::uint64_t> timestamp;
        return children(cluster, [&](const Element& child) {
            if (child.id == Timestamp) {
                timestamp = unsignedIn(child);
                return timestamp.has_value();
            }
            if (child.id == SimpleBlock)
                return timestamp && readBlock(child, *timestamp, std::nullopt);
            if (child.id != BlockGroup)
                return true;
            std::optional<Element> block;
            std::optional<std::uint64_t> duration;
            return children(child,
                            [&](const Element& part) {
                                if (part.id == Block)
                                    block = part;
                                else if (part.id == BlockDuration)
                                    duration = unsignedIn(part);
                                return true;
                            })
                   && block && timestamp && readBlock(*block, *timestamp, duration);
        });
    }

    /// A block's header: its track, its time from the cluster's, and how many frames its lace holds.
    bool readBlock(const Element& block, std::uint64_t clusterTimestamp, std::optional<std::uint64_t> duration)
    {
        const auto number = this->number(block.data, 8, true);
        if (!number)
            return false;
        const std::int64_t at = block.data + number->second;
        const auto relative = m_bytes.bigEndian(at, 2);
        const auto flags = m_bytes.bigEndian(at + 2, 1);
        if (!relative || !flags || block.end() < at + 3)
            return false;
        std::int64_t frames = 1;
        if ((*flags & 0x06) != 0) {
            const auto laced = m_bytes.bigEndian(at + 3, 1);
            if (!laced || block.end() < at + 4)
                return false;
            frames = static_cast<std::int64_t>(*laced) + 1;
        }
        const auto track = std::ranges::find(m_tracks, number->first, &Track::number);
        if (track == m_tracks.end())
            return false;
        m_packets += frames;
        if (m_packets > mostCountedPackets)
            return false;

        const double begins = (static_cast<double>(clusterTimestamp) + static_cast<std::int16_t>(*relative)) * m_scale;
        const double lasts =
            duration ? static_cast<double>(*duration) * m_scale : track->defaultSeconds * static_cast<double>(frames);
        CountedStream& count = track->count;
        if (count.kind == StreamKind::Audio) {
            const std::int64_t tick =
                static_cast<std::int64_t>(clusterTimestamp) + static_cast<std::int16_t>(*relative);
            if (track->lastBegins)
                ++track->steps[tick - *track->lastBegins];
            track->firstBegins = track->firstBegins.value_or(tick);
            track->lastBegins = tick;
            track->laced = track->laced || frames > 1;
        }
        count.begins = track->hasPackets ? std::min(count.begins, begins) : begins;
        count.ends = track->hasPackets ? std::max(count.ends, begins + lasts) : begins + lasts;
        count.packets += frames;
        track->hasPackets = true;
        return true;
    }

    ByteReader& m_bytes;
    double m_scale = 1e-3; ///< Seconds of each tick of the file's clock
    std::optional<double> m_duration;
    std::vector<Track> m_tracks;
    std::int64_t m_clusters = 0;
    std::int64_t m_packets = 0;
    std::int64_t m_elements = 0;
};

} // namespace

std::optional<PacketCount> countMatroska(ByteReader& bytes)
{
    return MatroskaWalk(bytes).count();
}

} // namespace tovicut
