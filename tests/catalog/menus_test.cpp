/*
 * Checks which rows the menus offer for a job. The tests build one, from a container with a video
 * codec or from a container and extension without video, hand it to menusFor and compare the lists
 * that come back. SelectContainer, which takes names instead of a job, is tested itself or serves
 * as the yardstick. The answer hangs on three inputs that the tests vary: container, video codec
 * and file extension.
 */
#include "catalog/menus.h"

#include "catalog/catalog_jobs.h"
#include "support/testing.h"

namespace tovicut {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Leaves the video object unset, which sends menusFor down its path for sound alone.
JobSettings soundOnly(const QString& container, const QString& extension)
{
    return {.EncodeContainer = container, .EncodeFileExtension = extension};
}

// Both loops walk the catalogue itself, so a codec added to a container there is checked without a
// change here.
TEST(Menus, EveryDefaultIsARowOfItsMenu)
{
    for (const QString& container : videoContainerNames()) {
        for (const QString& codec : SelectContainer(container).videoCodecs) {
            if (codec == "PassThru" || codec == "AYUV" || codec == "GIF")
                continue;
            SCOPED_TRACE(container + " " + codec);
            const batchObject job = jobWithCodec(container, codec);
            const AudioObject& audio = job.EncodeAudioStreamsObjects[0];
            const Menus menus = menusFor(job);

            EXPECT_THAT(menus.sizes, Holds(job.EncodeVideoStreamsObjects->resolution));
            EXPECT_THAT(menus.frameRates, Holds(job.EncodeVideoStreamsObjects->fps));
            // mid(1) drops the first row, PassThru in the lists spelled out below, so the default
            // has to be a codec that encodes.
            EXPECT_THAT(menus.audioCodecs.mid(1), Holds(audio.codec));
            EXPECT_THAT(menus.sampleRates, Holds(audio.sampelrate));
            EXPECT_THAT(menus.audioBitrates, Holds(audio.bitrate));
            EXPECT_THAT(menus.channels, Holds(audio.channels));
        }
    }
}

TEST(Menus, FollowTheJobsOwnCodecOrElseTheContainersDefault)
{
    EXPECT_THAT(menusFor(jobWithCodec("MOV", "PRORES")).audioCodecs, Holds("ALAC"));
    EXPECT_THAT(menusFor(jobWithCodec("MOV", "PRORES")).videoBitrates, IsEmpty());

    // A MOV job of either codec gets the whole set of H264, so a single differing row fails.
    for (const char* codec : {"AYUV", "VP9"})
        EXPECT_EQ(menusFor(jobWithCodec("MOV", codec)), SelectContainer("MOV", "H264")) << codec;
    // A copied picture may be DV, which only the source can tell.
    Menus copied = menusFor(jobWithCodec("MOV", "PassThru"));
    EXPECT_THAT(copied.extensions, ElementsAre(".mov", ".dv"));
    copied.extensions.removeAll(".dv");
    EXPECT_EQ(copied, SelectContainer("MOV", "H264"));
}

// A lookup by prefix would hand MPEG TS the extensions of MPEG. Letter case does not count, and a
// name that is no video container gives empty menus.
TEST(Menus, ContainerNamesAreWholeNames)
{
    EXPECT_THAT(SelectContainer("MPEG").extensions, ElementsAre(".mpg", ".mpeg", ".m2v"));
    EXPECT_THAT(SelectContainer("mpeg ts").extensions, ElementsAre(".ts"));
    EXPECT_EQ(SelectContainer("MPEGTS"), Menus());
    EXPECT_EQ(SelectContainer("MP3"), Menus());
}

TEST(Menus, AFileOfOneCodecsStreamIsOfferedWithThatCodecAlone)
{
    EXPECT_THAT(menusFor(jobWithCodec("MP4", "H264")).extensions, ElementsAre(".mp4", ".m4v", ".h264"));
    EXPECT_THAT(menusFor(jobWithCodec("MP4", "MPEG4")).extensions, ElementsAre(".mp4", ".m4v"));
    EXPECT_THAT(menusFor(jobWithCodec("MPEG", "MPEG1VIDEO")).extensions, ElementsAre(".mpg", ".mpeg"));
    EXPECT_THAT(menusFor(jobWithCodec("MOV", "DVVIDEO")).extensions, ElementsAre(".mov", ".dv"));
    // The AVI muxer writes AVI whatever the name, so AMV's and MTV's own extensions would not tell the truth.
    EXPECT_THAT(menusFor(jobWithCodec("AVI", "AMV")).extensions, ElementsAre(".avi"));
    // DV's muxer carries 16-bit PCM alone inside its frames; a MOV of DV video takes AAC too.
    batchObject dv = jobWithCodec("MOV", "DVVIDEO");
    EXPECT_THAT(menusFor(dv).audioCodecs, Holds("AAC"));
    // Only the extension changes, and the sound menu shrinks with it: menusFor reads the job's
    // extension as well as its codec.
    dv.EncodeFileExtension = ".dv";
    EXPECT_THAT(menusFor(dv).audioCodecs, ElementsAre("PassThru", "PCM_S16LE"));
}

TEST(Menus, AJobWithoutVideoGetsThoseOfItsAudioFormatOrContainer)
{
    const Menus wav = menusFor(soundOnly("WAV", ".wav"));
    EXPECT_THAT(wav.audioCodecs, ElementsAre("PassThru", "PCM_S16LE", "PCM_S24LE"));
    EXPECT_THAT(wav.extensions, ElementsAre(".wav"));
    EXPECT_THAT(wav.videoCodecs, IsEmpty());

    const Menus mp4 = menusFor(soundOnly("MP4", ".mp4"));
    EXPECT_THAT(mp4.audioCodecs, ElementsAre("PassThru", "AAC", "AC3"));
    // Without a video codec, .h264 is not offered.
    EXPECT_THAT(mp4.extensions, ElementsAre(".mp4", ".m4v"));

    const Menus wma = menusFor(soundOnly("ASF", ".wma"));
    EXPECT_THAT(wma.audioCodecs, ElementsAre("PassThru", "WMAV2", "WMAV1"));
    EXPECT_THAT(wma.extensions, ElementsAre(".wma"));
}

TEST(Menus, TheVideoDecidesWhatOggMeans)
{
    EXPECT_THAT(menusFor(jobWithCodec("OGG", "THEORA")).audioCodecs, Holds("SPEEX"));
    EXPECT_THAT(menusFor(soundOnly("OGG", ".ogg")).audioCodecs, Not(Holds("SPEEX")));
    EXPECT_THAT(menusFor(soundOnly("OGG", ".ogg")).extensions, ElementsAre(".ogg"));
}

} // namespace
} // namespace tovicut
