#include "base/numbers.h"
#include "catalog/choices.h"
#include "commandline/state/stored_line.h"
#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/testing.h"

// When the streams of an output begin, how long they last and at what rate, read back with ffprobe.

namespace tovicut {
namespace {

double startOf(const ProbedFields& stream)
{
    return leadingNumber(stream["start_time"]);
}

TEST(OutputClock, CopiedTimestampsKeepTheFramesOfTheSourcesOwnSpanAtTheRateThatIsWritten)
{
    const QString source = makeClip("cut.ts", transportStreamCut());
    const struct {
        const char* preset;
        const char* rate;
        const char* written;
        int frames;
    } cases[] = {
        {"H264 Main Profile [.mp4]", "29.97fps NTSC", "30000/1001", 60},
        // Its muxer takes only a constant rate, which is the source's.
        {"MPEG Container [.mpg]", "", "25/1", 50},
    };
    for (const auto& [preset, rate, written, frames] : cases) {
        const JobPtr job = makeJob(source, preset);
        if (*rate)
            chooseFrameRate(*job, rate);
        job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;

        const ProbedFile probed = result.probed();
        const ProbedFields& video = probed.video.at(0);
        EXPECT_EQ(video["r_frame_rate"], written) << preset;
        EXPECT_NEAR(startOf(video), 11.4, 0.05) << preset;
        EXPECT_NEAR(startOf(probed.audio.at(0)), 11.4, 0.05) << preset;
        EXPECT_NEAR(frameTimes(result.output).size(), frames, 1) << preset;
    }
}

TEST(OutputClock, CopiedTimestampsThatBeginLateAreRefusedWhereTheOutputCountsFromZero)
{
    const QString source = makeClip("cut.ts", transportStreamCut());
    for (const auto& [preset, format] : {std::pair{"AVI Container [.avi]", "AVI"}, {"DV PAL [.dv]", "DV"}}) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
        const RunPlan plan = planOf(*job);
        ASSERT_TRUE(plan.refusal) << preset;
        EXPECT_EQ(plan.refusal->text, QString("%1 counts its picture from 0, and the source's timestamps begin at 11.4 "
                                              "s: with copied timestamps, the output would open with 11.4 s that the "
                                              "source does not have.")
                                          .arg(format));
        // Without them, the output begins where the source's picture does.
        job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = false;
        EXPECT_FALSE(planOf(*job).refusal) << preset;
    }
}

TEST(OutputClock, CopiedTimestampsThatBeginLateGiveAVobOfTheSourcesOwnFramesWithItsSoundBeside)
{
    // A DVD's muxer begins its clock where a disc's does, and the constant rate of its standard goes on from the first
    // frame: no copies of it fill the time before.
    const QString source = makeClip("cut.ts", transportStreamCut());
    const JobPtr job = makeJob(source, "VOB Container [.vob]");
    job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;

    const ProbedFile probed = result.probed();
    EXPECT_NEAR(frameTimes(result.output).size(), 50, 1);
    EXPECT_NEAR(leadingNumber(probed.video.at(0)["duration"]), 2, 0.1);
    EXPECT_NEAR(startOf(probed.audio.at(0)), startOf(probed.video.at(0)), 0.05);
}

TEST(OutputClock, ASoundSynchronisedOnItsStartBeginsWithACopiedPictureThatKeepsItsTimestamps)
{
    // A programme stream's clock begins at 0.52 s. Its picture is copied, and the sound made anew beside it, as the
    // codec menus of these containers choose it: sync on start, and copied timestamps. A sound of 44.1 kHz, from 2 s
    // on, is written at 48 kHz in VOB.
    Clip clip = programStream();
    const QString source = makeClip("camera.mpg", clip);
    clip.sounds = {"sine=frequency=440:sample_rate=44100"};
    clip.options.last() = "2";
    const QString other = makeClip("camera 44.1 kHz.mpg", clip);
    for (const auto& [file, preset] : {std::pair{source, "MPEG Container [.mpg]"},
                                       {source, "MPEG PS Container [.ps]"},
                                       {source, "VOB Container [.vob]"},
                                       {source, "MPEG TS Container [.ts]"},
                                       {other, "VOB Container [.vob]"}}) {
        const JobPtr job = makeJob(file, preset);
        job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
        job->EncodeAudioSyncType = 1;
        job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << preset << result.log;

        const ProbedFile probed = result.probed();
        const ProbedFields& video = probed.video.at(0);
        const ProbedFields& audio = probed.audio.at(0);
        EXPECT_NEAR(startOf(audio), startOf(video), 0.05) << preset << " " << file;
        // No silence before the picture: the sound lasts what the source's does.
        EXPECT_NEAR(leadingNumber(audio["duration"]), 1.4, 0.1) << preset << " " << file;
    }
}

TEST(OutputClock, ATrimWithCopiedTimestampsKeepsItsPartInTheSourcesTimeAndTheExternalSoundBesideIt)
{
    // The sound sets in after 2 s of silence; the picture begins at 0.5 s, as a camera's does.
    const QString sound =
        makeClip("voice.wav",
                 {.seconds = 4, .picture = "", .sounds = {"sine=sample_rate=48000,volume=enable='lt(t,2)':volume=0"}});
    const JobPtr job = makeJob(makeClip("camera.mkv", {.seconds = 4, .sounds = {}, .pictureStart = 0.5}));
    job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:03";
    job->EncodeAudioStreamsObjects = {{.codec = "AAC", .ExternalFile = sound}};
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;

    const ProbedFile probed = result.probed();
    const ProbedFields& video = probed.video.at(0);
    EXPECT_NEAR(startOf(video), 1.5, 0.03); // Within a frame
    EXPECT_NEAR(leadingNumber(video["duration"]), 2, 0.05);
    EXPECT_NEAR(frameTimes(result.output).size(), 50, 1);
    EXPECT_NEAR(startOf(probed.audio.at(0)), 1.5, 0.03);
    // One second after the picture's first frame, as in the source.
    EXPECT_NEAR(soundOnsets(result.output).at(0), 1, 0.03);
}

TEST(OutputClock, AnEarlierExternalSoundUnderCopiedTimestampsIsMovedAndNotCutIntoItsOwnTime)
{
    // A beep at 1.5 s of the file, which begins 1 s before the picture: the beep is at 0.5 s of the picture.
    const QString sound = makeClip(
        "beep.wav",
        {.seconds = 3, .picture = "", .sounds = {"sine=sample_rate=48000,volume=enable='lt(t,1.5)':volume=0"}});
    const QString picture = makeClip("picture.mov", {.seconds = 2, .sounds = {}});
    for (const char* preset : {"MP4 Container [.mp4]", "Matroska Container [.mkv]"}) {
        const JobPtr job = makeJob(picture, preset);
        job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
        job->EncodeAudioStreamsObjects = {{.codec = "AAC", .ExternalFile = sound, .AudioItOffset = "-1"}};
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        const ProbedFile probed = result.probed();
        const double beep = startOf(probed.audio.at(0)) + soundOnsets(result.output).at(0);
        EXPECT_NEAR(beep - startOf(probed.video.at(0)), 0.5, 0.05) << preset;
    }
}

TEST(OutputClock, AForcedDecodingRateIsTheRateOfTheStatusAndTheKeyFramesUnlessTheLineWritesOne)
{
    const QString source = makeClip("phone.mp4", variableRate(3));
    const struct {
        const char* preset;
        const char* status;
        const char* gop;
        const char* written;
    } cases[] = {
        {"H264 Main Profile [.mp4]", "  26.67fps", "54", "2667/100"},
        // Its muxer takes only a constant rate, and MPEG-2 only a standard one such as the source's own.
        {"MPEG Container [.mpg]", "  30fps", "60", "30/1"},
    };
    for (const auto& [preset, status, gop, written] : cases) {
        const JobPtr job = makeJob(source, preset);
        job->EncodeAdvancedObject.EncodeOption_DecodeForceDecodeFPS = true;
        job->EncodeAdvancedObject.EncodeOption_GOPAutoSet = true;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;

        EXPECT_THAT(result.plan.StatusVideoText, Holds(status));
        const QStringList arguments = argumentsOf(result.plan.encode_FFmpegCommandLine, result.plan);
        EXPECT_EQ(arguments.value(arguments.indexOf("-r") + 1), "26.67") << preset;
        EXPECT_EQ(valueOf(arguments, "-g"), gop) << preset;
        const ProbedFile probed = result.probed();
        EXPECT_EQ(probed.video.at(0)["r_frame_rate"], written) << preset;
        EXPECT_NEAR(leadingNumber(probed.video.at(0)["duration"]), 3, 0.1) << preset;
    }
}

} // namespace
} // namespace tovicut
