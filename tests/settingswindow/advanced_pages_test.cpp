/*
 * Works the controls of the advanced pages and checks what they show and what they store in the
 * selected job, without encoding anything. The fixture's two jobs, job and other, take turns,
 * which shows whether a page follows the selection and leaves the job that is not selected alone.
 * Text goes into the job while it is typed. A number that its option cannot take stays as it is,
 * and the control's property "untaken" marks it.
 */
#include "settings_fixture.h"

#include <QTest>

#include <tuple>

namespace tovicut {
namespace {

class AdvancedPages : public SettingsFixture {
protected:
    // Refers into the first job and stays with it when the other one is selected. Assigning a
    // whole object to it replaces all advanced options of that job.
    AdvancedObject& options = job->EncodeAdvancedObject;
};

TEST_F(AdvancedPages, EachSelectorRowShowsItsOwnPageAlsoForTheNextJob)
{
    // Audio Options has to stay the last row: the selector is left there, and the check after the
    // loop reads a control of that page.
    const std::pair<QString, QString> controlOfRow[] = {
        {"Generic Options", "VideoBFrames"},
        {"General Options", "Convert_AdvancedCoderType"},
        {"MPEG Options", "Convert_AdvancedLoop"},
        {"GOP and TS Options", "VideoGOPSize"},
        {"Motion Estimation Options", "VideoCMP"},
        {"Quantizer Options", "Convert_AdvancedQmin"},
        {"X264 Options Part 1", "Videox264Profile"},
        {"X264 Options Part 2", "Videox264SSim"},
        {"X265 Options Part 1", "Videox265Tune"},
        {"X265 Options Part 2", "VideoX265tskip"},
        {"WebM Options", "VideoVP8Quality"},
        {"MPEGTS Options", "VideoMpegTSLATM"},
        {"Prores + DNxHD Options ", "VideoProresVendor"},
        {"Decoding Options", "VideoDecodeGenPTS"},
        {"Audio Options", "Convert_AudioVorbisLib"},
    };
    window.open({SettingsPage::Advanced});
    for (const auto& [row, name] : controlOfRow) {
        pick("AdvancedPageSelector", row);
        // One control that belongs to the page is enough to tell that the row opened the right
        // one.
        EXPECT_NO_THROW(control(name)) << row;
    }

    other->EncodeAdvancedObject.EncodeOption_AudioVorbisEncoder = 2;
    // Going away and coming back with another job has to show the same page again, now with that
    // job's value.
    window.open({SettingsPage::General});
    batch.select(other);
    window.open({SettingsPage::Advanced});
    EXPECT_EQ(shown("Convert_AudioVorbisLib"), "LibVorbis");
}

TEST_F(AdvancedPages, TheQuantizersStopAtEachOtherButAreShownAsStored)
{
    options = {.EncodeOption_Qmin = 10, .EncodeOption_Qmax = 20};
    other->EncodeAdvancedObject = {.EncodeOption_Qmin = 30, .EncodeOption_Qmax = 40};
    const auto pair = [this] { return shown("Convert_AdvancedQmin") + " " + shown("Convert_AdvancedQmax"); };
    openPage(AdvancedPage::Quantizer);

    // A slider dragged past the other stops one step short of it: 25 becomes 19 below a maximum of
    // 20.
    drag("Convert_AdvancedQmin", 25);
    EXPECT_EQ(pair(), "19 20");
    // Landing exactly on the other's value is allowed, so both can be 20.
    drag("Convert_AdvancedQmin", 20);
    EXPECT_EQ(pair(), "20 20");
    // The same rule from the other side: 5 lies below the minimum of 20, so the maximum stops at
    // 21.
    drag("Convert_AdvancedQmax", 5);
    EXPECT_EQ(pair(), "20 21");
    // The limits hold for dragging only. The stored 30 and 40 have to appear unchanged although 30
    // lies above the maximum of 21 shown until now.
    batch.select(other);
    EXPECT_EQ(pair(), "30 40");

    // The sliders run to 52, which the encoders take.
    batch.select(job);
    drag("Convert_AdvancedQmax", 52);
    drag("Convert_AdvancedQmin", 52);
    // One step above the minimum would be 53, beyond the end of the slider, so the maximum stays
    // at 52.
    drag("Convert_AdvancedQmax", 5);
    EXPECT_EQ(options.EncodeOption_Qmax, 52);
}

TEST_F(AdvancedPages, SlidersStoreInTheUnitsOfPresetFiles)
{
    // In floating point, 0.29 times 100 is slightly less than 29. Cutting off the fraction would
    // show 0.28, so the position has to be rounded.
    options.EncodeOption_Qcompress = 0.29;
    options.EncodeOption_QDiff = 0;
    openPage(AdvancedPage::Quantizer);
    EXPECT_EQ(shown("Convert_AdvancedQcompress"), "0.29");
    EXPECT_EQ(shown("Convert_AdvancedQDiff"), "Off");
    drag("Convert_AdvancedQcompress", 57);
    drag("Convert_AdvancedQDiff", 7);
    // The doubles are compared exactly, so position 57 has to give the very value of 0.57.
    EXPECT_EQ(options.EncodeOption_Qcompress, 0.57);
    EXPECT_EQ(options.EncodeOption_QDiff, 7);

    openPage(AdvancedPage::X264Part1);
    drag("Videox264AQStrengthSlider", 37);
    EXPECT_EQ(shown("Videox264AQStrengthSlider"), "0.37");
    // Shown as a fraction like Qcompress above, but stored as the whole number 37.
    EXPECT_EQ(options.EncodeOption_264AQStrength, 37);

    // Each encoder's own page is for its own jobs.
    job->EncodeVideoStreamsObjects->codec = "VP8";
    openPage(AdvancedPage::WebM);
    // The position is not the value here: 4 stands for 4 - 16 = -12.
    drag("VideoVP8SpeedSlider", 4);
    EXPECT_EQ(shown("VideoVP8SpeedSlider"), "-12");
    EXPECT_EQ(options.EncodeOption_VP8Speed, -12);

    // Zero is shown as a number on this slider, not as "Off" like the QDiff above.
    options.EncodeOption_265EMRange = 0;
    job->EncodeVideoStreamsObjects->codec = "H265";
    openPage(AdvancedPage::X265Part1);
    EXPECT_EQ(shown("VideoX265EMRangeValue"), "0");
    drag("VideoX265EMRange", 57);
    EXPECT_EQ(shown("VideoX265EMRangeValue"), "57");
}

TEST_F(AdvancedPages, OnlyAChangeOfTheTimecodeTypeReplacesTheStart)
{
    options.EncodeOption_WriteTimeCode = true;
    openPage(AdvancedPage::GopAndTimestamps);
    pick("VideoTimecodeType", "30fps drop frame");
    EXPECT_EQ(shown("VideoTimeCodeStart"), "09:57:00;00");

    type("VideoTimeCodeStart", "01:00:00;00");
    // Selecting away and back fills the page anew. The row picked next is the one already set, so
    // it is no change and must not put the default start over the typed one.
    batch.select(other);
    batch.select(job);
    pick("VideoTimecodeType", "30fps drop frame");
    EXPECT_EQ(shown("VideoTimeCodeStart"), "01:00:00;00");
}

TEST_F(AdvancedPages, NumberFieldsAreCheckedWhenTheyAreLeft)
{
    struct Case {
        AdvancedPage page;
        QString name;
        QString AdvancedObject::*field;
        QString typed;
        // What both the control shows and the job stores once the field is left. An empty field
        // gets its default text, "Auto" or "-".
        QString kept;
        bool refused = false; ///< Marked in red, for the job to be refused before the run
    };
    using A = AdvancedObject;
    using enum AdvancedPage;
    job->EncodeContainer = "MPEG TS";
    const Case cases[] = {
        // Kept as typed, and refused before the run: a field that dropped the x would make it another number, and
        // one that put the default pid in place of a pid beyond the range would leave the user none the wiser.
        {GopAndTimestamps, "VideoGOPSize", &A::EncodeOption_GOPSize, "1x23456", "1x23456", true},
        {GopAndTimestamps, "VideoGOPSize", &A::EncodeOption_GOPSize, "", "Auto"},
        {MpegTs, "VideoMpegTSPMTStart", &A::EncodeOption_MpegTSPMTStart, "128", "128"},
        {MpegTs, "VideoMpegTSPMTStart", &A::EncodeOption_MpegTSPMTStart, "31", "31", true},
        {MpegTs, "VideoMpegTSPMTStart", &A::EncodeOption_MpegTSPMTStart, "8186", "8186"},
        {MpegTs, "VideoMpegTSPMTStart", &A::EncodeOption_MpegTSPMTStart, "8187", "8187", true},
        {MpegTs, "VideoMpegTSStart_pid", &A::EncodeOption_MpegTSStart_pid, "255", "255", true},
        {MpegTs, "VideoMpegTSStart_pid", &A::EncodeOption_MpegTSStart_pid, "3840", "3840"},
        {MpegTs, "VideoMpegTSStart_pid", &A::EncodeOption_MpegTSStart_pid, "99", "99", true},
        {MpegTs, "VideoMpegTSStart_pid", &A::EncodeOption_MpegTSStart_pid, "", "-"},
    };
    // All rows work on one job, one after the other, so a mark also has to go away again: 8186 is
    // taken right after 31 was refused. 8186 and 8187 lie on either side of the upper limit.
    for (const Case& each : cases) {
        SCOPED_TRACE((each.name + ": " + each.typed).toStdString());
        openPage(each.page);
        type(each.name, each.typed);
        leave(each.name);
        EXPECT_EQ(shown(each.name), each.kept);
        EXPECT_EQ(options.*each.field, each.kept);
        EXPECT_EQ(control(each.name).property("untaken").toBool(), each.refused);
    }
}

TEST_F(AdvancedPages, AFieldMarksANumberBeyondWhatItsOptionTakes)
{
    using enum AdvancedPage;
    job->EncodeContainer = "MPEG TS";
    // 9999999999 does not fit into 32 bits, whose largest signed number is 2147483647.
    const std::tuple<AdvancedPage, const char*, const char*, bool> cases[] = {
        {GopAndTimestamps, "VideoGOPSize", "9999999999", true},
        {GopAndTimestamps, "VideoGOPSize", "250", false},
        {GopAndTimestamps, "VideoRCLookAhead", "9999999999", true},
        {GopAndTimestamps, "VideoRCLookAhead", "40", false},
        {MpegTs, "VideoMpegTSPayloadSize", "9999999999", true},
        {MpegTs, "VideoMpegTSPayloadSize", "2930", false},
        {MpegTs, "VideoMpegTSPMTStart", "0", true},
    };
    for (const auto& [page, name, typed, untaken] : cases) {
        openPage(page);
        type(name, typed);
        // The field has not been left yet, so the mark has to follow the typing.
        EXPECT_EQ(control(name).property("untaken").toBool(), untaken) << name << ' ' << typed;
    }
}

TEST_F(AdvancedPages, AFieldLeftAfterTheSelectionMovedIsCheckedInItsOwnJob)
{
    job->EncodeContainer = other->EncodeContainer = "MPEG TS";
    // Beyond the limit like the 8200 typed below, so a check that went to the wrong job would have
    // something to act on there.
    other->EncodeAdvancedObject.EncodeOption_MpegTSPMTStart = "9000";
    openPage(AdvancedPage::MpegTs);
    type("VideoMpegTSPMTStart", "8200");
    // The selection moves before the field is left, so by then the page shows the other job. The
    // typed 8200 has to stay in the first job, and the other's 9000 in its own.
    batch.select(other);
    leave("VideoMpegTSPMTStart");
    EXPECT_EQ(options.EncodeOption_MpegTSPMTStart, "8200");
    EXPECT_EQ(other->EncodeAdvancedObject.EncodeOption_MpegTSPMTStart, "9000");
    EXPECT_EQ(shown("VideoMpegTSPMTStart"), "9000");
}

TEST_F(AdvancedPages, TypingReplacesTheDashOfAnEmptiedVendor)
{
    options.EncodeOption_ProresVendor = "ap10";
    job->EncodeVideoStreamsObjects->codec = "PRORES";
    openPage(AdvancedPage::ProResAndDnxhd);
    type("VideoProresVendor", "");
    EXPECT_EQ(options.EncodeOption_ProresVendor, "-");
    // Key clicks add to what the field holds, so without the replacement the vendor would come out
    // with the dash in it.
    QTest::keyClicks(&control("VideoProresVendor"), "apl0");
    EXPECT_EQ(options.EncodeOption_ProresVendor, "apl0");
}

} // namespace
} // namespace tovicut
