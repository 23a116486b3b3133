#include "support/clips.h"
#include "support/conversion.h"
#include "support/read_back.h"
#include "support/scratch.h"
#include "support/testing.h"

namespace tovicut {
namespace {

// Each title comes into PAL's 25 frames a second from a rate of its own, and ends with its own last frame: ffmpeg's
// constant rate filled the end of each with two copies of it.
TEST(DvdTitles, EachTitleOfAnotherRateHoldsAsManyFramesAsItsLength)
{
    const std::vector batch{
        makeJob(makeClip("fifty.mp4", {.seconds = 2, .size = "160x120", .rate = "50"}), "VOB Container [.vob]"),
        makeJob(makeClip("ntsc.mp4", {.seconds = 3.003, .size = "160x120", .rate = "30000/1001"}))};
    const Conversion result = runPlan(planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("d.iso")}));
    ASSERT_TRUE(result.succeeded) << result.log;
    ASSERT_EQ(result.plan.VOBFiles.size(), 2);
    // 2.0 s, and 3.003 s to the end of its last frame.
    const int frames[] = {50, 76};
    for (std::size_t title = 0; title < 2; ++title) {
        const ReadBack read = readBack(result.plan.VOBFiles.at(static_cast<qsizetype>(title)));
        ASSERT_EQ(read.ofKind("video").size(), 1U);
        EXPECT_EQ(read.ofKind("video").front()->frames, frames[title]) << title;
    }
}

} // namespace
} // namespace tovicut
