/*
 * Drives whole conversions through the main window and checks the files written, the messages
 * shown and the state of each job. The work goes on while a test runs, so a test waits for a state
 * with waitUntil before it takes the next step. Tests that must catch a job halfway call
 * holdConversions() before the start and releaseConversions() before they wait for the end.
 * Outputs are read back with ffprobe, so that a name alone never counts as proof of the content.
 */
#include "mainwindow/joblist/job_summary.h"
#include "support/app_test.h"
#include "support/inspection.h"
#include "tools/command_line_editor.h"
#include "tools/error_log_window.h"
#include "tools/terminal_window.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tovicut {
namespace {

using ConvertingTest = AppTest;

// The window must hold a plain text field, because the result of the search is used unchecked.
QString textIn(const QWidget* window)
{
    return window->findChild<QPlainTextEdit*>()->toPlainText();
}

TEST_F(ConvertingTest, TwoSourcesWithOneStemKeepBothOutputs)
{
    // Both sources would become clip.mp4. The different sizes tell which one got the plain name
    // and which one the suffix: 64x48 belongs to clip.mov, 96x64 to clip.avi.
    addFiles({makeClip("clip.mov", {.size = "64x48"}), makeClip("clip.avi", {.size = "96x64"})});
    click(ToolbarItem::Convert);

    ASSERT_TRUE(waitForAllConverted());
    EXPECT_EQ(ffprobe(output("clip.mp4")).size(), "64x48");
    EXPECT_EQ(ffprobe(output("clip_0.mp4")).size(), "96x64");
    EXPECT_EQ(desktop.notifications.size(), 2);
}

TEST_F(ConvertingTest, ARunningJobHoldsTheWindowAndItsRow)
{
    addClips(3);
    holdConversions();
    clickRow(0, RowPart::StateButton);
    clickRow(1, RowPart::StateButton);
    ASSERT_TRUE(waitUntil([&] { return status().startsWith("3 Files     1 Queued     1 Encoding"); }));

    EXPECT_FALSE(window.close());
    ASSERT_TRUE(answer("Encoding is in progress."));
    click(ToolbarItem::RemoveAll);
    ASSERT_TRUE(answer("Encoding is in progress."));
    clickRow(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(batch.size(), 3);
    EXPECT_FALSE(window.settingsColumn().button(JobButton::SaveAs)->isEnabled());

    // The click is repeated in every round, so one that comes too early to open the summary does
    // no harm.
    ASSERT_TRUE(waitUntil([&] {
        clickRow(0, RowPart::SummaryButton);
        return !shown<JobSummary>().isEmpty();
    }));
    EXPECT_THAT(window.findChild<QLabel*>("summary")->text(), Holds("Container/Format : MP4"));

    releaseConversions();
    ASSERT_TRUE(waitUntil([&] { return batch.jobAt(1)->IsConverted; }));
    // The test never closes the summary itself: it has to be gone by the time both jobs are done.
    // The window, which refused to close above, now agrees.
    EXPECT_TRUE(shown<JobSummary>().isEmpty());
    EXPECT_TRUE(window.close());
}

TEST_F(ConvertingTest, AnAddedFileConvertsOnceItIsReadAndTheBatchEndsWithTheLastFile)
{
    preferences.PrefStartEncodingAfterAddingFiles = true;
    preferences.PrefAfterFinished = AfterFinished::Quit;
    int quits = 0;
    QObject::connect(&app.workspace().scheduler, &Scheduler::quitRequested, [&] { ++quits; });
    // Reading the second file takes until the first one is done.
    const QString script = "case \"$*\" in *late.mov*) while [ ! -e \"$HOME/released\" ]; do sleep 0.02; done;; esac\n"
                           "exec '%1' \"$@\"";
    // The pattern is matched against all arguments together, so just the calls that name late.mov
    // wait for the file "released". Other calls go straight to the real ffmpeg, and "$@" passes
    // their arguments on unchanged, blanks included.
    registerFFmpeg(preferences, makeScript("slow/ffmpeg", script.arg(testFFmpeg()).toUtf8()));

    drop({makeClip("early.mov"), makeClip("late.mov")});
    ASSERT_TRUE(waitUntil([&] { return batch.size() == 1 && batch.jobAt(0)->IsConverted; }));
    // At this moment every job in the batch is done, but late.mov is still being read and has no
    // row. Quitting now would drop it.
    EXPECT_EQ(quits, 0);

    releaseConversions();
    ASSERT_TRUE(waitUntil([&] { return batch.size() == 2 && batch.jobAt(1)->IsConverted; }));
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_EQ(namesIn(preferences.OutputFolder), QStringList({"early.mp4", "late.mp4"}));
}

TEST_F(ConvertingTest, RemovingRowsDisturbsNoOtherJob)
{
    // With the value 1, two of the three started jobs encode at once and the third waits, as the
    // status below shows.
    preferences.PrefMaxBatchThreads = 1;
    addFiles({makeClip("a.mov", {.size = "32x32"}), makeClip("idle.mov"), makeClip("b.mov", {.size = "48x48"}),
              makeClip("c.mov", {.size = "80x80"})});
    holdConversions();
    for (const int row : {0, 2, 3})
        clickRow(row, RowPart::StateButton);
    ASSERT_TRUE(waitUntil([&] { return status().startsWith("4 Files     1 Queued     2 Encoding"); }));

    // Row 1 is idle.mov, the one job that was not started. Its removal moves b.mov from row 2 to
    // row 1 and c.mov from row 3 to row 2 while their work is pending, so anything that remembered
    // a row number would now reach the wrong job.
    clickRow(1);
    QTest::keyClick(&list, Qt::Key_Delete);
    releaseConversions();

    // This one goes while its progress box is still sliding out.
    const JobPtr first = batch.jobAt(0);
    ASSERT_TRUE(waitUntil([&] { return first->IsConverted; }));
    ASSERT_TRUE(batch.remove(first));

    ASSERT_TRUE(waitForAllConverted());
    // The output of a.mov stays although its row was removed, and idle.mov never ran. The sizes
    // below prove that b and c were not mixed up.
    EXPECT_EQ(namesIn(preferences.OutputFolder), QStringList({"a.mp4", "b.mp4", "c.mp4"}));
    EXPECT_EQ(ffprobe(output("b.mp4")).size(), "48x48");
    EXPECT_EQ(ffprobe(output("c.mp4")).size(), "80x80");
}

TEST_F(ConvertingTest, ADoubleClickOnStopLeavesAPausedJobAbleToStartAgain)
{
    addClips(1);
    holdConversions();
    const JobPtr job = batch.jobAt(0);
    click(ToolbarItem::Convert);
    ASSERT_TRUE(waitUntil([&] { return job->status == JobStatus::Encoding; }));
    click(ToolbarItem::Pause);
    EXPECT_EQ(window.toolbar().button(ToolbarItem::Pause)->accessibleName(), "Resume");

    clickRow(0, RowPart::StateButton);
    // The click before this one already stops the job. The double click lands on the same button
    // right after it and must not count as a new start.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, pointOf(0, RowPart::StateButton));
    ASSERT_TRUE(waitUntil([&] { return job->status == JobStatus::Idle; }));
    // Stopping the paused job also ends the pause, so the start below is not held back by it.
    EXPECT_EQ(window.toolbar().button(ToolbarItem::Pause)->accessibleName(), "Pause");

    releaseConversions();
    clickRow(0, RowPart::StateButton);
    EXPECT_TRUE(waitForAllConverted());
}

TEST_F(ConvertingTest, AStopButtonThatTheRowStillShowsNeverStartsTheJobAgain)
{
    addClips(1);
    holdConversions();
    const JobPtr job = batch.jobAt(0);
    int clicks = 0;
    QObject::connect(&list, &JobList::stateButtonClicked, [&] { ++clicks; });
    clickRow(0, RowPart::StateButton);
    ASSERT_TRUE(waitUntil([&] { return job->status == JobStatus::Encoding; }));
    // repaint() paints at once, where update() would only ask for it. The stop button is therefore
    // really on the screen before painting is switched off.
    list.viewport()->repaint();

    // A busy machine paints the row again only after the job has ended: the stop button is still there.
    list.viewport()->setUpdatesEnabled(false);
    clickRow(0, RowPart::StateButton);
    ASSERT_TRUE(waitUntil([&] { return job->status == JobStatus::Idle; }));
    clickRow(0, RowPart::StateButton);
    // The first two clicks, start and stop, are reported. The third met a stop button painted for
    // a job that had already ended, so it is dropped.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(job->IsConverting);
    EXPECT_EQ(job->status, JobStatus::Idle);

    // Once its start button shows, a click starts it.
    list.viewport()->setUpdatesEnabled(true);
    list.viewport()->repaint();
    releaseConversions();
    clickRow(0, RowPart::StateButton);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(waitForAllConverted());
}

TEST_F(ConvertingTest, FailuresShareOneErrorLogThatKeepsEachOutput)
{
    addClips(2);
    // The sources are overwritten after they joined the batch: they were readable when added and
    // fail only when converted.
    for (const JobPtr& job : batch.BatchList())
        makeFile(QFileInfo(job->sourcePath).fileName(), "no longer a film");
    click(ToolbarItem::Convert);

    const auto logs = [&] { return shown<WindowProtection>(); };
    const auto holdsBoth = [&](const WindowProtection* log) {
        return textIn(log).contains("clip1.mov") && textIn(log).contains("clip2.mov");
    };
    // A single window has to name both files. Two logs with one name each would let this wait run
    // out.
    ASSERT_TRUE(waitUntil([&] { return std::ranges::any_of(logs(), holdsBoth); }));
    EXPECT_EQ(logs().size(), 1);
}

TEST_F(ConvertingTest, TheReviewedLineIsWhatRunsAndTheTerminalShowsIt)
{
    preferences.PrefEditCommandLine = true;
    addClips(2);
    click(JobButton::Terminal);
    click(ToolbarItem::Convert);

    // Each job brings its own editor. Quit drops clip1.mov, and the next editor belongs to
    // clip2.mov, which is why one output is expected below.
    ASSERT_TRUE(clickButton(waitFor<WindowFFMPGLineEdit>(), "Quit"));
    const auto* editor = waitFor<WindowFFMPGLineEdit>();
    ASSERT_TRUE(editor);
    // The extra option changes nothing but the title tag, so finding the tag in the output shows
    // that the edited text was run.
    editor->findChild<QPlainTextEdit*>()->setPlainText(
        textIn(editor).replace("libx264", "libx264 -metadata title=Edited"));
    ASSERT_TRUE(clickButton(editor, "Use"));

    ASSERT_TRUE(waitUntil([&] { return batch.jobAt(1)->IsConverted; }));
    EXPECT_EQ(namesIn(preferences.OutputFolder), QStringList{"clip2.mp4"});
    EXPECT_EQ(ffprobe(output("clip2.mp4")).format.tag("title"), "Edited");
    EXPECT_THAT(textIn(waitFor<TerminalWindow>()), Holds("title=Edited"));
}

TEST_F(ConvertingTest, SaveAsProposesAFreeNameAndNamesTheOutput)
{
    addClips(1);
    // This file occupies the plain name, so the dialog has to propose clip1_0.mp4.
    makeFile("out/clip1.mp4");
    click(JobButton::SaveAs);
    auto* dialog = waitFor<QFileDialog>();
    ASSERT_TRUE(dialog);
    auto* name = dialog->findChild<QLineEdit*>();
    EXPECT_EQ(name->text(), "clip1_0.mp4");
    // The part after the dot is no extension here: the name must be kept whole and become
    // Mr.Bean.mp4, not Mr.mp4.
    name->setText(scratchPath("elsewhere/Mr.Bean"));
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();

    click(ToolbarItem::Convert);
    ASSERT_TRUE(waitForAllConverted());
    EXPECT_EQ(namesIn(scratchPath("elsewhere")), QStringList{"Mr.Bean.mp4"});

    click(JobButton::Reveal);
    EXPECT_EQ(desktop.revealed, QStringList{batch.jobAt(0)->sourcePath});
}

} // namespace
} // namespace tovicut
