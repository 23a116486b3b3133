/*
 * Tests which page the settings window shows, for which job, and where on the screen. The
 * fixture's two jobs start equal with `job` selected; a test opens a page, changes the job, the
 * selection or a control, and reads back the window or the job. Edits go both ways: a control
 * writes to the selected job and the batch announces it, while changes made elsewhere reach the
 * page through the batch.
 */
#include "settings_fixture.h"

#include "settingswindow/page_form.h"

#include <QScreen>

namespace tovicut {
namespace {

using SettingsWindow = SettingsFixture;

TEST_F(SettingsWindow, OpensOnlyWhatTheSelectedJobHasWhileItIsNotConverting)
{
    // Indices start at 0, so 2 is past the end of the job's two sounds.
    window.open({SettingsPage::Audio, 2});
    // Subtitles of both kinds share one numbering, and the job's first is not a hard one.
    window.open({SettingsPage::HardSubtitle, 0});
    job->EncodeFilterObjects = {{.filterType = "From a later version"}};
    window.open({SettingsPage::Filter, 0});
    job->IsConverting = true;
    window.open({SettingsPage::General});
    batch.select(nullptr);
    window.open({SettingsPage::General});

    EXPECT_FALSE(window.isVisible());
}

TEST_F(SettingsWindow, AnnouncesEditsAndShowsChangesMadeElsewhere)
{
    std::vector<JobPtr> announced;
    QObject::connect(&batch, &Batch::jobSettingsChanged, &window, [&](const JobPtr& j) { announced.push_back(j); });

    window.open({SettingsPage::Audio, 1});
    // Filling the controls on opening must not count as an edit.
    EXPECT_TRUE(announced.empty());
    pick("Convert_AudioCodec", "AC3");
    EXPECT_EQ(announced, std::vector{job});
    EXPECT_EQ(window.windowTitle(), "Audio 2 (AC3)");

    // `other` still has the settings that both jobs began with, so pasting them turns AC3 back
    // into AAC.
    batch.copySettingsFrom(other);
    batch.pasteSettingsOnto(job);
    EXPECT_EQ(shown("Convert_AudioCodec"), "AAC");
}

TEST_F(SettingsWindow, FollowsTheSelectionToTheSameKindOfRecordOrHides)
{
    other->EncodeSubtitleObjects = {{.Type = SubtitleKind::Hard, .CharsetEncoding = "utf-16"}};
    openPage(SettingsPage::HardSubtitle);
    batch.select(other);
    EXPECT_EQ(window.windowTitle(), "Subtitle 1 (Hard)");
    EXPECT_EQ(shown("Convert_SubtitleCharsetEncoding"), "UTF-16");

    batch.select(job);
    window.open({SettingsPage::SoftSubtitle, 0});
    batch.select(other);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SettingsWindow, HidesWhenItsRecordOrTheLastJobIsRemoved)
{
    window.open({SettingsPage::Audio, 1});
    // Taken away without an announcement, so the window still stands open on index 1 of a list
    // that now ends at 0. The click must then write nothing, and only the announcement hides the
    // window.
    job->EncodeAudioStreamsObjects.pop_back();
    const JobSettings unannounced = job->settings();
    click("Convert_AudioSaveSeperate");
    EXPECT_TRUE(job->settings() == unannounced);
    batch.announceSettings(job);
    EXPECT_FALSE(window.isVisible());

    window.open({SettingsPage::General});
    batch.remove(job);
    // The selection has passed to `other`, so the same open page now edits that job.
    click("Convert_AddRTP");
    EXPECT_TRUE(other->EncodeGeneralObject.EncodeOption_AddRTP);
    batch.removeAll();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SettingsWindow, ShowsOnePageAndTakesItsSizeOnTheScreen)
{
    const QRect screen = window.screen()->availableGeometry();
    openPage(SettingsPage::General);
    openPage(SettingsPage::SoftSubtitle);
    EXPECT_EQ(window.height(), 280);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(std::ranges::count_if(window.findChildren<PageForm*>(), &QWidget::isVisible), 1);

    // The page of 280 pixels fits into these 300, but the next one needs at least 560, so the
    // window has to move up as it grows.
    window.move(10, screen.bottom() - 300);
    window.open({SettingsPage::Metadata});
    const QWidget& lastField = control("Convert_MetadataServiceProvider");
    EXPECT_TRUE(waitUntil([&] { return window.height() >= 560 && !lastField.visibleRegion().isEmpty(); }));
    EXPECT_LE(window.geometry().bottom(), screen.bottom());

    window.close();
    preferences.settingsWindowPosition = QPoint(10, screen.bottom() - 100);
    window.open({SettingsPage::General});
    EXPECT_LE(window.geometry().bottom(), screen.bottom());
}

TEST_F(SettingsWindow, KeepsItsPlaceInThePreferences)
{
    preferences.settingsWindowPosition = QPoint(40, 50);
    window.open({SettingsPage::General});
    EXPECT_EQ(window.pos(), QPoint(40, 50));
    window.move(70, 20);
    EXPECT_TRUE(waitUntil([&] { return preferences.settingsWindowPosition == QPoint(70, 20); }));
}

TEST_F(SettingsWindow, TheTabKeyFollowsTheLayout)
{
    openPage(SettingsPage::General);
    QWidget* widget = &control("Convert_XPassEncodig");
    QStringList order;
    // The focus chain is a ring that also runs through hidden widgets and those the Tab key skips,
    // hence the filter below. The loop ends only if the field named here is in the chain.
    while (widget->objectName() != "VideoUserencodeOptions") {
        widget = widget->nextInFocusChain();
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0)
            order << widget->objectName();
    }
    EXPECT_THAT(order.join(' '), testing::AllOf(Holds("Convert_FileExtension Convert_WriteMoovAtom"),
                                                Holds("ShortestStream VideoFOURCC VideofourccSelector VideoFileSize")));
}

} // namespace
} // namespace tovicut
