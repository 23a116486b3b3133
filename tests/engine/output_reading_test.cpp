#include "engine/output_reading.h"

#include "support/clips.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QObject>

namespace tovicut {
namespace {

/// ffmpeg's Ogg reader gives a packet whose timestamp stepped back the time of the one before, so that the packets of a
/// camera's sound pile up where its clock stepped back, and span half of the 6 s that they hold; it lists the last with
/// a length of some 27 hours.
TEST(OutputLook, CountsASoundWhoseClockStepsBackByAllThatItsPacketsHold)
{
    QObject owner;
    const QString jumping = makeClip("jumping.ogv", jumpingSound(6));
    OutputLook look(testFFmpeg(), jumping, &owner);
    std::optional<PacketLengths> lengths;
    look.countPacketsOf(jumping, [&](const PacketLengths& found, const QString&) { lengths = found; });
    ASSERT_TRUE(waitUntil([&] { return lengths.has_value(); }));
    ASSERT_TRUE(lengths->audio && lengths->video);
    EXPECT_NEAR(*lengths->audio, 6, 0.1);
    EXPECT_NEAR(*lengths->video, 6, 0.1);
}

} // namespace
} // namespace tovicut
