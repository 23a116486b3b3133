#include "media/ogg_links.h"

#include "support/clips.h"
#include "support/scratch.h"
#include "support/testing.h"

namespace tovicut {
namespace {

bool chains(const QByteArray& content)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.constData());
    MemoryBytes bytes({data, static_cast<std::size_t>(content.size())});
    return chainsOtherKindsOfSound(bytes);
}

TEST(OggLinks, RecordingsOfOtherKindsOneAfterAnotherAreAChainAndOneRecordingTwiceIsNot)
{
    const QByteArray stereo = contentOf(makeClip(
        "stereo.ogg", {.seconds = 0.5, .picture = {}, .sounds = {"sine=sample_rate=48000"}, .options = {"-ac", "2"}}));
    const QByteArray mono =
        contentOf(makeClip("mono.ogg", {.seconds = 0.5, .picture = {}, .sounds = {"sine=sample_rate=44100"}}));
    const QByteArray camera = contentOf(makeClip("camera.ogv", {.seconds = 0.5}));
    EXPECT_FALSE(chains(stereo));
    EXPECT_FALSE(chains(camera));
    // As a recorder's takes of one kind, joined with `cat`, which one stream holds.
    EXPECT_FALSE(chains(stereo + stereo));
    EXPECT_FALSE(chains(camera + camera));
    EXPECT_TRUE(chains(stereo + mono));
    EXPECT_TRUE(chains(mono + stereo + mono));
    EXPECT_TRUE(chains(camera + mono));
    // No Ogg, or one whose pages stop making sense, is not known to chain anything.
    EXPECT_FALSE(chains(contentOf(makeClip("take.wav", {.seconds = 0.5, .picture = {}}))));
    EXPECT_FALSE(chains(stereo + QByteArray(100, 'x') + mono));
}

} // namespace
} // namespace tovicut
