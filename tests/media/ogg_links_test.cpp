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

std::optional<double> soundPastPictureOf(const QByteArray& content)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.constData());
    MemoryBytes bytes({data, static_cast<std::size_t>(content.size())});
    return oggSoundPastPicture(bytes);
}

TEST(OggLinks, ACamerasSoundThatOutlastsItsPictureIsToldByTheLastPages)
{
    // The camera's picture ends at 8.108 s, its last sound page claims 8.29 s.
    const QByteArray camera = contentOf(makeClip("camera.ogv", cameraOgg("160x120")));
    EXPECT_NEAR(soundPastPictureOf(camera).value_or(0), 0.182, 0.002);
    // A picture whose granules fall behind its frames lasts as long as its frames do, here as long as the sound.
    const QByteArray behind = contentOf(makeClip(
        "behind.ogv", {.seconds = 3,
                       .size = "160x120",
                       .options = {"-c:v", "libtheora", "-c:a", "libvorbis", "-bsf:v", "setts=ts=PTS-floor(N/20)*5"}}));
    const QByteArray plain = contentOf(makeClip("plain.ogv", {.seconds = 2, .size = "160x120"}));
    const QByteArray shortPicture =
        contentOf(makeClip("short picture.ogv", {.seconds = 2,
                                                 .size = "160x120",
                                                 .options = {"-c:v", "libtheora", "-c:a", "libvorbis"},
                                                 .soundEndsEarly = -1}));
    EXPECT_NEAR(soundPastPictureOf(shortPicture).value_or(0), 1, 0.05);
    EXPECT_NEAR(soundPastPictureOf(behind).value_or(1), 0, 0.05);
    EXPECT_NEAR(soundPastPictureOf(plain).value_or(1), 0, 0.05);
    // Recordings joined, or one cut short, say nothing of where their streams end.
    EXPECT_FALSE(soundPastPictureOf(plain + plain));
    EXPECT_FALSE(soundPastPictureOf(shortPicture.left(shortPicture.size() / 2)));
}

std::optional<double> flacBeginsIn(const QByteArray& content)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.constData());
    MemoryBytes bytes({data, static_cast<std::size_t>(content.size())});
    const std::optional<OggFlacStart> start = oggFlacBegins(bytes);
    return start ? std::optional(start->begins) : std::nullopt;
}

// A recorder that began to write part of the way in counts its granules from there: ffmpeg stamps FLAC's first page
// from 0 all the same, and tells a length of 14 s for these 4.
TEST(OggLinks, WhereAnOggsFlacBeginsIsToldByItsFirstPageOfSound)
{
    const auto flac = [](const char* name, const QStringList& options) {
        return contentOf(makeClip(name, {.seconds = 4,
                                         .size = "160x120",
                                         .sounds = {"sine=sample_rate=44100"},
                                         .options = QStringList{"-c:v", "libtheora", "-c:a", "flac"} + options}));
    };
    EXPECT_NEAR(flacBeginsIn(flac("later.ogv", {"-output_ts_offset", "10"})).value_or(0), 10, 0.001);
    EXPECT_NEAR(flacBeginsIn(flac("from 0.ogv", {})).value_or(1), 0, 0.001);
    EXPECT_FALSE(flacBeginsIn(contentOf(makeClip("vorbis.ogv", {.seconds = 1}))));
}

} // namespace
} // namespace tovicut
