#pragma once

#include "media/byte_reader.h"

#include <optional>

namespace tovicut {

/// How the recordings of an Ogg file follow one another, as `cat` joins them: each later one begins with headers of its
/// sound (its rate, its channels, its encoder's settings) again.
enum class SoundChain {
    None,      ///< One recording, or a file that is no Ogg, or whose pages do not follow one another
    OfOneKind, ///< Recordings whose headers are the same, which one stream holds where it keeps the later headers out
    OfOtherKinds, ///< A later one's headers differ: one stream with one set of headers, as a copy is, cannot hold both
};

[[nodiscard]] SoundChain soundChainOf(ByteSource& source);

/// How much later the sound of an Ogg of Theora and Vorbis ends than its picture, as their last pages tell, less than 0
/// where the picture ends last: the picture ends where its frames' count or its last granule does, whichever is later,
/// and the sound where its last granule does. Empty where the file holds other streams or recordings one after another,
/// or its pages do not follow one another to its end.
[[nodiscard]] std::optional<double> oggSoundPastPicture(ByteSource& source);

} // namespace tovicut
