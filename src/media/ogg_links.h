#pragma once

#include "media/byte_reader.h"

namespace tovicut {

/// Whether an Ogg file is recordings of other kinds of sound one after another, as `cat` joins them: a later one begins
/// with headers of its sound (its rate, its channels, its encoder's settings) that differ from the first one's. One
/// stream with one set of headers, as a copy of the sound is, cannot hold them both. A file that is no Ogg, or whose
/// pages do not follow one another, is not known to be so.
[[nodiscard]] bool chainsOtherKindsOfSound(ByteSource& source);

} // namespace tovicut
