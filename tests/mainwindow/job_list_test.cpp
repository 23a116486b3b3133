/*
 * Works the job list of a whole main window with synthetic mouse, key and menu input, then reads
 * the outcome from the batch, the list's selection, the status line and the toolbar. The tests
 * share one set of objects from the fixture's base: adding clips fills the batch, the list shows
 * its jobs as rows, and a row's index is also the job's index in the batch. Later tests construct
 * a second toolbar or window to stand for the next start, and compare the picture and tool tip of
 * a row with the plan made for its job.
 */
#include "mainwindow/joblist/job_list.h"

#include "mainwindow/joblist/job_summary.h"
#include "model/stored_text.h"
#include "presets/untaken_values.h"
#include "support/conversion.h"

#include "mainwindow/front_screen.h"
#include "mainwindow/panel_page.h"
#include "support/app_test.h"

#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace tovicut {
namespace {

class JobListTest : public AppTest {
protected:
    /// The numbers of the clips, in the order of their rows.
    QString order() const
    {
        QString numbers;
        for (const JobPtr& job : batch.BatchList())
            numbers += QFileInfo(job->sourcePath).baseName().back();
        return numbers;
    }

    // Presses on the row, moves once by `distance` pixels, downwards if positive, and releases
    // there.
    void dragRow(int row, int distance)
    {
        const QPoint start = pointOf(row);
        const QPoint end = start + QPoint(0, distance);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
        // The move is built by hand so that it reports the left button as held, which is how Qt
        // describes a move during a drag. It is sent directly, so the list has handled it before
        // the release follows.
        QMouseEvent move(QEvent::MouseMove, end, list.viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(list.viewport(), &move);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, end);
    }
};

TEST_F(JobListTest, TheFrontScreenShowsWhileThereIsNoJob)
{
    EXPECT_TRUE(window.frontScreen().isVisible());
    EXPECT_EQ(status(), "No Files");

    addClips(1);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(status(), "1 Files     0 Queued     Default Batch Settings 1");

    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_TRUE(window.frontScreen().isVisible());
    EXPECT_EQ(status(), "No Files");
}

TEST_F(JobListTest, ClicksAndKeysSelectTheJob)
{
    addClips(3);
    // Of several clips added together, the last one ends up selected.
    EXPECT_EQ(list.selectedJobs(), std::vector{batch.jobAt(2)});

    JobPtr asked;
    QObject::connect(&list, &JobList::presetBoxClicked, [&](const JobPtr& job) { asked = job; });
    clickRow(0, RowPart::PresetBox);
    EXPECT_EQ(batch.SelectedJobIndex(), 0);
    EXPECT_EQ(asked, batch.jobAt(0));
    // If the click has opened a menu, it must not stay up over the list during the key press and
    // the click that follow.
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();

    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(batch.SelectedJobIndex(), 1);

    // Three rows end at 3 * jobRowHeight, so this point lies 40 pixels below them on empty ground.
    // A click there clears the selection, which brings the count in the status line to 0 and hides
    // the button that needs a job.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, {300, 3 * jobRowHeight + 40});
    EXPECT_TRUE(status().endsWith("Default Batch Settings 0"));
    EXPECT_FALSE(window.settingsColumn().button(JobButton::Reveal)->isVisible());
}

TEST_F(JobListTest, RemovingTheSelectedRowsSelectsTheLastJob)
{
    addClips(4);
    clickRow(0);
    clickRow(2, RowPart::Body, Qt::ControlModifier);

    ASSERT_TRUE(chooseFromContextMenu(list.viewport(), "Remove"));

    // Rows 0 and 2 held clips 1 and 3, so clips 2 and 4 remain, and the last of them has index 1.
    EXPECT_EQ(order(), "24");
    EXPECT_EQ(list.selectedJobs(), std::vector{batch.jobAt(1)});
    EXPECT_EQ(batch.SelectedJobIndex(), 1);
}

TEST_F(JobListTest, ARowIsDraggedToAnotherPlaceUnlessAJobConverts)
{
    addClips(3);
    // One row and 20 pixels down carries clip 1 past clip 2 but not past clip 3. The selection
    // goes with the dragged job to index 1.
    dragRow(0, jobRowHeight + 20);
    EXPECT_EQ(order(), "213");
    EXPECT_EQ(batch.SelectedJobIndex(), 1);
    EXPECT_EQ(list.selectedJobs(), std::vector{batch.jobAt(1)});

    // Clip 3 goes from the bottom to the top, which turns 213 into 321.
    dragRow(2, -2 * jobRowHeight - 20);
    EXPECT_EQ(order(), "321");

    // The converting job is the middle one, not the one dragged next: a single conversion locks
    // the order of the whole list.
    batch.jobAt(1)->IsConverting = true;
    dragRow(0, 2 * jobRowHeight);
    EXPECT_EQ(order(), "321");
}

TEST_F(JobListTest, ThereIsRoomForOneMoreRowBelowTheLast)
{
    addClips(6);
    // Item views put off their layout, so it is forced here to bring the scroll bar's range up to
    // date.
    list.doItemsLayout();
    // Six rows and the spare one make seven row heights of content, and the range is what of them
    // doesn't fit the list's height.
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 7 * jobRowHeight - list.height());
    // The viewport keeps the list's full width, so the scroll bar takes no room from the rows.
    EXPECT_EQ(list.viewport()->width(), list.width());
}

TEST_F(JobListTest, AWindowThatWorksOnTheSelectedJobHoldsTheList)
{
    addClips(2);
    QWidget preview;
    list.holdWhileVisible(&preview);
    preview.show();

    // While the preview is visible, neither the click nor the key has any effect: clip 2 stays
    // selected and both clips stay in the batch.
    clickRow(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(order(), "12");
    EXPECT_EQ(batch.SelectedJobIndex(), 1);

    preview.hide();
    clickRow(0);
    EXPECT_EQ(batch.SelectedJobIndex(), 0);
}

TEST_F(JobListTest, CopiedSettingsFollowTheirJob)
{
    addClips(4);
    batch.jobAt(2)->EncodePresetName = "Mine";
    // Clip 3 is the source of the copy. The refused copy from two rows below must leave it in
    // place.
    clickRow(2);
    chooseMenuItem("SettingCopyItem");

    clickRow(0, RowPart::Body, Qt::ControlModifier);
    chooseMenuItem("SettingCopyItem");
    ASSERT_TRUE(answer("You cannot copy settings from multiple files"));

    // Deleting clip 1 moves the source from index 2 to index 1. The paste into clip 2 must still
    // bring "Mine"; a copy remembered by its row would now take the settings of clip 4.
    clickRow(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    clickRow(0);
    ASSERT_TRUE(chooseFromContextMenu(list.viewport(), "Paste Settings"));
    EXPECT_EQ(batch.jobAt(0)->EncodePresetName, "Mine");
    EXPECT_NE(batch.jobAt(2)->EncodePresetName, "Mine");

    chooseMenuItem("SettingPasteAllItem");
    EXPECT_EQ(batch.jobAt(2)->EncodePresetName, "Mine");

    batch.jobAt(0)->EncodePresetName = "Another";
    // This removes the source itself. Pasting then changes nothing, so "Another" stays.
    batch.remove(batch.jobAt(1));
    chooseMenuItem("SettingPasteItem");
    EXPECT_EQ(batch.jobAt(0)->EncodePresetName, "Another");
}

TEST_F(JobListTest, APanelTakesTheListsPlaceUntilTheBatchIsEmptied)
{
    // Counts the enabled items from 0 up to and including FFmpegInfo. An item placed after that
    // one in the enumeration would not be counted.
    const auto enabledItems = [&] {
        int enabled = 0;
        for (int item = 0; item <= static_cast<int>(ToolbarItem::FFmpegInfo); ++item)
            enabled += window.toolbar().button(static_cast<ToolbarItem>(item))->isEnabled() ? 1 : 0;
        return enabled;
    };
    addClips(1);
    auto* page = new PanelPage("MERGE", new QWidget);
    window.enterPanel(page, BatchItems::Disabled);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(enabledItems(), 2);
    for (const QLabel* caption : window.toolbar().findChildren<QLabel*>())
        EXPECT_FALSE(caption->isEnabled());

    // Emptying the batch also ends the panel, so the next clip brings back the list and the
    // toolbar's usual items.
    batch.removeAll();
    addClips(1);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(enabledItems(), 10);
}

TEST_F(JobListTest, EveryPictureOnlyButtonSaysWhatItIs)
{
    addClips(1);
    int pictureOnly = 0;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const auto* toolButton = qobject_cast<const QToolButton*>(button);
        // Skips hidden buttons, tool buttons whose style isn't icon only, and other buttons that
        // have a text. What remains shows nothing but a picture, so its tool tip and accessible
        // name have to say what it does.
        if (!button->isVisible() || (toolButton && toolButton->toolButtonStyle() != Qt::ToolButtonIconOnly)
            || (!toolButton && !button->text().isEmpty()))
            continue;
        ++pictureOnly;
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    }
    // Without a lower bound the test would also pass if the loop had skipped every button.
    EXPECT_GE(pictureOnly, 10);

    // The convert item's two halves share the one caption of the item.
    const auto captions = window.toolbar().findChildren<QLabel*>();
    EXPECT_EQ(std::ranges::count(captions, QString("Converting"), &QLabel::text), 1);
}

TEST_F(JobListTest, HiddenToolbarItemsStayHiddenAtTheNextStart)
{
    ASSERT_TRUE(chooseFromContextMenu(&window.toolbar(), "Converting"));
    EXPECT_TRUE(waitUntil([&] { return !window.toolbar().button(ToolbarItem::Pause)->isVisible(); }));

    // The new toolbar is handed nothing, so it can know of the hidden item only from what was
    // stored outside the first one. Convert and Pause are two buttons of the one item and vanish
    // together.
    const MainToolbar next;
    EXPECT_FALSE(next.action(ToolbarItem::Convert)->isVisible());
    EXPECT_FALSE(next.action(ToolbarItem::Pause)->isVisible());
    EXPECT_TRUE(next.action(ToolbarItem::Add)->isVisible());
}

TEST_F(JobListTest, TheToolbarHidesItsTitlesWhereThePreferenceSaidSoAtTheStart)
{
    // The window's toolbar lays out its items as it is first shown.
    const auto showsTitles = [](const MainWindow& shown) {
        const auto captions = shown.toolbar().findChildren<QLabel*>();
        const auto caption = std::ranges::find(captions, QString("Converting"), &QLabel::text);
        // isVisible() is false for each child of a window that isn't on screen, and this test
        // doesn't show the second window. So isHidden() is asked about the caption itself.
        return shown.toolbar().toolButtonStyle() == Qt::ToolButtonTextUnderIcon && caption != captions.end()
               && !(*caption)->isHidden();
    };
    ASSERT_TRUE(preferences.PrefYosmiteTopMenu);
    EXPECT_FALSE(showsTitles(window));
    // With the titles hidden, the accessible name still has to carry the item's name.
    EXPECT_EQ(window.toolbar().button(ToolbarItem::Merge)->accessibleName(), "Merge");

    // A copy is changed, so the preferences of the window already open stay as they were.
    Preferences titled = preferences;
    titled.PrefYosmiteTopMenu = false;
    const MainWindow next(batch, titled);
    EXPECT_TRUE(showsTitles(next));
}

TEST_F(JobListTest, TheSummaryKeepsItsLinesTerseAndTellsWhyInItsToolTip)
{
    const JobPtr job =
        makeJob(makeClip("surround.mkv", {.seconds = 0.2, .sounds = {"anullsrc=r=48000:cl=7.1"}}), "AC3 [.ac3]");
    // Keeping the original channels asks for the 8 of the 7.1 source, while AC3 takes 6, so the
    // plan has to reduce them.
    job->EncodeAudioStreamsObjects.at(0).channels = Stored::Original;
    adoptPlan(*job, planOf(*job));

    const JobSummary summary(*job, &window);
    const auto* text = summary.findChild<QLabel*>("summary");
    // The line break right after the layout proves that the line gives only the result. The reason
    // belongs to the tool tip.
    EXPECT_THAT(text->text(), Holds("Audio : AC3  192kbs  48000 HZ  5.1(side)\n"));
    EXPECT_THAT(text->toolTip(), Holds("Audio : 7.1 becomes 5.1(side): AC3 takes at most 6 channels."));
}

TEST_F(JobListTest, ARowSaysWhyStartWillRefuseItsJobOnceAFieldIsRed)
{
    addClips(1);
    const JobPtr job = batch.jobAt(0);
    const auto rowPicture = [&] {
        list.viewport()->repaint();
        return list.viewport()->grab(list.visualRect(list.model()->index(0, 0))).toImage();
    };
    const auto holdsRefusalColour = [](const QImage& row) {
        for (int y = 74; y < 90; ++y) {
            for (int x = 240; x < 400; ++x) {
                // Red has to exceed twice the green by more than 40: (200, 60, 60) passes, as 200
                // > 160. No grey can pass, from black to white, so ordinary grey text doesn't
                // count.
                if (row.pixelColor(x, y).red() > 2 * row.pixelColor(x, y).green() + 40)
                    return true;
            }
        }
        return false;
    };
    const auto toolTip = [&] {
        // Sending the help event directly spares the wait for the hover delay.
        QHelpEvent help(QEvent::ToolTip, pointOf(0), list.viewport()->mapToGlobal(pointOf(0)));
        QApplication::sendEvent(list.viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_FALSE(holdsRefusalColour(rowPicture()));

    // A number field holds what it showed in red beside its number, as a preset's; a text field holds the text.
    const std::function<void(batchObject&)> reds[] = {
        [](batchObject& red) { holdUntakenText(red, "KeyintMin", "abc"); },
        [](batchObject& red) {
            red.EncodeAdvancedObject.EncodeOption_GOPAutoSet = false;
            red.EncodeAdvancedObject.EncodeOption_GOPSize = "1_000";
        },
    };
    ASSERT_TRUE(waitUntil([&] { return app.workspace().ffmpeg.capabilities().majorVersion > 0; }));
    for (const auto& red : reds) {
        const JobSettings before = job->settings();
        red(*job);
        // The fields were written directly, so the change has to be announced before the row is
        // looked at again.
        batch.announceSettings(job);
        const RunPlan plan = planOf(*job);
        // Stops the test here if there is no refusal, as the lines below dereference it.
        ASSERT_TRUE(plan.refusal);
        EXPECT_TRUE(holdsRefusalColour(rowPicture()));
        // The tool tip is rich text, so the plan's plain sentences are found in it only in their
        // escaped form.
        EXPECT_THAT(toolTip(), testing::AllOf(Holds(plan.refusal->text.toHtmlEscaped()),
                                              Holds(plan.refusal->explanation.toHtmlEscaped())));

        // Assigns just the JobSettings part of the job and leaves the rest of the object alone, so
        // the next case starts from the same settings.
        static_cast<JobSettings&>(*job) = before;
        batch.announceSettings(job);
        EXPECT_FALSE(holdsRefusalColour(rowPicture()));
    }
}

} // namespace
} // namespace tovicut
