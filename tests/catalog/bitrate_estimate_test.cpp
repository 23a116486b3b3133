/*
 * Checks bitrate estimates made from size, whole frame rate and preset, and the 0 given for
 * unusable input.
 */
#include "catalog/bitrate_estimate.h"

#include "support/testing.h"

namespace tovicut {
namespace {

TEST(EstimateVideoBitrate, CountsWholeFramesAndDoesNotOverflow)
{
    EXPECT_DOUBLE_EQ(EstimateVideoBitrate("1280x720 (HD720)", "25.9 FPS", 6), 11520);
    // The product 7680 * 4320 * 120 = 3981312000 exceeds a signed 32-bit integer.
    EXPECT_DOUBLE_EQ(EstimateVideoBitrate("7680X4320", "120", 7), 3981312);
    EXPECT_EQ(EstimateVideoBitrate("1280x720", "25", 1), 0);
    EXPECT_EQ(EstimateVideoBitrate("1280x720", "25", 8), 0);
    EXPECT_EQ(EstimateVideoBitrate("Original", "25", 6), 0);
}

} // namespace
} // namespace tovicut
