/*
 * Operates the filter pages and compares what they show with the filter record in the job, without
 * converting anything. The jobs `job` and `other` take turns in the same window, which tells
 * whether a page keeps their values and locks apart. A test that needs a certain starting state
 * writes it into the record and then opens the page, since opening is what brings the record into
 * the controls.
 */
#include "settings_fixture.h"

#include "settingswindow/colour_well.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>

namespace tovicut {
namespace {

class FilterPages : public SettingsFixture {
protected:
    /// Opens the page, and returns the record that it edits.
    FilterObject& openFilter(FilterKind kind)
    {
        openPage(kind);
        // This is a reference into the job, not a copy, so a test can hold it and read the new
        // values after each edit of the page.
        return subjectOf(*job, kind);
    }

    // Qt also answers false for a widget whose parent is disabled, so a locked group counts as
    // well.
    bool isEnabled(const QString& name) { return control(name).isEnabled(); }
    QString shownSize() { return shown("Convert_FilterScaleWidth") + 'x' + shown("Convert_FilterScaleHeight"); }
};

TEST_F(FilterPages, EveryKindOfFilterHasItsPage)
{
    // The kinds come from the program's own list, so a kind added there is tried here without a
    // change to the test.
    for (const FilterType& type : filterTypes()) {
        openPage(type.kind);
        EXPECT_TRUE(window.isVisible()) << type.text;
    }
}

TEST_F(FilterPages, ATickedModeLocksTheOtherModesOfItsJobOnly)
{
    openPage(FilterKind::Cropping);
    click("Convert_FilterAutoCrop43");
    // Joined by "or", the check passes only if all three other modes are locked.
    EXPECT_FALSE(isEnabled("Convert_FilterAutoCrop169") || isEnabled("Convert_FilterAutoCrop")
                 || isEnabled("Convert_FilterCustomCropping"));
    // The ticked mode has to stay open, or the user could not clear it.
    EXPECT_TRUE(isEnabled("Convert_FilterAutoCrop43"));
    // Those that do nothing to a crop by a ratio say so.
    EXPECT_FALSE(isEnabled("Convert_FilterCropRescale") || isEnabled("Convert_FilterCropTop"));
    EXPECT_EQ(control("Convert_FilterCropTop").toolTip(), "Only custom cropping has its own edges.");

    batch.select(other);
    EXPECT_TRUE(isEnabled("Convert_FilterCustomCropping"));
}

TEST_F(FilterPages, TwoModesFromAPresetCanEachBeCleared)
{
    FilterObject& filter = subjectOf(*job, FilterKind::Padding);
    // Set in the record, because on the page the first tick would lock the second mode.
    filter.PadAutoto196 = filter.PadCustom = true;
    openPage(FilterKind::Padding);

    click("Convert_FilterAutoPad169");
    // Custom padding is still ticked, so the mode just cleared is now locked like any other
    // unticked one. Only clearing the last tick opens them all.
    EXPECT_FALSE(isEnabled("Convert_FilterAutoPad169") || isEnabled("Convert_FilterAutoPad43"));
    click("Convert_FilterCustomPadding");
    EXPECT_TRUE(isEnabled("Convert_FilterAutoPad169") && isEnabled("Convert_FilterAutoPad43"));
}

TEST_F(FilterPages, TheScalePresetsAndTheAspectBoxRewriteTheSizeOnlyWhenOperated)
{
    openPage(FilterKind::Scale);
    pick("Convert_FilterScalePreset", "Original");
    EXPECT_EQ(shownSize(), "1280x720");

    batch.select(other);
    pick("Convert_FilterScalePreset", "2048x858 (2kSCOPE)");
    EXPECT_EQ(shownSize(), "2048x858");
    click("Convert_FilterScaleKeepAspectRatio");
    // To ffmpeg's scale filter, -1 means a height computed from the width, so the 858 gives way to
    // it.
    EXPECT_EQ(shownSize(), "2048x-1");
    // A height that follows from the width is one that the field takes.
    EXPECT_FALSE(control("Convert_FilterScaleHeight").property("untaken").toBool());

    batch.select(job);
    // Showing a job again must not run the handlers that rewrite a size, or the other job's
    // choices would end up here.
    EXPECT_EQ(shownSize(), "1280x720");

    batch.select(other);
    click("Convert_FilterScaleKeepAspectRatio");
    // Unticking does not bring back 858: the height takes the width's value, 2048.
    EXPECT_EQ(shownSize(), "2048x2048");

    // "Original" reads the job's resolution, and without one both fields fall back to 0.
    other->VideoResolution.clear();
    pick("Convert_FilterScalePreset", "Original");
    EXPECT_EQ(shownSize(), "0x0");
}

TEST_F(FilterPages, OnlyAnotherTimecodeTypeReplacesATypedStart)
{
    const FilterObject& filter = openFilter(FilterKind::RenderTimecode);
    type("Convert_FilterRenderTimeCodeStart", "01:00:00:00");
    pick("Convert_FilterRenderTimecodeType", "25fps non drop frame");
    // This row is the type the record has already, so picking it again leaves the typed start
    // alone.
    EXPECT_EQ(filter.RenderTimeCodeStart, "01:00:00:00");

    pick("Convert_FilterRenderTimecodeType", "30fps drop frame");
    // Another type brings its own start, here with the semicolon before the frames that marks
    // drop-frame timecode.
    EXPECT_EQ(shown("Convert_FilterRenderTimeCodeStart"), "09:57:00;00");
}

TEST_F(FilterPages, ABinauralProfileMovesTheSlidersWhichOnlyTheUsersOwnProfileTakes)
{
    const FilterObject& filter = openFilter(FilterKind::Binaural);
    pick("Convert_Filterbs2bProfile", "Jan Meier circuit (fcut=650, feed=95)");
    EXPECT_EQ(shown("Convert_Filterbs2bFeed"), "95");
    EXPECT_FALSE(isEnabled("Convert_Filterbs2bFeed"));

    pick("Convert_Filterbs2bProfile", "User Defined");
    drag("Convert_Filterbs2bFeed", 80);
    // Switching to the user's own profile keeps the numbers of the last one and unlocks the
    // sliders: the cut stays at 650 while the feed goes from 95 to 80.
    EXPECT_EQ(filter.bs2bFcut, 650);
    EXPECT_EQ(filter.bs2bFeed, 80);
}

TEST_F(FilterPages, TheCentredSlidersEachStoreOnTheirOwnScale)
{
    // The lambda returns a copy of the record taken after the drag, so each check below reads the
    // state that its own slider left.
    const auto storedAt = [this](FilterKind kind, const QString& name, int position) {
        const FilterObject& filter = openFilter(kind);
        drag(name, position);
        return filter;
    };
    // Colour balance and volume store the position less 100, so 0 gives -100 and 150 gives 50.
    // Tempo and the unsharpen amount store the position itself.
    EXPECT_EQ(storedAt(FilterKind::ColorBalance, "Convert_FilterColorBalanceRH", 0).ColorBalanceRH, -100);
    EXPECT_EQ(storedAt(FilterKind::Volume, "Convert_FilterVolume", 150).Volume, 50);
    EXPECT_EQ(storedAt(FilterKind::AudioTempo, "Convert_FilterATempo", 150).Atempo, 150);
    EXPECT_EQ(storedAt(FilterKind::Unsharpen, "Convert_FilterUnsharpenLumaAmount", 25).UnsharpenLumaAmount, 25);
}

TEST_F(FilterPages, AFadeLengthCanBeTypedKeyByKeyOrPicked)
{
    const FilterObject& filter = openFilter(FilterKind::VideoFade);
    type("Convert_FilterFadeIn", "0.05");
    // Emitted by hand on the combo box's inner line edit, to stand for the user finishing the
    // entry.
    emit control<QComboBox>("Convert_FilterFadeIn").lineEdit()->editingFinished();
    pick("Convert_FilterFadeOut", "1.5");
    EXPECT_EQ(filter.FadeIn, 0.05);
    EXPECT_EQ(filter.FadeOut, 1.5);
    // On its way to 0.05 the text passes through "0." and "0.0"; rewriting it from the number at
    // each key would lose what was typed.
    EXPECT_EQ(shown("Convert_FilterFadeIn"), "0.05");

    // A length that the field does not take stays in red, and the fade keeps its length.
    type("Convert_FilterFadeIn", "1,5");
    emit control<QComboBox>("Convert_FilterFadeIn").lineEdit()->editingFinished();
    EXPECT_EQ(filter.FadeIn, 0.05);
    EXPECT_EQ(shown("Convert_FilterFadeIn"), "1,5");
    EXPECT_TRUE(control<QComboBox>("Convert_FilterFadeIn").lineEdit()->property("untaken").toBool());
    EXPECT_EQ(job->EncodeUntakenValues.size(), 1U);
}

TEST_F(FilterPages, AMarginThatItsFieldDoesNotTakeStaysInRedAndRefusesTheJobUntilItIsTypedAgain)
{
    FilterObject& filter = openFilter(FilterKind::Cropping);
    filter.CropCustom = true;
    filter.CropTop = 4;
    // Opened again so that the page shows the mode and the margin that were just written straight
    // into the record.
    openPage(FilterKind::Cropping);
    for (const char* typed : {"-8", "2k", "1,5"}) {
        SCOPED_TRACE(typed);
        type("Convert_FilterCropTop", typed);
        leave("Convert_FilterCropTop");
        EXPECT_EQ(filter.CropTop, 4);
        EXPECT_EQ(shown("Convert_FilterCropTop"), typed);
        EXPECT_TRUE(control("Convert_FilterCropTop").property("untaken").toBool());
        // The job holds the text as it holds a preset's, and is refused for it.
        ASSERT_EQ(job->EncodeUntakenValues.size(), 1U);
        EXPECT_EQ(job->EncodeUntakenValues.front().text, typed);
        // Another edit of the page shows the record again, and the text stays with it.
        type("Convert_FilterCropLeft", "6");
        leave("Convert_FilterCropLeft");
        EXPECT_EQ(shown("Convert_FilterCropTop"), typed);
    }
    type("Convert_FilterCropTop", "8");
    leave("Convert_FilterCropTop");
    EXPECT_EQ(filter.CropTop, 8);
    EXPECT_FALSE(control("Convert_FilterCropTop").property("untaken").toBool());
    EXPECT_TRUE(job->EncodeUntakenValues.empty());
    // Going to the other job and back fills the field from the record, which proves that no
    // refused text is left to cover the 8.
    batch.select(other);
    batch.select(job);
    EXPECT_EQ(shown("Convert_FilterCropTop"), "8");
}

TEST_F(FilterPages, AMissingFontShowsItsStandInAndStaysInTheJob)
{
    FilterObject& filter = subjectOf(*job, FilterKind::DrawText);
    filter.DrawTextFont = "No Such Font";
    openPage(FilterKind::DrawText);

    // QFontInfo names the font that Qt really uses in place of the missing one. The start is
    // compared because that name may be longer than the one shown.
    EXPECT_TRUE(QFontInfo(QFont("No Such Font")).family().startsWith(shown("Convert_FilterDrawTextFont")));
    EXPECT_EQ(filter.DrawTextFont, "No Such Font");
}

TEST_F(FilterPages, CancellingTheColourPickerKeepsTheColour)
{
    const FilterObject& filter = openFilter(FilterKind::DrawText);
    // Red is confirmed first and blue is then cancelled, so a colour leaking out of the cancelled
    // dialog would show as blue in the record or in the well.
    for (const bool confirms : {true, false}) {
        click("Convert_FilterDrawTextColor");
        auto& picker = control<QColorDialog>({});
        picker.setCurrentColor(confirms ? Qt::red : Qt::blue);
        confirms ? picker.accept() : picker.reject();
    }
    EXPECT_EQ(filter.DrawTextColor.name(), "#ff0000");
    EXPECT_EQ(control<ColourWell>("Convert_FilterDrawTextColor").colour().name(), "#ff0000");
}

} // namespace
} // namespace tovicut
