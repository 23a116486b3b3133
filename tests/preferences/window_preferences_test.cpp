/*
 * Drives the preferences window through the application: pages are opened from the menu, controls
 * are worked with simulated clicks and keys, and the outcome is read from the shared preferences
 * object. Where a value has to last, afterRestart() closes the main window and loads the file into
 * fresh objects. Resizing, dialogs and version queries take time, so the tests wait for them
 * before they compare.
 */
#include "preferences/window_preferences.h"

#include "platform/special_folders.h"
#include "preferences/preferences_file.h"
#include "presets/preset_file.h"
#include "support/app_test.h"
#include "support/programs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVariantAnimation>

namespace tovicut {
namespace {

class PreferencesWindow : public AppTest {
protected:
    WindowPreferences* openPage(const QString& item)
    {
        chooseMenuItem("Preferences");
        chooseMenuItem(item);
        return waitFor<WindowPreferences>();
    }

    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // tree. It lands 10 pixels from the cell's left edge, at mid-height.
    static void clickCell(QTreeWidget* rows, int row, int column)
    {
        const QRect cell = rows->visualRect(rows->model()->index(row, column));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, {cell.left() + 10, cell.center().y()});
    }

    Preferences afterRestart()
    {
        window.close();
        Preferences stored;
        NewJobDefaults defaults;
        LoadPreferences(stored, defaults);
        return stored;
    }
};

TEST_F(PreferencesWindow, EveryControlHasAValueOfItsOwnThatSurvivesARestart)
{
    const WindowPreferences* edited = openPage("ToolItemGeneral");
    // findChildren() searches the whole window, so controls on hidden pages are changed too. The
    // last menu entries stand for 7 threads and for Sleep, as checked below.
    for (QCheckBox* box : edited->findChildren<QCheckBox*>())
        box->toggle();
    for (QComboBox* menu : edited->findChildren<QComboBox*>())
        menu->setCurrentIndex(menu->count() - 1);
    EXPECT_EQ(preferences.PrefMaxBatchThreads, 7);
    EXPECT_EQ(preferences.PrefAfterFinished, AfterFinished::Sleep);

    Preferences stored = afterRestart();
    EXPECT_EQ(stored.OutputFolder, preferences.OutputFolder);
    // A second window built from the loaded values is compared by object name, so each control
    // needs a name of its own.
    const WindowPreferences next(stored, desktop);
    for (const QCheckBox* box : edited->findChildren<QCheckBox*>())
        EXPECT_EQ(next.findChild<QCheckBox*>(box->objectName())->isChecked(), box->isChecked()) << box->objectName();
    for (const QComboBox* menu : edited->findChildren<QComboBox*>())
        EXPECT_EQ(next.findChild<QComboBox*>(menu->objectName())->currentText(), menu->currentText());
}

TEST_F(PreferencesWindow, EachPageHasItsOwnHeightAndClosingOnlyHides)
{
    WindowPreferences* opened = openPage("ToolItemGeneral");
    const auto heightOf = [&](const char* item) {
        chooseMenuItem(item);
        const auto* resizing = opened->findChild<QVariantAnimation*>();
        // The height keeps changing while the animation runs, so it is read only once that has
        // stopped.
        EXPECT_TRUE(waitUntil([&] { return resizing->state() == QAbstractAnimation::Stopped; }));
        return opened->height();
    };
    const int general = heightOf("ToolItemGeneral");
    // Comparing differences drops any height the pages share: General is 265 taller than
    // CheckUpdate, and Convert 15 taller than General.
    EXPECT_EQ(general - heightOf("ToolItemCheckUpdate"), 370 - 105);
    EXPECT_EQ(heightOf("ToolItemConvert") - general, 385 - 370);

    const QSize size = opened->size();
    opened->close();
    EXPECT_TRUE(shown<WindowPreferences>().isEmpty());
    chooseMenuItem("Preferences");
    // The same pointer comes back, so closing did not destroy the window. It reopens on Convert,
    // the page shown last, which holds PrefKeepDate.
    EXPECT_EQ(waitFor<WindowPreferences>(), opened);
    EXPECT_EQ(opened->size(), size);
    EXPECT_TRUE(opened->findChild<QWidget*>("PrefKeepDate")->isVisible());
}

TEST_F(PreferencesWindow, OnlyTheButtonChangesTheOutputFolder)
{
    const WindowPreferences* page = openPage("ToolItemConvert");
    auto* field = page->findChild<QLineEdit*>("PrefOutputFolder");
    const QString before = preferences.OutputFolder;
    // Neither typing nor Return may reach the preference.
    QTest::keyClicks(field, "typed");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(preferences.OutputFolder, before);

    // The x is only there for path() to cut off, which leaves a folder with a blank in its name.
    const QString folder = QFileInfo(scratchPath("my films/x")).path();
    ASSERT_TRUE(clickButton(page, "Destination Folder"));
    auto* dialog = waitFor<QFileDialog>();
    dialog->setDirectory(folder);
    ASSERT_TRUE(clickButton(dialog, "Select"));
    EXPECT_TRUE(waitUntil([&] { return preferences.OutputFolder == folder; }));
    EXPECT_EQ(field->text(), folder);
}

TEST_F(PreferencesWindow, AClickAnywhereOnARowChoosesThatFFmpegForGood)
{
    const QString second = makeScript("my tools/ffmpeg", "true");
    preferences.FFmpegVersionList = {{"first", testFFmpeg(), true}, {"second", second}, {"third", testFFmpeg()}};
    auto* rows = openPage("ToolItemFFmpegManager")->findChild<QTreeWidget*>("FFmpegVersionList");

    // The third entry shares its path with the first, so Delete has to go by row: removing by path
    // would leave one entry instead of two.
    clickCell(rows, 2, 0);
    QTest::keyClick(rows, Qt::Key_Delete);
    EXPECT_EQ(preferences.FFmpegVersionList.size(), 2U);
    EXPECT_EQ(preferences.SelectedFFmpegBinary, testFFmpeg());

    clickCell(rows, 1, 1);
    // The row is already chosen by the click before, and this one on its first column must not
    // uncheck it again.
    clickCell(rows, 1, 0);
    EXPECT_EQ(rows->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(rows->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(preferences.SelectedFFmpegBinary, second);
    EXPECT_EQ(afterRestart().SelectedFFmpegBinary, second);
}

TEST_F(PreferencesWindow, ExecutablesOfOneNameAreToldApartByTheirVersions)
{
    const QString other = makeScript("other/ffmpeg", "echo 'ffmpeg version 7.1.5-0+deb13u1 Copyright (c) 2000-2025'");
    const QString gone = scratchPath("unplugged/ffmpeg");
    preferences.FFmpegVersionList = {{"ffmpeg", testFFmpeg(), true}, {"ffmpeg", other}, {"ffmpeg", gone}};
    // Fields count from 0, so field 2 is the third word, which is 7.1.5-0+deb13u1 in the line
    // echoed above.
    const QString version = QString(runAndWait(testFFmpeg(), {"-version"}).data).section(' ', 2, 2);
    auto* rows = openPage("ToolItemFFmpegManager")->findChild<QTreeWidget*>("FFmpegVersionList");

    const auto names = [rows] {
        QStringList texts;
        for (int row = 0; row < rows->topLevelItemCount(); ++row)
            texts << rows->topLevelItem(row)->text(0);
        return texts;
    };
    // The versions appear some time after the page opens, so the names are polled. The missing
    // executable cannot be asked and keeps its bare name.
    EXPECT_TRUE(waitUntil([&] {
        return names() == QStringList{"ffmpeg " + version, "ffmpeg 7.1.5-0+deb13u1", "ffmpeg"};
    })) << names().join(" | ").toStdString();
}

TEST_F(PreferencesWindow, ASinglePresetIsListedAndRemovedWithItsFile)
{
    ASSERT_FALSE(SavePresetFile("My own", {}));
    const WindowPreferences* page = openPage("ToolItemPresetManager");
    auto* rows = page->findChild<QTreeWidget*>("UserPresetList");
    // No row has been clicked yet, so this must remove nothing, even with a single preset in the
    // list.
    ASSERT_TRUE(clickButton(page, "Remove Preset"));
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), "My own.prf");

    clickCell(rows, 0, 0);
    ASSERT_TRUE(clickButton(page, "Remove Preset"));
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    // An empty folder shows that the preset's file went with its row.
    EXPECT_TRUE(namesIn(applicationFolder()).isEmpty());

    ASSERT_TRUE(clickButton(page, "Open Preset Folder"));
    EXPECT_EQ(desktop.opened, QList{QUrl::fromLocalFile(applicationFolder())});
}

} // namespace
} // namespace tovicut
