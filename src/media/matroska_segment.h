#pragma once

#include "media/byte_reader.h"

#include <cstdint>
#include <optional>

namespace tovicut {

/// A Matroska or WebM file's segment, which follows the EBML header and holds the rest of the file.
struct MatroskaSegment {
    std::int64_t content = 0; ///< Where the segment's content begins
    /// As the file states it: none where it is not known, as a live recording writes it and as a muxer leaves it until
    /// it has written everything.
    std::optional<std::uint64_t> size;
};

/// The segment of a file that begins with an EBML header, or nothing where the file holds none there.
[[nodiscard]] std::optional<MatroskaSegment> matroskaSegmentOf(ByteReader& bytes);

} // namespace tovicut
