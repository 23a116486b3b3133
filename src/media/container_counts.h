#pragma once

#include "media/packet_count.h"

namespace tovicut {

// The counter of each container that `countPackets` knows. Each reads only headers and indexes, skips over what the
// packets hold, and gives up on the first thing that it does not know or that does not add up.

[[nodiscard]] std::optional<PacketCount> countMatroska(ByteReader& bytes);
[[nodiscard]] std::optional<PacketCount> countMp4(ByteReader& bytes);

} // namespace tovicut
