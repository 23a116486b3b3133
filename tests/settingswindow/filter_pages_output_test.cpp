/*
 * Edits filter pages as a user would, then reads the ffmpeg arguments or converts a real clip and
 * measures the result. Each job gets a single new filter and is selected before its page opens, so
 * the controls write to that job's record.
 */
#include "settings_fixture.h"

#include "support/clips.h"
#include "support/conversion.h"

namespace tovicut {
namespace {

/// A row that is bound to the wrong field both ways looks right on its page. Only the output tells.
class FilterPagesOutput : public SettingsFixture {
protected:
    /// Selects a new job whose only filter is of this kind, and opens that filter's page.
    JobPtr openJobWith(FilterKind kind, const QString& source)
    {
        JobPtr added = makeJob(source);
        added->EncodeFilterObjects = {newFilter(kind)};
        batch.add(added);
        batch.select(added);
        openPage(kind);
        return added;
    }

    void typeMargins(const QString& prefix)
    {
        // Four different powers of two give each edge its own trace: swapping left and right would
        // keep the width but turn the offset 2 into 4.
        type(prefix + "Left", "2");
        type(prefix + "Right", "4");
        type(prefix + "Top", "8");
        type(prefix + "Bottom", "16");
    }
};

TEST_F(FilterPagesOutput, EachMarginMovesItsOwnEdge)
{
    const QString source = makeClip("clip.mp4");

    const JobPtr cropped = openJobWith(FilterKind::Cropping, source);
    click("Convert_FilterCustomCropping");
    typeMargins("Convert_FilterCrop");
    // Left 2 and right 4 take 6 off the width, top 8 and bottom 16 take 24 off the height, and the
    // picture starts at 2:8. The output of 58x24 thus comes from a 64x48 clip.
    EXPECT_THAT(argumentsOf(*cropped).join(' '), Holds("crop=in_w-6:in_h-24:2:8"));
    EXPECT_EQ(ffprobe(converted(*cropped)).size(), "58x24");

    const JobPtr padded = openJobWith(FilterKind::Padding, source);
    click("Convert_FilterCustomPadding");
    typeMargins("Convert_FilterPad");
    EXPECT_THAT(argumentsOf(*padded).join(' '), Holds("pad=in_w+6:in_h+24:2:8"));
}

TEST_F(FilterPagesOutput, OneScalePresetServesTwoJobsInTurn)
{
    for (const char* name : {"first.mp4", "second.mp4"}) {
        const JobPtr scaled = openJobWith(FilterKind::Scale, makeClip(name));
        // The second job picks the same row again, and its own record must still get the size.
        pick("Convert_FilterScalePreset", "640x480 (VGA)");
        EXPECT_EQ(ffprobe(converted(*scaled)).size(), "640x480") << name;
    }
}

TEST_F(FilterPagesOutput, AWatermarkShowsInTheChosenCorner)
{
    const JobPtr marked = openJobWith(FilterKind::Watermark, makeClip("clip.mp4", {.picture = "color=black"}));
    chooseFile("PushButton5", makePicture("My Logo.PNG", "red"));
    pick("Convert_FilterWatermarkPosition", "Bottom right");
    EXPECT_EQ(shown("Convert_FilterWatermarkFileDisplay"), "My Logo.PNG");

    const QImage frame = frameAt(converted(*marked), 0.2);
    EXPECT_GT(frame.pixelColor(46, 30).red(), 200);
    EXPECT_LT(frame.pixelColor(18, 18).red(), 50);
}

TEST_F(FilterPagesOutput, ATempoOf150PlaysThreeSecondsInTwo)
{
    const JobPtr hurried = openJobWith(FilterKind::AudioTempo, makeClip("clip.mp4", {.seconds = 3}));
    drag("Convert_FilterATempo", 150);
    // 3 seconds at 150 percent last 3 / 1.5 = 2; the tolerance leaves room for whole audio
    // packets.
    EXPECT_NEAR(ffprobe(converted(*hurried)).audio.at(0)["duration"].toDouble(), 2, 0.15);
}

} // namespace
} // namespace tovicut
