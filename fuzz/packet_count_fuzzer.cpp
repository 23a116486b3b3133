#include "media/packet_count.h"

using namespace tovicut;

// A file that ffmpeg wrote may have been cut, or written over by anyone who could write its folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryBytes bytes({data, size});
    [[maybe_unused]] const auto counted = countPackets(bytes);
    return 0;
}
