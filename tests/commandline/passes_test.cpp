/*
 * Checks multi-pass jobs by the lines of their plan, one line for each pass, and by the files that
 * they write. Each test takes its job from multiPassJob, then changes the one setting that it is
 * about. Some stop at the plan, where a refusal or an argument shows; the others run it, since
 * only a run shows that a later pass finds the log of the first.
 */
#include "commandline/state/stored_line.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

namespace tovicut {
namespace {

JobPtr multiPassJob(const QString& source, const QString& codec, int passes)
{
    JobPtr job = makeJob(source, "Matroska Container [.mkv]");
    // The stored value counts from zero: 2 passes are held as 1, and 3 as 2.
    job->EncodeGeneralObject.EncodeOption_XPassEncoding = passes - 1;
    // A source without a picture has no video object, and the job is then left with its number of
    // passes alone.
    if (std::optional<VideoObject>& video = job->EncodeVideoStreamsObjects) {
        video->codec = codec;
        // Clears the rate factor, with which an H264 or H265 job of two passes is refused.
        video->CRF = -1;
    }
    return job;
}

class ThreePasses : public testing::TestWithParam<const char*> {};

TEST_P(ThreePasses, WorkWithALongNameInAnAwkwardFolder)
{
    // The long name and the quote, colon and equals sign of the folder strain the quoting of the
    // line and the path of the log.
    const JobPtr job = multiPassJob(makeClip(QString(200, 'n') + ".mov"), GetParam(), 3);
    job->destinationPath = scratchPath("it's a:b=c/");

    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;
    // Theora gets two passes even where three are asked for.
    EXPECT_EQ(result.plan.lines().size(), job->EncodeVideoStreamsObjects->codec == "THEORA" ? 2 : 3);
    EXPECT_TRUE(decodesCleanly(result.output));

    // The logs must lie beside the output, and at least one must hold something: an empty one
    // would mean that the first pass recorded nothing.
    const QStringList logs = namesIn(job->destinationPath).filter("tovicut_");
    EXPECT_TRUE(std::ranges::any_of(
        logs, [&](const QString& log) { return !contentOf(job->destinationPath + log).isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(Passes, ThreePasses, testing::Values("H264", "H265", "MPEG4", "VP8", "THEORA"));

TEST(Passes, TheFirstPassOfX264IsTheFastOneWhateverTheBoxHolds)
{
    const JobPtr job = multiPassJob(makeClip("a.mov"), "H264", 2);
    job->EncodeAdvancedObject.EncodeOption_264FastFirstPass = false;
    const RunPlan plan = planOf(*job);
    EXPECT_EQ(valueOf(argumentsOf(plan.lines().front(), plan), "-fastfirstpass"), "1");
    // The last pass makes the file that is kept, so the option must not reach it.
    EXPECT_FALSE(argumentsOf(plan.lines().back(), plan).contains("-fastfirstpass"));
}

TEST(Passes, AStoredConstantQualityIsRefusedBeforeTheFirstPass)
{
    for (const char* codec : {"H264", "H265"}) {
        const JobPtr job = multiPassJob(makeClip("a.mov"), codec, 2);
        job->EncodeVideoStreamsObjects->CRF = 23;
        const RunPlan plan = planOf(*job);
        ASSERT_TRUE(plan.refusal) << codec;
        EXPECT_EQ(plan.refusal->text, "2 pass encoding does not work when Constant Rate Factor is enabled.");
    }
    // MPEG-4 has no constant rate factor and encodes at its bitrate.
    const JobPtr mpeg4 = multiPassJob(makeClip("a.mov"), "MPEG4", 2);
    mpeg4->EncodeVideoStreamsObjects->CRF = 23;
    EXPECT_TRUE(convert(*mpeg4).succeeded);
}

TEST(Passes, AJobWithoutVideoHasOne)
{
    const Conversion result = convert(*multiPassJob(makeClip("a.wav", {.picture = ""}), "H264", 2));
    EXPECT_TRUE(result.succeeded) << result.log;
    // Two passes were asked for, but sound alone is written in one.
    EXPECT_EQ(result.plan.lines().size(), 1);
}

TEST(Passes, FindTheirLogWhenAllStreamsAreTakenAndAudioComesFirst)
{
    const QString clip = makeClip("a.mkv", {.subtitleFiles = {makeSubtitles("s.srt")}});
    const QString reordered = scratchPath("b.mkv");
    // Puts the picture last among the streams. ffmpeg numbers a pass log by the output stream, so
    // both passes must give the video the same place or the second looks for another file.
    runFFmpeg({"-i", clip, "-map", "0:a", "-map", "0:s", "-map", "0:v", "-c", "copy", reordered});

    for (const QString& source : {clip, reordered}) {
        const JobPtr job = multiPassJob(source, "H264", 2);
        job->EncodeGeneralObject.EncodeOption_AllwayAllStream = true;
        EXPECT_EQ(ffprobe(converted(*job)).codecs(), "h264 aac ass");
    }
}

} // namespace
} // namespace tovicut
