#include "base/numbers.h"
#include "model/filter_kind.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>

namespace tovicut {
namespace {

std::vector<JobPtr> batchOf(const QStringList& sources, const QString& preset = "MP4 Container [.mp4]")
{
    std::vector<JobPtr> batch;
    for (const QString& source : sources)
        batch.push_back(makeJob(source, preset));
    batch.front()->outputFile = scratchPath("out/merged.mp4");
    return batch;
}

TEST(Merge, JoinsTwoClipsEitherWay)
{
    const auto batch = batchOf({makeClip("it's a.mp4", {.seconds = 1}), makeClip("b.mp4", {.seconds = 1})});
    for (const BuildRequest& request :
         {BuildRequest(ConcatMergeRequest{}), BuildRequest(ComplexFilterMergeRequest{})}) {
        const Conversion result = runPlan(planOf(batch, request));
        ASSERT_TRUE(result.succeeded) << result.log;
        EXPECT_EQ(result.probed().codecs(), "h264 aac");
        EXPECT_NEAR(result.probed().seconds, 2, 0.1);
        EXPECT_NEAR(result.plan.expectedSeconds, 2, 0.1);
    }
}

TEST(Merge, EncodesUnlikeSourcesWithTheFirstJobsSettings)
{
    const auto batch =
        batchOf({makeClip("a.mov", {.seconds = 1}), makeClip("b.mkv", {.seconds = 1, .size = "96x96", .rate = "30"})});
    batchObject& first = *batch.front();
    first.EncodeAudioStreamsObjects.front().ExternalFile = makeClip("e.wav", {.seconds = 1, .picture = ""});
    first.EncodeAudioNormalisation = true;
    first.EncodeFilterObjects = {newFilter(FilterKind::Volume)};
    first.EncodeFilterObjects.front().Volume = -6;
    first.EncodeVideoStreamsObjects->CRF = -1;
    first.EncodeVideoStreamsObjects->VSync = 1;
    first.EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
    first.EncodeGeneralObject.EncodeOption_AllwayAllStream = true;

    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;
    const ProbedFile merged = result.probed();
    ASSERT_EQ(merged.codecs(), "h264 aac");
    EXPECT_EQ(merged.size(), "64x48");
    EXPECT_EQ(merged.video[0]["r_frame_rate"], "25/1");
    EXPECT_NEAR(merged.seconds, 2, 0.1);
    EXPECT_NEAR(peakVolume(result.output), -6, 1.5);
}

TEST(Merge, JoinsSourcesWithoutVideo)
{
    const auto batch = batchOf({makeClip("a.wav", {.picture = ""}), makeClip("b.mov")}, "FLAC [.flac]");
    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    EXPECT_NEAR(result.probed().seconds, 0.8, 0.05) << result.log;
}

TEST(Merge, ByEncodingKeepsEachSoundThatBeginsLateWhereItsPictureHasIt)
{
    const Clip lateSound{.seconds = 3, .soundStart = 1.5};
    const auto batch = batchOf({makeClip("first.mp4", lateSound), makeClip("second.mp4", lateSound)});
    const Conversion result = runPlan(planOf(batch, ComplexFilterMergeRequest{}));
    ASSERT_TRUE(result.succeeded) << result.log;

    const ProbedFile probed = result.probed();
    EXPECT_NEAR(leadingNumber(probed.video.at(0)["duration"]), 6, 0.05);
    const std::vector<double> onsets = soundOnsets(result.output);
    ASSERT_EQ(onsets.size(), 2);
    // The sources' AAC begins 21 ms before its first whole frame.
    EXPECT_NEAR(onsets[0], 1.5, 0.03);
    EXPECT_NEAR(onsets[1], 4.5, 0.03);
}

TEST(Merge, RefusesWhatWouldComeOutShort)
{
    const auto batch = batchOf({makeClip("a.mp4"), makeClip("silent.mp4", {.sounds = {}})});
    EXPECT_THAT(runPlan(planOf(batch, ComplexFilterMergeRequest{})).log, Holds(R"("silent.mp4" has no audio stream)"));

    QFile::remove(batch[1]->sourcePath);
    EXPECT_THAT(runPlan(planOf(batch, ConcatMergeRequest{})).log, Holds("could not be found"));

    batch[1]->sourcePath = makeFile("b\nfile c.mp4");
    EXPECT_THAT(runPlan(planOf(batch, ConcatMergeRequest{})).log, Holds("line break"));
}

} // namespace
} // namespace tovicut
