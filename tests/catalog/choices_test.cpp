/*
 * Checks how choosing one setting of a job changes the others. A test builds a job, usually with
 * jobWithCodec(), applies choose...() or enter...() calls, and reads the job's fields or the lists
 * that menusFor() derives from them. Choices work on the state that earlier ones left, so the
 * order of calls matters: a codec writes its defaults over an earlier size, and a later size or
 * frame rate can change the bitrate, pixel format or target. The last tests cover the defaults of
 * newly added streams.
 */
#include "catalog/choices.h"

#include "catalog/catalog_jobs.h"
#include "catalog/menus.h"
#include "support/testing.h"

namespace tovicut {
namespace {

using testing::ElementsAre;

// Returns a reference, so tests can write through it. value() throws when the job has no video
// stream.
VideoObject& videoOf(batchObject& job)
{
    return job.EncodeVideoStreamsObjects.value();
}

TEST(CodecChoice, WritesItsDefaultsAndKeepsWhatItDoesNotName)
{
    batchObject job = jobWithCodec("MOV", "H264");
    EXPECT_EQ(videoOf(job).CRF, 20);
    chooseSize(job, "640x480 (VGA)");
    chooseFrameRate(job, "15fps");

    chooseVideoCodec(job, "MPEG2VIDEO");

    const VideoObject expected{.codec = "MPEG2VIDEO",
                               .resolution = "Original",
                               .bitratePreset = 5,
                               .bitrateManual = "8064",
                               .aspectratio = 1,
                               .PixelFormat = "YUV420p",
                               .CRF = -1,
                               .fps = "Original"};
    EXPECT_EQ(videoOf(job), expected);
    EXPECT_TRUE(job.EncodeAdvancedObject.EncodeOption_CopyTimestamp);
    EXPECT_EQ(job.EncodeAdvancedObject.EncodeOption_Trellis, 0);
    EXPECT_EQ(job.EncodeAdvancedObject.EncodeOption_GOPSize, "240");
    EXPECT_EQ(job.EncodeAudioSyncType, 1);
}

TEST(CodecChoice, WithoutAnEntryStoresOnlyTheCodec)
{
    for (const auto& [container, codec] : {std::pair{"MOV", "PassThru"}, {"MOV", "AYUV"}, {"GIF", "GIF"}}) {
        batchObject job = jobWithCodec("MOV", "PRORES");
        job.EncodeContainer = container;
        // The PRORES settings are still in the job when a codec without defaults is chosen. The
        // copy is taken after the container is set, so the codec name is the one permitted
        // difference.
        JobSettings expected = job;
        expected.EncodeVideoStreamsObjects->codec = codec;

        chooseVideoCodec(job, codec);
        EXPECT_EQ(job.settings(), expected) << codec;
    }
}

TEST(CodecChoice, ResetsTheSelectedAudioStreamOrElseTheFirst)
{
    batchObject job = jobWithCodec("MKV", "H264");
    auto& audio = job.EncodeAudioStreamsObjects;
    audio.push_back(audio[0]);

    chooseVideoCodec(job, "VP9", 1);
    EXPECT_EQ(audio[0].codec + " " + audio[1].codec, "AAC OGG");
    // Index 2 is past the two streams, so the first one gets the XVID default and the second keeps
    // OGG.
    chooseVideoCodec(job, "XVID", 2);
    EXPECT_EQ(audio[0].codec + " " + audio[1].codec, "AC3 OGG");

    audio.clear();
    job.EncodeAdvancedObject.EncodeOption_Loop = true;
    chooseVideoCodec(job, "H264");
    EXPECT_TRUE(audio.empty());
    EXPECT_TRUE(job.EncodeAdvancedObject.EncodeOption_Loop);
}

TEST(CodecChoice, TheTagDx50GoesWithItsCodecButTheUsersOwnStays)
{
    batchObject job = jobWithCodec("AVI", "DX50");
    QString& tag = job.EncodeGeneralObject.EncodeOption_FOURCC;
    EXPECT_EQ(tag, "DX50");
    // PassThru brings no defaults, yet the tag that came with DX50 must go. A different tag, like
    // FMP4 below, survives a codec choice.
    chooseVideoCodec(job, "PassThru");
    EXPECT_EQ(tag, "");

    tag = "FMP4";
    chooseVideoCodec(job, "MPEG4");
    EXPECT_EQ(tag, "FMP4");
}

TEST(Choices, DnxhdBitratesFollowTheSizeAndFrameRate)
{
    batchObject job = jobWithCodec("MOV", "DNxHD");
    const bool& interlaced = job.EncodeAdvancedObject.EncodeOption_ILDCT;
    EXPECT_THAT(menusFor(job).videoBitrates, ElementsAre("36000", "120000", "185000"));
    EXPECT_EQ(videoOf(job).bitrateManual, "120000");

    // The bitrate mode cannot displace a DNxHD rate: 120000 stays. The next size puts the mode
    // back to 0 and leaves 60000 as the one rate offered.
    chooseBitrateMode(job, 5);
    EXPECT_EQ(videoOf(job).bitrateManual, "120000");
    chooseSize(job, "1280x720 (HD720)");
    EXPECT_THAT(menusFor(job).videoBitrates, ElementsAre("60000"));
    EXPECT_EQ(videoOf(job).bitratePreset, 0);

    // At 1280x720 this rate does not make the job interlaced. The same rate at 1920x1080 does,
    // with a bitrate of 145000.
    chooseFrameRate(job, "29.97fps NTSC");
    EXPECT_FALSE(interlaced);
    chooseSize(job, "1920x1080 (HD1080)");
    EXPECT_EQ(videoOf(job).bitrateManual, "145000");
    EXPECT_TRUE(interlaced);

    // Ten bits have one profile for each size and rate, which the menu offers alone.
    chooseFrameRate(job, "25fps PAL");
    choosePixelFormat(job, "YUV422p10le");
    EXPECT_THAT(menusFor(job).videoBitrates, ElementsAre("185000"));
    EXPECT_EQ(videoOf(job).bitrateManual, "185000");
    chooseSize(job, "1280x720 (HD720)");
    EXPECT_THAT(menusFor(job).videoBitrates, ElementsAre("90000"));

    // At "Default" ffmpeg gives a ten-bit source ten bits, and the bitrate follows.
    chooseSize(job, "1920x1080 (HD1080)");
    job.VideoPixelFormat = "YUV420P10LE";
    choosePixelFormat(job, "Default");
    EXPECT_THAT(menusFor(job).videoBitrates, ElementsAre("185000"));
    EXPECT_EQ(videoOf(job).bitrateManual, "185000");
    choosePixelFormat(job, "YUV422p");

    // Leaving DNxHD must also undo its special cases: the menu returns to the container's own
    // bitrates and interlacing is switched off.
    chooseVideoCodec(job, "H264");
    EXPECT_EQ(menusFor(job).videoBitrates, SelectContainer("MOV").videoBitrates);
    EXPECT_FALSE(interlaced);
}

TEST(Choices, DvFollowsItsTelevisionStandardAndOtherCodecsDoNot)
{
    batchObject job = jobWithCodec("MOV", "PRORES");
    chooseSize(job, "720x480 (NTSC)");
    EXPECT_EQ(videoOf(job).fps + " " + videoOf(job).PixelFormat, "Original YUV422p10le");

    // The codec choice itself picks the PAL rate and format, replacing the ten-bit format of
    // ProRes. A size of 720x480 then switches both to NTSC.
    chooseVideoCodec(job, "DVVIDEO");
    EXPECT_EQ(videoOf(job).fps + " " + videoOf(job).PixelFormat, "25fps PAL YUV420p");
    EXPECT_THAT(menusFor(job).frameRates, ElementsAre("25fps PAL"));

    chooseSize(job, "720x480 (NTSC)");
    EXPECT_EQ(videoOf(job).fps + " " + videoOf(job).PixelFormat, "29.97fps NTSC YUV411p");
    EXPECT_THAT(menusFor(job).frameRates, ElementsAre("23.976fps NTSC", "29.97fps NTSC"));
}

TEST(Choices, GxfsRateFollowsItsSize)
{
    batchObject job = jobWithCodec("GXF", "MPEG2VIDEO");
    chooseSize(job, "720x480 (NTSC)");
    EXPECT_EQ(videoOf(job).fps, "29.97fps NTSC");
    chooseSize(job, "720x576 (PAL)");
    EXPECT_EQ(videoOf(job).fps, "25fps PAL");
}

TEST(Choices, OnlyAVobsTargetFollowsTheFrameRate)
{
    batchObject vob = jobWithCodec("VOB", "MPEG2VIDEO");
    EXPECT_EQ(vob.EncodeGeneralObject.EncodeOption_TargetType, "PAL-DVD");
    chooseFrameRate(vob, "23.97fps NTSC");
    // The NTSC rate has moved the target from PAL-DVD to NTSC-DVD. "Original" names no standard,
    // so the target stays where it is.
    chooseFrameRate(vob, "Original");
    EXPECT_EQ(vob.EncodeGeneralObject.EncodeOption_TargetType, "NTSC-DVD");

    EXPECT_EQ(jobWithCodec("ASF", "MPEG2VIDEO").EncodeGeneralObject.EncodeOption_TargetType, "");
}

TEST(Choices, ASizeSetsWidthHeightAndAspect)
{
    const std::pair<QString, QString> cases[] = {
        {"2048x858 (2kSCOPE)", "2048/858"}, {"Custom", "100/100"}, {"Original", "/"}};
    batchObject job = jobWithCodec("MP4", "H264");
    for (const auto& [size, sides] : cases) {
        videoOf(job).aspectratio = 10;
        chooseSize(job, size);
        EXPECT_EQ(videoOf(job).resolutionX + "/" + videoOf(job).resolutionY, sides);
        EXPECT_EQ(aspectRatioRows().value(videoOf(job).aspectratio), "Original");
    }
}

// The computed heights fit rounding to the nearest even number: 1280 / 2.35 = 544.7 gives 544, 640
// / 1.85 = 345.9 gives 346 and 100 / 1.5 = 66.7 gives 66. At 1:1 the odd width 101 is copied as it
// is.
TEST(Choices, TheHeightFollowsATypedWidthUnderAFixedAspect)
{
    const struct {
        QString aspect, width, sides;
    } cases[] = {
        {"16:9", "1920", "1920/1080"},
        {"4:3", "640", "640/480"},
        {"2.35:1", "1280", "1280/544"},
        {"1.85:1", "640", "640/346"},
        {"3:2", "100", "100/66"},
        {"1:1", "101", "101/101"},
        {"16:9", "", "/0"},
        {"16:9", "0", "100/100"},
        {"Original", "64", "64/100"},
        {"Auto", "64", "64/100"},
        {"no row", "64", "64/100"},
    };
    batchObject job = jobWithCodec("MP4", "H264");
    for (const auto& [aspect, width, sides] : cases) {
        chooseSize(job, "Custom");
        // For "no row" indexOf() returns -1. Like "Original" and "Auto", it leaves the height at
        // the 100 that "Custom" wrote.
        videoOf(job).aspectratio = static_cast<int>(aspectRatioRows().indexOf(aspect));
        enterWidth(job, width);
        EXPECT_EQ(videoOf(job).resolutionX + "/" + videoOf(job).resolutionY, sides) << aspect;
    }
}

TEST(Choices, TheSuggestedBitrateFollowsModeSizeAndFrameRate)
{
    batchObject job = jobWithCodec("MP4", "MPEG4");
    const QString& bitrate = videoOf(job).bitrateManual;

    chooseBitrateMode(job, 4);
    // The size and rate are still the source's: 1280 * 720 * 25 * 0.16 / 1000 = 3686.4. Mode 5
    // uses 0.35, so 1920 * 1080 at 25 fps gives 18144, which doubles at 50 fps and halves again at
    // 540 lines.
    EXPECT_EQ(bitrate, "3686.4");
    chooseBitrateMode(job, 5);
    chooseSize(job, "1920x1080 (HD1080)");
    EXPECT_EQ(bitrate, "18144");
    chooseFrameRate(job, "50fps");
    EXPECT_EQ(bitrate, "36288");
    enterHeight(job, "540");
    EXPECT_EQ(bitrate, "18144");

    job.TotalBitRate = "5000 kb/s";
    job.AudioBitrate = "128 KB/S";
    // Mode 1 follows the source: without a video bitrate it takes 5000 - 128 = 4872, and once 4800
    // is known it takes that directly.
    chooseBitrateMode(job, 1);
    EXPECT_EQ(bitrate, "4872");
    job.VideoBitrate = "4800 KB/S";
    chooseBitrateMode(job, 1);
    EXPECT_EQ(bitrate, "4800");

    // In mode 0 a new size no longer changes the bitrate.
    chooseBitrateMode(job, 0);
    chooseSize(job, "Original");
    EXPECT_EQ(bitrate, "4800");
}

TEST(NewStreams, TakeTheDefaultsOfTheJobsOwnContainer)
{
    batchObject job;
    job.EncodeContainer = "WEBM";
    EXPECT_TRUE(addAudioStream(job));
    EXPECT_TRUE(addVideoStream(job));
    EXPECT_FALSE(addVideoStream(job));
    EXPECT_EQ(job.EncodeAudioStreamsObjects.at(0).codec, "OGG");
    EXPECT_EQ(videoOf(job).codec + " " + videoOf(job).resolutionX, "VP8 720");

    batchObject prores = jobWithCodec("MOV", "PRORES");
    prores.EncodeAudioStreamsObjects.clear();
    addAudioStream(prores);
    EXPECT_EQ(prores.EncodeAudioStreamsObjects.at(0).codec, "PCM_S16LE");

    batchObject mp3;
    mp3.EncodeContainer = "MP3";
    addVideoStream(mp3);
    addAudioStream(mp3);
    EXPECT_EQ(videoOf(mp3).codec + " " + mp3.EncodeAudioStreamsObjects.at(0).codec, "H264 MP3");

    JobSettings gif{.EncodeContainer = "GIF"};
    EXPECT_FALSE(addAudioStream(gif));
}

TEST(NewStreams, AFurtherAudioStreamCopiesTheLastWithoutItsExternalFile)
{
    const AudioObject plain{.streamID = 1, .codec = "AC3", .bitrate = "128kbit/s"};
    // The empty first stream tells a copy of the last stream from a copy of the first. Both fields
    // of the external file must come out blank again, while the codec and bitrate carry over.
    JobSettings job{.EncodeContainer = "MP4", .EncodeAudioStreamsObjects = {{}, plain}};
    job.EncodeAudioStreamsObjects[1].ExternalFile = "/music/score.wav";
    job.EncodeAudioStreamsObjects[1].AudioExternalFileDisplay = "score.wav";

    addAudioStream(job);
    EXPECT_EQ(job.EncodeAudioStreamsObjects.at(2), plain);
}

} // namespace
} // namespace tovicut
