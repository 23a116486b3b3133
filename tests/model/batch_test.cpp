/*
 * Checks how a Batch passes settings between its jobs, by copy and paste or by a saved template,
 * and how its selection and order hold up when jobs are moved or removed. Jobs are shared
 * pointers, so a test keeps hold of a job after the batch has dropped it. Two tests need no batch
 * and call CopyBatchSettings and refusalToAddSubtitle directly.
 */
#include "model/batch.h"

#include "model/filter_kind.h"
#include "support/testing.h"

namespace tovicut {
namespace {

class BatchTest : public testing::Test {
protected:
    // The container is set before the template is applied, so a saved template overrides it; the
    // template test relies on this order.
    JobPtr addJob(const QString& container = "MP4")
    {
        auto job = std::make_shared<batchObject>();
        job->EncodeContainer = container;
        batch.ApplySettingsTemplate(*job);
        batch.add(job);
        return job;
    }

    // GoogleTest builds a new fixture for each test, so no job or template carries over.
    Batch batch;
};

TEST_F(BatchTest, APasteCarriesTheSettingsAndNothingElse)
{
    const JobPtr source = addJob("MKV");
    source->sourcePath = "/a.mov";
    source->PlayTime = "00:00:09.00";
    source->EncodeAudioStreamsObjects = {{.codec = "AAC"}, {.codec = "AC3"}, {.codec = "MP3"}};
    source->EncodeFilterObjects = {newFilter(FilterKind::Vignette)};
    const JobPtr target = addJob();
    target->sourcePath = "/b.mov";
    target->AudioStreams = "Stream #0:1: Audio: flac";
    target->EncodeAudioStreamsObjects = {{.codec = "FLAC"}};

    batch.copySettingsFrom(source);
    batch.pasteSettingsOnto(target);

    // The single audio record of the target has grown to the three of the source.
    EXPECT_TRUE(target->settings() == source->settings());
    EXPECT_EQ(target->sourcePath, "/b.mov");
    EXPECT_EQ(target->PlayTime, "");
    EXPECT_EQ(target->AudioStreams, "Stream #0:1: Audio: flac");

    // Changing the target afterwards must leave the source alone, so the records may not be
    // shared.
    target->EncodeAudioStreamsObjects[2].codec = "OGG";
    target->EncodeFilterObjects[0].VignetteAngle = 9;
    EXPECT_EQ(source->EncodeAudioStreamsObjects[2].codec, "MP3");
    EXPECT_EQ(source->EncodeFilterObjects[0].VignetteAngle, newFilter(FilterKind::Vignette).VignetteAngle);
}

TEST(CopyBatchSettings, TheTargetLosesNoRecordAndGainsNoVideoOrMetadata)
{
    const JobSettings source{.EncodeVideoStreamsObjects = VideoObject{.codec = "VP9"},
                             .EncodeAudioStreamsObjects = {{.codec = "OGG"}}};
    JobSettings target{.EncodeMetadataObjects = MetadataObject{.Title = "Mine"},
                       .EncodeAudioStreamsObjects = {{.codec = "AAC"}, {.codec = "AC3"}}};

    // One source record meets two in the target: the first is overwritten, the second stays.
    CopyBatchSettings(source, target);

    EXPECT_FALSE(target.EncodeVideoStreamsObjects);
    EXPECT_EQ(target.EncodeMetadataObjects->Title, "Mine");
    EXPECT_EQ(target.EncodeAudioStreamsObjects, (std::vector<AudioObject>{{.codec = "OGG"}, {.codec = "AC3"}}));
}

TEST_F(BatchTest, TheTemplateOutlivesItsJob)
{
    batch.select(addJob("MKV"));
    batch.SaveSettingsTemplate();
    EXPECT_EQ(addJob()->EncodeContainer, "MKV");

    // Nothing is selected now, so saving must leave the earlier template in place.
    batch.removeAll();
    batch.SaveSettingsTemplate();
    EXPECT_EQ(addJob()->EncodeContainer, "MKV");
}

TEST_F(BatchTest, TheSelectionAndTheCopiedSettingsFollowTheirJob)
{
    const JobPtr first = addJob();
    const JobPtr second = addJob();
    const JobPtr third = addJob("MKV");
    batch.select(third);
    batch.copySettingsFrom(third);

    ASSERT_TRUE(batch.remove(first));
    ASSERT_TRUE(batch.move(third, 0));
    // The third job began at index 2, fell to 1 with the removal and was then moved to 0.
    EXPECT_EQ(batch.SelectedJobIndex(), 0);
    EXPECT_TRUE(batch.canPasteSettings());

    // Removing the job also drops the settings copied from it, so the paste below changes nothing.
    batch.remove(third);
    batch.pasteSettingsOnto(second);
    EXPECT_EQ(second->EncodeContainer, "MP4");
    EXPECT_EQ(batch.selectedJob(), second);
}

TEST_F(BatchTest, AConvertingJobHoldsTheListTogether)
{
    const JobPtr idle = addJob();
    const JobPtr running = addJob();
    running->IsConverting = true;

    EXPECT_FALSE(batch.remove(running));
    EXPECT_FALSE(batch.removeAll());
    // Moving the idle job would shift the running one, yet the idle job itself may still be
    // removed.
    EXPECT_FALSE(batch.move(idle, 1));
    EXPECT_TRUE(batch.remove(idle));
}

TEST(SubtitleKinds, OnlySoftSubtitlesGoTogether)
{
    using enum SubtitleKind;
    // A false result means that the subtitle may be added to those in the first argument.
    EXPECT_FALSE(refusalToAddSubtitle({}, Hard));
    EXPECT_FALSE(refusalToAddSubtitle({{Soft}, {Soft}}, Soft));
    EXPECT_TRUE(refusalToAddSubtitle({{Soft}}, Hard));
    EXPECT_TRUE(refusalToAddSubtitle({{Hard}}, Soft));
    EXPECT_TRUE(refusalToAddSubtitle({{Hard}}, Hard));
}

} // namespace
} // namespace tovicut
