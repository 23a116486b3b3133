#include "base/numbers.h"
#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/testing.h"

#include <algorithm>

namespace tovicut {
namespace {

/// 7.1 in a MOV, whose channels ffmpeg 7 reads in an order of its own that its resampler refuses.
Clip ownOrderSurround()
{
    return {.seconds = 1,
            .sounds = {"sine=r=48000,aformat=channel_layouts=7.1,channelmap=channel_layout=FL+FR+FC+LFE+SL+SR+BL+BR"},
            .options = {"-c:a", "pcm_s16le"}};
}

TEST(JoinedSound, AMergeTakesEachClipsSoundInTheFirstOnesFormat)
{
    const Clip flacSurround{.seconds = 1,
                            .sounds = {"sine=r=48000,aformat=channel_layouts=7.1"},
                            .options = {"-c:a", "flac", "-sample_fmt", "s32"}};
    const struct {
        const char* name;
        QStringList clips;
        const char* preset;
        const char* codec;
        const char* written; ///< Codec and channels, read back
    } cases[] = {
        {"a later clip in an order of its own",
         {makeClip("first.mkv", flacSurround), makeClip("later.mov", ownOrderSurround())},
         "MOV Container [.mov]",
         "PCM_S16LE",
         "pcm_s16le 8"},
        // FLAC's frames are larger than a packet of SMPTE 302M holds in eight channels, which it keeps apart as 5.1
        // and a downmix pair.
        {"frames that the encoder takes",
         {makeClip("a.mkv", flacSurround), makeClip("b.mkv", flacSurround)},
         "MPEG TS Container [.ts]",
         "SMPTE 302M",
         "s302m 8"},
    };
    for (const auto& [name, clips, preset, codec, written] : cases) {
        SCOPED_TRACE(name);
        std::vector<JobPtr> batch;
        for (const QString& clip : clips)
            batch.push_back(makeJob(clip, preset));
        batch.front()->EncodeAudioStreamsObjects = {{.codec = codec, .channels = Stored::Original}};
        const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
        ASSERT_TRUE(result.succeeded) << result.log;
        const ProbedFields audio = result.probed().audio.at(0);
        EXPECT_EQ(audio["codec_name"] + ' ' + audio["channels"], written);
        EXPECT_NEAR(packetSeconds(result.output), 2, 0.1);
    }
}

TEST(JoinedSound, AMergeThatEncodesRefusesACopyOfTheSoundBeforeTheRun)
{
    // ffmpeg cannot copy what comes out of the filters that join the clips, and stopped before the first frame.
    const Clip surround{
        .seconds = 1, .sounds = {"sine=r=48000,aformat=channel_layouts=7.1"}, .options = {"-c:a", "pcm_s16le"}};
    std::vector<JobPtr> batch{makeJob(makeClip("a.avi", surround), "AVI Container [.avi]"),
                              makeJob(makeClip("b.avi", surround), "AVI Container [.avi]")};
    batch.front()->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
    const RunPlan encoded = planOf(batch, ComplexFilterMergeRequest{});
    ASSERT_TRUE(encoded.refusal);
    EXPECT_THAT(encoded.refusal->explanation, Holds("cannot copy"));
    // Copying the files' own streams is the other way.
    EXPECT_FALSE(planOf(batch, ConcatMergeRequest{}).refusal);
}

TEST(JoinedSound, AnLfeThatTheFirstClipsLayoutHasNoPlaceForIsMixedIn)
{
    std::vector<JobPtr> batch{
        makeJob(makeClip("stereo.mov", {.seconds = 1,
                                        .sounds = {"sine=sample_rate=48000,aformat=channel_layouts=stereo"},
                                        .options = {"-c:a", "pcm_s16le"}}),
                "MOV Container [.mov]"),
        makeJob(makeClip("lfe.mov", {.seconds = 1,
                                     .sounds = {"aevalsrc=0|0|0|0.5*sin(2*PI*70*t)|0|0:c=5.1:s=48000"},
                                     .options = {"-c:a", "pcm_s16le"}}))};
    batch.front()->EncodeAudioStreamsObjects = {{.codec = "PCM_S16LE", .channels = Stored::Original}};

    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;
    const DecodedSound sound = decodedSound(result.output);
    ASSERT_EQ(sound.layout, "stereo");
    for (const std::vector<float>& channel : sound.channels)
        EXPECT_GT(toneAmplitude(channel, sound.rate, 70, 1.2, 1.8), 0.05);
}

TEST(JoinedSound, AFirstClipOf8KilohertzKeepsEachLaterClipsSoundWithItsPicture)
{
    // Silent for a fifth of a second, so that each clip's sound sets in where the clip begins, and 0.2 s later.
    const QString led = "sine=sample_rate=%1,afade=t=in:st=0.2:d=0.01";
    std::vector<JobPtr> batch{
        makeJob(makeClip("8k.mp4", {.seconds = 1.2, .sounds = {led.arg(8000)}}), "MP4 Container [.mp4]")};
    for (const QString name : {"b.mp4", "c.mp4"})
        batch.push_back(makeJob(makeClip(name, {.seconds = 1.2, .sounds = {led.arg(48000)}})));
    batch.front()->EncodeAudioStreamsObjects = {{.codec = "AAC", .channels = Stored::Original}};

    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;
    // The decoder gives the first clip's last frame of 128 ms whole: each later clip began 80 ms after its picture.
    const std::vector<double> onsets = soundOnsets(result.output);
    ASSERT_GE(onsets.size(), 3U);
    for (std::size_t clip = 0; clip < 3; ++clip)
        EXPECT_NEAR(onsets[clip], 0.2 + 1.2 * static_cast<double>(clip), 0.02) << clip;
    EXPECT_NEAR(leadingNumber(result.probed().video.at(0)["duration"]), 3.6, 0.02);
}

TEST(JoinedSound, EachCellOfADvdHasSoundAsLongAsItsPicture)
{
    const std::vector batch{makeJob(makeClip("sound.mov", {.seconds = 1}), "VOB Container [.vob]"),
                            makeJob(makeClip("silent.mov", {.seconds = 1, .sounds = {}}))};

    const Conversion result = runPlan(planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("d.iso")}));

    ASSERT_TRUE(result.succeeded) << result.log;
    for (const QString& vob : result.plan.VOBFiles) {
        const ProbedFile cell = ffprobe(vob);
        ASSERT_EQ(cell.codecs(), "mpeg2video ac3") << vob;
        EXPECT_NEAR(cell.audio[0]["duration"].toDouble(), cell.video[0]["duration"].toDouble(), 0.1) << vob;
    }
}

/// The codec of a disc's sound, and the channels that it gives the second title. Each is a test of its own, which makes
/// only its own sources, so that they run side by side.
struct DvdSound : testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(DvdSound, KeepsEachTitlesOwnChannels)
{
    // After a mono first title, the line of the first left a 6.1(front) one to the resampler, which dropped its LFE,
    // or to an encoder that takes no such layout.
    QStringList expressions;
    QList<double> pitches;
    for (const QString& speaker : QStringList{"FL", "FR", "LFE", "FLC", "FRC", "SL", "SR"}) {
        pitches << (speaker == "LFE" ? 70 : 310 + 170.0 * double(pitches.size()));
        expressions << QString("0.3*sin(2*PI*%1*t)").arg(pitches.back());
    }
    const QString mono = makeClip("mono.mov", {.seconds = 1, .options = {"-c:a", "pcm_s16le"}});
    const QString front =
        makeClip("front.mov", {.seconds = 1,
                               .sounds = {QString("aevalsrc=%1:s=48000:c=6.1(front)").arg(expressions.join('|'))},
                               .options = {"-c:a", "pcm_s16le"}});
    const auto& [codec, channels] = GetParam();
    const std::vector batch{makeJob(mono, "VOB Container [.vob]"), makeJob(front)};
    batch.front()->EncodeAudioStreamsObjects.at(0).codec = codec;
    const Conversion result = runPlan(planOf(batch, DvdRequest{.ISOOutputFile = scratchPath("d.iso")}));
    ASSERT_TRUE(result.succeeded) << result.log;
    const StoredChannels title = readBackChannels(result.plan.VOBFiles.at(1), pitches);
    EXPECT_EQ(title.sound.channels, channels);
    // Every channel is heard, the LFE among them.
    for (const double pitch : pitches) {
        const bool heard = std::ranges::any_of(
            title.sound.tonesDb, [&](const auto& tones) { return tones.count(pitch) && tones.at(pitch) > -40; });
        EXPECT_TRUE(heard) << pitch << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(JoinedSound, DvdSound,
                         testing::Values(std::pair{"MP2", 2}, std::pair{"PCM_S16LE", 8}, std::pair{"DTS", 6}),
                         [](const auto& info) { return testNameOf(info.param.first); });

} // namespace
} // namespace tovicut
