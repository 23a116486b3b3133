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

/// Where the FLAC sound of an Ogg begins by its granules, and how long its first page of sound lasts, in seconds.
struct OggFlacStart {
    double begins = 0;
    double firstPage = 0;
};

/// Where the FLAC sound of an Ogg begins by its granules, as a recorder that began to write part of the way in leaves
/// it: its first page of sound ends at a granule that counts from its recorder's start. ffmpeg stamps that page from 0
/// all the same, and tells a length counted from 0 to the last granule. Empty where the file holds no FLAC of blocks of
/// one size, or its first page of sound does not tell.
[[nodiscard]] std::optional<OggFlacStart> oggFlacBegins(ByteSource& source);

} // namespace tovicut
