#include "media/ogg_links.h"

#include "support/clips.h"
#include "support/scratch.h"
#include "support/testing.h"

namespace tovicut {
namespace {

SoundChain chainOf(const QByteArray& content)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.constData());
    MemoryBytes bytes({data, static_cast<std::size_t>(content.size())});
    return soundChainOf(bytes);
}

TEST(OggLinks, RecordingsOneAfterAnotherAreAChainOfOneKindOrOfOthers)
{
    const QByteArray stereo = contentOf(makeClip(
        "stereo.ogg", {.seconds = 0.5, .picture = {}, .sounds = {"sine=sample_rate=48000"}, .options = {"-ac", "2"}}));
    const QByteArray mono =
        contentOf(makeClip("mono.ogg", {.seconds = 0.5, .picture = {}, .sounds = {"sine=sample_rate=44100"}}));
    const QByteArray camera = contentOf(makeClip("camera.ogv", {.seconds = 0.5}));
    const struct {
        const char* name;
        QByteArray content;
        SoundChain chain;
    } cases[] = {
        {"stereo", stereo, SoundChain::None},
        {"camera", camera, SoundChain::None},
        // As a recorder's takes of one kind, joined with `cat`.
        {"stereo twice", stereo + stereo, SoundChain::OfOneKind},
        {"camera twice", camera + camera, SoundChain::OfOneKind},
        {"stereo, mono", stereo + mono, SoundChain::OfOtherKinds},
        {"mono, stereo, mono", mono + stereo + mono, SoundChain::OfOtherKinds},
        {"stereo twice, mono", stereo + stereo + mono, SoundChain::OfOtherKinds},
        {"camera, mono", camera + mono, SoundChain::OfOtherKinds},
        // No Ogg, or one whose pages stop making sense, is not known to chain anything.
        {"WAV", contentOf(makeClip("take.wav", {.seconds = 0.5, .picture = {}})), SoundChain::None},
        {"broken", stereo + QByteArray(100, 'x') + mono, SoundChain::None},
    };
    for (const auto& [name, content, chain] : cases)
        EXPECT_EQ(chainOf(content), chain) << name;
}

} // namespace
} // namespace tovicut
