/*
 * Makes settings on the advanced pages and checks that they reach the encoded file, read with
 * ffprobe, or the arguments of the conversion. The fixture puts one clip into the batch and
 * selects it, because the pages work on the selected job. A test then sets what the job needs,
 * opens a page, picks or types, and converts.
 */
#include "settings_fixture.h"

#include "catalog/choices.h"
#include "support/clips.h"
#include "support/conversion.h"

namespace tovicut {
namespace {

/// A menu whose rows stand in another order than the option builder's looks right on its page. Only the output tells.
class AdvancedPagesOutput : public SettingsFixture {
protected:
    AdvancedPagesOutput()
    {
        batch.add(clip);
        batch.select(clip);
    }

    void encodeAs(const QString& container, const QString& extension, const QString& codec)
    {
        clip->EncodeContainer = container;
        clip->EncodeFileExtension = extension;
        chooseVideoCodec(*clip, codec);
    }

    // Members are set up before the constructor's body runs, so the clip exists when it is added
    // although it stands below.
    const JobPtr clip = makeJob(makeClip("clip.mp4"));
};

TEST_F(AdvancedPagesOutput, ProfileLevelAndColoursReachAnH264Stream)
{
    // Left like this, the stream would be of the High profile.
    clip->EncodeAdvancedObject.EncodeOption_264Profile = 0;
    clip->EncodeAdvancedObject.EncodeOption_264HighTransform = true;

    openPage(AdvancedPage::X264Part1);
    pick("Videox264Profile", "Main");
    pick("Videox264Level", "3.1");
    openPage(AdvancedPage::Generic);
    for (const char* name : {"VideoColorPrimaries", "VideoColorTransfert", "VideoColorSpace"})
        pick(name, "BT.709");

    const ProbedFields video = ffprobe(converted(*clip)).video.at(0);
    EXPECT_EQ(video["profile"], "Main");
    // ffprobe gives the level of H.264 as ten times its number, so 3.1 reads 31.
    EXPECT_EQ(video["level"], "31");
    for (const char* field : {"color_primaries", "color_transfer", "color_space"})
        EXPECT_EQ(video[field], "bt709") << field;
}

TEST_F(AdvancedPagesOutput, BFramesCanBeTurnedOffWhileNoProfileIsForced)
{
    openPage(AdvancedPage::X264Part1);
    pick("Videox264Profile", "Disable");
    openPage(AdvancedPage::Generic);
    pick("VideoBFrames", "No B-Frames");
    // This field counts the frames held back for reordering, which is 0 without B-frames.
    EXPECT_EQ(ffprobe(converted(*clip)).video.at(0)["has_b_frames"], "0");
}

TEST_F(AdvancedPagesOutput, AnEmptiedGopSizeLeavesTheChoiceToTheEncoder)
{
    clip->EncodeAdvancedObject.EncodeOption_GOPAutoSet = false;
    openPage(AdvancedPage::GopAndTimestamps);
    type("VideoGOPSize", "12");
    EXPECT_EQ(valueOf(argumentsOf(*clip), "-g"), "12");
    type("VideoGOPSize", "");
    // Leaving the emptied field turns it into Auto, and the arguments then have no value for -g.
    leave("VideoGOPSize");
    EXPECT_EQ(valueOf(argumentsOf(*clip), "-g"), "");
}

TEST_F(AdvancedPagesOutput, TheX265TuneAndUnitSizeReachTheLine)
{
    encodeAs("MP4", ".mp4", "H265");
    openPage(AdvancedPage::X265Part1);
    pick("Videox265Tune", "SSIM");
    pick("Videox265CUSize", "32");

    const QStringList arguments = argumentsOf(*clip);
    EXPECT_EQ(valueOf(arguments, "-tune"), "ssim");
    // The unit size has no option of its own and travels in the list of x265 parameters, unlike
    // the tune.
    EXPECT_THAT(valueOf(arguments, "-x265-params"), Holds("ctu=32"));
}

TEST_F(AdvancedPagesOutput, TypedPidsReachATransportStream)
{
    encodeAs("MPEG TS", ".ts", "H264");
    openPage(AdvancedPage::MpegTs);
    type("VideoMpegTSPMTStart", "128");
    type("VideoMpegTSStart_pid", "300");

    EXPECT_EQ(valueOf(argumentsOf(*clip), "-mpegts_pmt_start_pid"), "128");
    // ffprobe writes the pid in hexadecimal: 0x12c is 256 + 32 + 12 = 300.
    EXPECT_EQ(ffprobe(converted(*clip)).video.at(0)["id"], "0x12c");
}

TEST_F(AdvancedPagesOutput, TheProResProfileDecidesTheTag)
{
    encodeAs("MOV", ".mov", "PRORES");
    openPage(AdvancedPage::ProResAndDnxhd);
    pick("VideoProresProfile", "High (apch)");
    // The four letters in brackets in the chosen row are the tag that the stream has to carry.
    EXPECT_EQ(ffprobe(converted(*clip)).video.at(0)["codec_tag_string"], "apch");
}

} // namespace
} // namespace tovicut
