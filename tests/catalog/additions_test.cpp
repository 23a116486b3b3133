/*
 * Checks how streams, metadata, subtitles, filters and trimming are added to a job. Where a test
 * looks at the result of an add function, true means a refusal with a message and false means that
 * the addition was accepted. The tests first give fields telling values, so that a write or a
 * reset shows in the comparison afterwards.
 */
#include "catalog/additions.h"

#include "commandline/state/trimming.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(Additions, FourColourFiltersSetThePixelFormatAndNeedNoVideo)
{
    QStringList setters;
    for (const FilterType& type : filterTypes()) {
        JobSettings job{.EncodeVideoStreamsObjects = VideoObject{.PixelFormat = "YUV422p"}};
        EXPECT_FALSE(addFilter(job, type.kind));
        if (job.EncodeVideoStreamsObjects->PixelFormat == "YUV420P")
            setters << type.text;

        JobSettings sound;
        EXPECT_FALSE(addFilter(sound, type.kind));
        EXPECT_FALSE(sound.EncodeVideoStreamsObjects);
    }
    EXPECT_EQ(setters.join(", "), "Color Balance, Color Curves, Color Histogram EQ, Edge Detect");
}

TEST(Additions, ARefusalChangesNothing)
{
    batchObject job;
    job.EncodeContainer = "GIF";
    ASSERT_FALSE(addVideo(job) || addMetadata(job) || addSubtitle(job, SubtitleKind::Hard)
                 || addFilter(job, FilterKind::ColorCurves));
    // Colour curves set YUV420P when first added, so this other value would reveal a refused call
    // that still wrote to the job.
    job.EncodeVideoStreamsObjects->PixelFormat = "YUV422p";
    const JobSettings before = job;

    EXPECT_EQ(addVideo(job), UserMessage{"Video is already added."});
    EXPECT_EQ(addMetadata(job), UserMessage{"Metadata is already added."});
    EXPECT_TRUE(addFilter(job, FilterKind::ColorCurves));
    EXPECT_TRUE(addSubtitle(job, SubtitleKind::Soft));
    EXPECT_TRUE(addAudio(job));
    EXPECT_EQ(job.settings(), before);
}

TEST(Additions, TrimmingStartsAfreshWithTheWholeSource)
{
    batchObject job;
    job.PlayTime = "00:01:05.04";
    job.EncodeTrimmingStart = "00:00:10";
    job.EncodeTrimmingStartFrame = "50";
    addTrimming(job);
    const std::optional<TimeRange> range = trimmingRangeOf(job);
    ASSERT_TRUE(range);
    EXPECT_DOUBLE_EQ(range->start, 0);
    // 00:01:05.04 is 60 + 5.04 = 65.04 seconds, and the earlier start of 10 seconds is dropped.
    EXPECT_DOUBLE_EQ(range->length, 65.04);

    job.PlayTime = "N/A";
    addTrimming(job);
    EXPECT_FALSE(trimmingRangeOf(job));
}

} // namespace
} // namespace tovicut
