#include "support/clips.h"
#include "support/conversion.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(CommandLine, ConvertsWithTheDefaultPreset)
{
    EXPECT_EQ(ffprobe(converted(*makeJob(makeClip("a.mov")))).codecs(), "h264 aac");
}

} // namespace
} // namespace tovicut
