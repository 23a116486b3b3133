#pragma once

#include "media/packet_count.h"

namespace tovicut {

// The counter of each container that `countPackets` knows. Each reads only headers and indexes, skips over what the
// packets hold, and gives up on the first thing that it does not know or that does not add up.

[[nodiscard]] std::optional<PacketCount> countMatroska(ByteReader& bytes);
[[nodiscard]] std::optional<PacketCount> countMp4(ByteReader& bytes);
[[nodiscard]] std::optional<PacketCount> countAvi(ByteReader& bytes);
[[nodiscard]] std::optional<SoundInOrder> aviSoundInOrder(ByteReader& bytes);
[[nodiscard]] std::optional<SoundInOrder> flvSoundInOrder(ByteReader& bytes);
[[nodiscard]] std::optional<PictureHead> mp4PictureHead(ByteReader& bytes);
/// An MP3 file is walked frame by frame, each frame's header telling where the next begins: it reads the source in
/// pieces of its own, larger than a reader of headers keeps.
[[nodiscard]] std::optional<PacketCount> countMp3(ByteSource& source);
/// What shows that an MP3 whose first frame holds the encoder's count of the frames is unfinished: that count, which
/// the muxer writes once they all are in, is still 0, or the file holds fewer, or its last is cut short. Empty where
/// nothing does.
[[nodiscard]] QString unfinishedMp3(ByteSource& source);
/// The bytes of the MP3 frame that begins with this header, its own included; nothing where it begins none.
[[nodiscard]] std::optional<std::int64_t> mp3FrameBytes(std::span<const std::uint8_t, 4> header);
/// The same for a frame of MPEG audio's layer II, as MP2 is; nothing where it begins none.
[[nodiscard]] std::optional<std::int64_t> mp2FrameBytes(std::span<const std::uint8_t, 4> header);

} // namespace tovicut
