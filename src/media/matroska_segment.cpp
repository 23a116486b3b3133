#include "media/matroska_segment.h"

namespace tovicut {
namespace {

/// An element's size: a number of 1 to 8 bytes whose first byte tells its length by its leading zeros. All ones but
/// that mark is a size that is not known.
struct ElementSize {
    std::int64_t bytes = 0; ///< Of the size itself
    std::optional<std::uint64_t> value;
};

std::optional<ElementSize> elementSizeAt(ByteReader& bytes, std::int64_t offset)
{
    const auto first = bytes.bigEndian(offset, 1);
    if (!first || *first == 0)
        return std::nullopt;
    int length = 1;
    while ((*first & (0x80U >> (length - 1))) == 0)
        ++length;
    const auto whole = bytes.bigEndian(offset, length);
    if (!whole)
        return std::nullopt;
    const int valueBits = 7 * length;
    const std::uint64_t mask = (std::uint64_t{1} << valueBits) - 1;
    const std::uint64_t value = *whole & mask;
    return ElementSize{length, value == mask ? std::nullopt : std::optional(value)};
}

} // namespace

std::optional<MatroskaSegment> matroskaSegmentOf(ByteReader& bytes)
{
    constexpr std::int64_t idBytes = 4;
    const auto header = elementSizeAt(bytes, idBytes);
    if (!header || !header->value)
        return std::nullopt;
    const std::int64_t segment = idBytes + header->bytes + static_cast<std::int64_t>(*header->value);
    constexpr std::uint64_t segmentId = 0x18538067;
    if (bytes.bigEndian(segment, 4) != segmentId)
        return std::nullopt;
    const auto size = elementSizeAt(bytes, segment + idBytes);
    if (!size)
        return std::nullopt;
    return MatroskaSegment{segment + idBytes + size->bytes, size->value};
}

} // namespace tovicut
