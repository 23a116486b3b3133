#include "base/command_words.h"
#include "platform/special_folders.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

// The typed texts that one reader takes, as the line writes them and ffmpeg reads them back.

namespace tovicut {
namespace {

/// Whether the first frame of the file's video is coded as two fields.
bool firstFrameIsInterlaced(const QString& path)
{
    const ProgramOutput probed =
        runAndWait(findProgram("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-read_intervals", "%+#1",
                                            "-show_entries", "frame=interlaced_frame", "-of", "json", path});
    const QJsonArray frames = QJsonDocument::fromJson(probed.data)["frames"].toArray();
    return !frames.isEmpty() && frames.first()["interlaced_frame"].toInt() == 1;
}

TEST(TypedValuesInLines, ADnxhdBitrateWithItsUnitCodesFieldsAsItsNumberDoes)
{
    const QString source =
        makeClip("hd.mov", {.seconds = 0.1, .size = "1920x1080", .rate = "30000/1001", .sounds = {}});
    for (const char* typed : {"145M", "145 Mbit/s", "145000"}) {
        const JobPtr job = makeJob(source, "AVID DNxHD [.mov]");
        VideoObject& video = *job->EncodeVideoStreamsObjects;
        video.fps = "29.97fps NTSC";
        video.bitrateManual = typed;
        job->EncodeAdvancedObject.EncodeOption_ILDCT = true;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        const QStringList arguments = argumentsOf(*job);
        EXPECT_EQ(valueOf(arguments, "-b:v"), "145000k") << typed;
        EXPECT_EQ(valueOf(arguments, "-flags:v"), "+ildct") << typed;
        EXPECT_TRUE(firstFrameIsInterlaced(result.output)) << typed;
    }
}

TEST(TypedValuesInLines, ATargetSizeIsReadWithItsUnitOrRefused)
{
    batchObject job = *makeJob(makeClip("a.mov"));
    job.EncodeVideoStreamsObjects->CRF = -1;
    job.EncodeAudioStreamsObjects.clear();
    job.PlayTime = "01:20:00.00";
    // 750 MB over 80 minutes leave 1280 kbit/s; 0.75 GB are 768 MB.
    const std::pair<const char*, const char*> cases[] = {
        {"750", "1280k"}, {"750 MB", "1280k"}, {"750M", "1280k"}, {"0.75 GB", "1310k"}, {"0.75G", "1310k"},
    };
    for (const auto& [typed, bitrate] : cases) {
        job.EncodeGeneralObject.EncodeOption_TargetFileSize = typed;
        EXPECT_EQ(valueOf(argumentsOf(job), "-b:v"), bitrate) << typed;
    }
    for (const char* typed : {"1,5", "2 GBit/s", "big"}) {
        job.EncodeGeneralObject.EncodeOption_TargetFileSize = typed;
        const RunPlan plan = planOf(job);
        ASSERT_TRUE(plan.refusal) << typed;
        EXPECT_EQ(plan.refusal->text, QString("The target size \"%1\" is no size in megabytes.").arg(typed));
    }
}

TEST(TypedValuesInLines, AnOffsetInMillisecondsFollowsTheTrimAsSecondsDo)
{
    const QString film = makeClip("film.mp4", {.seconds = 4, .sounds = {}});
    const QString voice = makeClip("voice.wav", {.seconds = 4, .picture = ""});
    const JobPtr job = makeJob(film);
    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:03";
    job->EncodeAudioStreamsObjects = {{.codec = "AAC", .ExternalFile = voice}};
    // From the in-point at 1 s, a voice that sets in at 1.5 s of the film is heard from 0.5 s of the output on.
    for (const char* typed : {"1500ms", "1.5", "00:00:01.5"}) {
        job->EncodeAudioStreamsObjects[0].AudioItOffset = typed;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        EXPECT_EQ(joinWords(argumentsOf(*job)).contains("-itsoffset 0.5 "), true) << typed;
        const ProbedFile probed = result.probed();
        ASSERT_EQ(probed.audio.size(), 1U) << typed;
        EXPECT_NEAR(probed.audio[0]["start_time"].toDouble(), 0.5, 0.05) << typed;
    }
    job->EncodeAudioStreamsObjects[0].AudioItOffset = "1,5";
    const RunPlan plan = planOf(*job);
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(plan.refusal->text, "The time offset \"1,5\" is no time.");
}

TEST(TypedValuesInLines, AWidthWithoutAHeightIsNoSize)
{
    // With the box, a source narrower than the width is written at its own size; a wider one keeps its size too.
    for (const auto& [source, width] : {std::pair{"64x48", "640"}, std::pair{"128x96", "64"}}) {
        const JobPtr job = makeJob(makeClip(QString("s%1.mp4").arg(source), {.size = source, .sounds = {}}));
        VideoObject& video = *job->EncodeVideoStreamsObjects;
        video.resolution = "Custom";
        video.resolutionX = width;
        video.resolutionY = "";
        video.DoNotScaleUpResolution = true;
        const Conversion result = convert(*job);
        ASSERT_TRUE(result.succeeded) << result.log;
        EXPECT_EQ(valueOf(argumentsOf(*job), "-vf"), "") << source;
        EXPECT_EQ(result.probed().size(), source);
    }
}

} // namespace
} // namespace tovicut
