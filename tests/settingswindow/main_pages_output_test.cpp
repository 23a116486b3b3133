/*
 * Changes settings through the pages of the window, as a user would, and then checks the ffmpeg
 * arguments and the converted file itself. The fixture's constructor adds one generated clip to
 * the batch and selects it, so each pick or typed text lands in that job, from which argumentsOf
 * and converted then work. A page is opened before its controls are used, and a field that a test
 * writes straight into the job is set before the conversion that depends on it.
 */
#include "settings_fixture.h"

#include "support/clips.h"
#include "support/conversion.h"
#include "support/message_boxes.h"
#include "support/programs.h"

#include <QComboBox>

namespace tovicut {
namespace {

/// A row that is bound to the wrong field both ways looks right on its page. Only the output tells.
class MainPagesOutput : public SettingsFixture {
protected:
    MainPagesOutput()
    {
        batch.add(clip);
        batch.select(clip);
    }

    // Though declared below the constructor, the job is built before the constructor's body runs,
    // so add and select already have it.
    const JobPtr clip = makeJob(makeClip("clip.mp4", {.rate = "30"}));
};

TEST_F(MainPagesOutput, TheVideoPageDecidesCodecSizeRateAndBitrate)
{
    openPage(SettingsPage::Video);
    pick("Convert_VideoCodec", "MPEG4");
    pick("VideoResolution", "640x480 (VGA)");
    pick("VideoFPS", "25fps PAL");
    // The bitrate field follows the preset: a typed bitrate counts under Manual alone.
    pick("VideoBitRatePreset", "Manual");
    type("VideoBitrateManual", "800");
    type("VideoBufsize", "1500");
    type("VideoMaxrate", "900");

    const QStringList arguments = argumentsOf(*clip);
    // The fields hold bare numbers, and the arguments carry the unit: 800 becomes 800k.
    EXPECT_EQ(valueOf(arguments, "-b:v"), "800k");
    EXPECT_EQ(valueOf(arguments, "-bufsize:v"), "1500k");
    EXPECT_EQ(valueOf(arguments, "-maxrate:v"), "900k");
    const ProbedFile output = ffprobe(converted(*clip));
    EXPECT_EQ(output.codecs(), "mpeg4 aac");
    EXPECT_EQ(output.size(), "640x480");
    EXPECT_EQ(output.video.at(0)["r_frame_rate"], "25/1");
}

TEST_F(MainPagesOutput, ExtensionPixelFormatLanguageAndTitleReachTheFile)
{
    // The accent, both kinds of quote, the ampersand and the dollar sign must reach the file as
    // typed, neither expanded nor cut nor re-encoded.
    const QString title = "L'été \"chaud\" & $HOME";
    clip->EncodeContainer = "MKV";
    clip->EncodeMetadataObjects.emplace();
    clip->EncodeAdvancedObject.EncodeOption_264Profile = 0;

    openPage(SettingsPage::General);
    pick("Convert_FileExtension", ".mkv");
    openPage(SettingsPage::Video);
    pick("Convert_VideoPixFormat", "YUV422p");
    openPage(SettingsPage::Audio);
    pick("Convert_AudioLanguage", "Hungarian [hun]");
    openPage(SettingsPage::Metadata);
    type("Convert_MetadataTitle", title);

    const ProbedFile output = ffprobe(converted(*clip));
    EXPECT_THAT(output.format["format_name"], Holds("matroska"));
    EXPECT_EQ(output.video.at(0)["pix_fmt"], "yuv422p");
    EXPECT_EQ(output.audio.at(0).tag("language"), "hun");
    EXPECT_EQ(output.format.tag("title"), title);
}

TEST_F(MainPagesOutput, TheAuthorIsTheArtistOfEachFormat)
{
    clip->EncodeMetadataObjects.emplace();
    openPage(SettingsPage::Metadata);
    type("Convert_MetadataAuthor", "Ann Smith");
    // Naming std::pair in the first element fixes the list's type, so the braces after it convert
    // to the same pair of strings.
    for (const auto& [container, extension] : {std::pair{"MP4", ".mp4"}, {"MOV", ".mov"}, {"MKV", ".mkv"}}) {
        // The author is typed once and stays in the job. Changing the container and its extension
        // alone shows that each format gets the same tag from the same text.
        clip->EncodeContainer = container;
        clip->EncodeFileExtension = extension;
        EXPECT_EQ(ffprobe(converted(*clip)).format.tag("artist"), "Ann Smith") << container;
    }
}

TEST_F(MainPagesOutput, ASizePresetTurnsConstantQualityIntoABitrate)
{
    clip->PlayTime = "01:20:00.00"; // A CD's size over a film's length, not over a fraction of a second
    // Without constant quality at the start, its absence at the end would prove nothing.
    ASSERT_THAT(argumentsOf(*clip), Holds("-crf"));
    openPage(SettingsPage::General);
    pick("VideoFileSizePresets", "CD");
    ASSERT_TRUE(clickButton(shownMessageBox(), "OK"));
    EXPECT_THAT(argumentsOf(*clip), testing::AllOf(Holds("-b:v"), testing::Not(Holds("-crf"))));
}

TEST_F(MainPagesOutput, TheChosenStreamOfAnExternalFileIsHeardUntilTheFileIsCleared)
{
    preferences.SelectedFFmpegBinary = testFFmpeg();
    openPage(SettingsPage::Audio);
    // ffmpeg prints the title before the streams, and it must not pass for one.
    const Clip dub{.picture = {}, .sounds = {"sine", "anullsrc"}, .options = {"-metadata", "title=Bonus audio: live"}};
    chooseFile("PushButton4", makeClip("dub.mka", dub));
    // The streams arrive some time after the file is chosen. Two sounds give two rows; a title
    // taken for a stream would make a third.
    ASSERT_TRUE(waitUntil([&] { return control<QComboBox>("Convert_AudioStream").count() == 2; }));

    // Shown again, the page lists the external file's streams, which the stored index counts.
    openPage(SettingsPage::Audio);
    const auto& streams = control<QComboBox>("Convert_AudioStream");
    ASSERT_EQ(streams.count(), 2);
    EXPECT_TRUE(streams.itemText(0).startsWith("Stream #")) << streams.itemText(0);
    // Row 1 is the silent anullsrc, so a peak below -80 shows that it was heard in place of the
    // sine in row 0 or the clip's own sound.
    pick("Convert_AudioStream", streams.itemText(1));
    EXPECT_LT(peakVolume(converted(*clip)), -80);
    click("PushButton7");
    EXPECT_GT(peakVolume(converted(*clip)), -30);
}

} // namespace
} // namespace tovicut
