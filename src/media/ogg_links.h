#pragma once

#include "media/byte_reader.h"

namespace tovicut {

/// How the recordings of an Ogg file follow one another, as `cat` joins them: each later one begins with headers of its
/// sound (its rate, its channels, its encoder's settings) again.
enum class SoundChain {
    None,      ///< One recording, or a file that is no Ogg, or whose pages do not follow one another
    OfOneKind, ///< Recordings whose headers are the same, which one stream holds where it keeps the later headers out
    OfOtherKinds, ///< A later one's headers differ: one stream with one set of headers, as a copy is, cannot hold both
};

[[nodiscard]] SoundChain soundChainOf(ByteSource& source);

} // namespace tovicut
