#pragma once

#include "media/byte_reader.h"

#include <QString>

namespace tovicut {

/// What shows that the muxer which wrote a file never finished it, by what ffmpeg's muxers write into a file only once
/// its last packet is in: the sample count of a FLAC's header, the frame count of an MP3's first frame, the size of a
/// RIFF file (WAV, AVI), the segment's size in Matroska, the file's size in ASF's header, the length in FLV's metadata,
/// the packet count of RealMedia's header, the state of MXF's header partition, the page that ends an Ogg stream and
/// the byte that ends a GIF. Empty where the file shows that it was finished, or is of a kind that keeps no such mark
/// (MPEG program and transport streams, AC3, DV, GXF): a writer killed part of the way leaves a file that reads as far
/// as it came, which only its length against the source's can tell.
[[nodiscard]] QString unfinishedMark(ByteSource& source);

} // namespace tovicut
