/*
 * Drives the merge panel, the DVD image panel and the burn windows through the whole application,
 * by clicks, keys and typed names, and then examines the files that come out with ffprobe and
 * isoinfo. JoiningTest opens a panel from the toolbar, starts it and waits until the job list is
 * back; the DVD and burn tests build on it. A test that uses a panel twice must wait for the job
 * list in between, since the toolbar is locked while a panel is open. Burning needs no recorder: a
 * plain file, a missing device or a script stands in for one.
 */
#include "platform/special_folders.h"
#include "presets/built_in_presets.h"
#include "support/app_test.h"
#include "support/inspection.h"
#include "tools/command_line_editor.h"
#include "tools/dvd/burn_progress_window.h"
#include "tools/dvd/burn_setup_dialog.h"
#include "tools/dvd/make_iso_panel.h"
#include "tools/error_log_window.h"
#include "tools/merge/merge_panel.h"
#include "tools/progress_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>

#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {
namespace {

class JoiningTest : public AppTest {
protected:
    // Sets `panel` anew, and start(), menu() and label() all look into the panel that was opened
    // last.
    void open(ToolbarItem item)
    {
        click(item);
        panel = shown<JoiningPanel>().value(0);
        ASSERT_TRUE(panel);
    }

    /// Presses Start, types a name in the output folder, and returns the name that was proposed.
    QString start(const QString& name)
    {
        EXPECT_TRUE(clickButton(panel, "Start"));
        auto* dialog = waitFor<QFileDialog>();
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        // The proposal has to be read before the typed name replaces it.
        QString proposal = field->text();
        field->setText(output(name));
        // accept() is protected in QFileDialog but public in QDialog. As it is virtual, the call
        // still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
        return proposal;
    }

    // The list must be visible and the toolbar unlocked: a panel can be opened again only then.
    [[nodiscard]] bool waitForJobList() const
    {
        return waitUntil([&] { return list.isVisible(); }) && window.toolbar().action(ToolbarItem::Merge)->isEnabled();
    }

    [[nodiscard]] QComboBox* menu(const char* name) const { return panel->findChild<QComboBox*>(name); }
    [[nodiscard]] QString label(const char* name) const { return panel->findChild<QLabel*>(name)->text(); }

    JoiningPanel* panel = nullptr;
};

using MergePanel = JoiningTest;

// Covers the way into the panel and out of it again without a merge: too few files, the locked
// toolbar, a dismissed file dialog, a file added while the panel is open, and Cancel.
TEST_F(MergePanel, NeedsTwoJobsAndLocksTheToolbarUntilItIsCancelled)
{
    click(ToolbarItem::Merge);
    // With no job at all, neither tool shows a message.
    click(ToolbarItem::MakeISO);
    EXPECT_FALSE(shownMessageBox());
    addClips(1);
    click(ToolbarItem::Merge);
    ASSERT_TRUE(answer("Merging needs at least 2 batch files."));
    EXPECT_TRUE(shown<JoiningPanel>().isEmpty());

    addFiles({makeClip("second.mov")});
    list.selectAll();
    open(ToolbarItem::Merge);
    // Both jobs were selected; opening the panel leaves the first one selected, whose format the
    // merge takes.
    EXPECT_THAT(list.selectedJobs(), testing::ElementsAre(batch.jobAt(0)));
    EXPECT_EQ(batch.selectedJob()->EncodeContainer, "MOV");
    EXPECT_FALSE(window.toolbar().action(ToolbarItem::RemoveAll)->isEnabled());
    EXPECT_TRUE(window.toolbar().action(ToolbarItem::FFmpegInfo)->isEnabled());

    ASSERT_TRUE(window.focusWidget());
    // Return works as Start does, and dismissing the file dialog must leave no output name behind
    // in the job.
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(shown<QFileDialog>().size(), 1);
    shown<QFileDialog>().first()->reject();
    EXPECT_EQ(batch.jobAt(0)->outputFile, "");

    // The third clip has 30 frames a second where the others have 25, so the open panel must count
    // it and move from copying, row 0, to encoding, row 1.
    addFiles({makeClip("dropped.mov", {.rate = "30"})});
    EXPECT_EQ(label("mergeFilesLabel"), "3");
    EXPECT_EQ(menu("MergeModeOptions")->currentIndex(), 1);

    ASSERT_TRUE(clickButton(panel, "Cancel"));
    EXPECT_TRUE(waitForJobList());
}

// A missing video stream rules out the merge altogether, while missing sound in the first file
// merely rules out a copy.
TEST_F(MergePanel, SaysBeforeStartWhatCannotBeJoined)
{
    addFiles({makeClip("movie.mov"), makeClip("song.wav", {.picture = ""})});
    open(ToolbarItem::Merge);
    EXPECT_EQ(label("mergeReasonsLabel"),
              "The files cannot be merged: \"song.wav\" has no video stream, but the first file has one.");
    // Searches anew at each call, because the second half of the test opens another panel.
    const auto startButton = [&] {
        for (auto* button : panel->findChildren<QPushButton*>()) {
            if (button->text() == "Start")
                return button;
        }
        // The cast gives both returns the same type, without which the lambda's return type could
        // not be deduced.
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_TRUE(startButton());
    EXPECT_FALSE(startButton()->isEnabled());
    // The key must not get past the disabled button.
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_TRUE(shown<QFileDialog>().isEmpty());
    ASSERT_TRUE(clickButton(panel, "Cancel"));
    ASSERT_TRUE(waitForJobList());

    // The first file decides: a silent one makes a silent merge, and the panel says so.
    batch.removeAll();
    addFiles({makeClip("silent.mov", {.sounds = {}}), makeClip("movie.mov")});
    open(ToolbarItem::Merge);
    EXPECT_EQ(label("mergeAudioCodecLabel"), "AAC");
    EXPECT_EQ(label("mergeReasonsLabel"),
              "Re-encode only: Some Files Have No Audio.\nThe first file has no audio, so the merged file has none.");
    EXPECT_TRUE(startButton()->isEnabled());
}

TEST_F(MergePanel, SaysWhatFailsOfACopyOfAvisWithAacAndAsksInTheOutputFolder)
{
    const Clip avi{.options = {"-c:v", "mpeg4", "-c:a", "aac"}};
    addFiles({makeClip("a.avi", avi), makeClip("b.avi", avi)});
    open(ToolbarItem::Merge);
    // The sources hold AAC: ffmpeg's copy of it into AVI is stamped to end long before the sound does.
    EXPECT_EQ(label("mergeReasonsLabel"), "Re-encode only: FFmpeg's AVI copy mis-stamps AAC audio.");

    // The first pass uses the merge panel that is already open; the second closes it and opens the
    // DVD panel. Both must ask in the output folder.
    for (const ToolbarItem tool : {ToolbarItem::Merge, ToolbarItem::MakeISO}) {
        if (tool == ToolbarItem::MakeISO) {
            ASSERT_TRUE(clickButton(panel, "Cancel"));
            ASSERT_TRUE(waitForJobList());
            open(tool);
        }
        ASSERT_TRUE(clickButton(panel, "Start"));
        auto* dialog = waitFor<QFileDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->directory().absolutePath(), preferences.OutputFolder);
        dialog->reject();
    }
}

// Clips of the same format are joined by a copy. The names are awkward on purpose: one has a
// second dot, the other a quote and a space.
TEST_F(MergePanel, CopiesEqualClipsAndReplacesNoFile)
{
    addFiles({makeClip("clip.final.mov", {.seconds = 1}), makeClip("it's two.mov", {.seconds = 1})});
    const QString earlier = makeFile("out/all.mov", "mine");
    open(ToolbarItem::Merge);
    EXPECT_EQ(menu("MergeModeOptions")->currentIndex(), 0);

    // Only the last extension goes from the proposal: "clip.final.mov" becomes
    // "clip.final-merged".
    EXPECT_EQ(start("all.mov"), "clip.final-merged");
    ASSERT_TRUE(waitForJobList());
    // "all.mov" is taken, so the merge goes to "all_0.mov" and the earlier file keeps its content.
    const ProbedFile merged = ffprobe(output("all_0.mov"));
    EXPECT_NEAR(merged.seconds, 2, 0.1);
    // Two clips of one second at 25 frames a second make 50 frames, so none is lost or doubled
    // where they meet.
    EXPECT_EQ(merged.video.at(0)["nb_frames"], "50");
    EXPECT_EQ(contentOf(earlier), "mine");
}

// The second clip differs in both size and rate, so the result shows which of the two was
// followed.
TEST_F(MergePanel, EncodesDifferentClipsInTheSizeAndRateOfTheFirst)
{
    addFiles({makeClip("a.mov", {.seconds = 1}), makeClip("b.mov", {.seconds = 1, .size = "96x64", .rate = "30"})});
    open(ToolbarItem::Merge);
    EXPECT_EQ(label("mergerresolutionLabel"), "Different Resolutions Found.");
    // A copy would join them garbled, so it is not offered.
    const auto* rows = qobject_cast<QStandardItemModel*>(menu("MergeModeOptions")->model());
    EXPECT_FALSE(rows->item(0)->isEnabled());
    EXPECT_EQ(menu("MergeModeOptions")->currentIndex(), 1);
    EXPECT_EQ(label("mergeReasonsLabel"), "Re-encode only: Different Resolutions Found. Different Time Bases Found.");

    start("all.mp4"); // The job's extension takes the place of the typed one.
    ASSERT_TRUE(waitForJobList());
    const ProbedFile merged = ffprobe(output("all.mov"));
    EXPECT_EQ(merged.size(), "64x48");
    EXPECT_EQ(merged.video.at(0)["r_frame_rate"], "25/1");
    EXPECT_NEAR(merged.seconds, 2, 0.15);
}

TEST_F(MergePanel, WritesTheFormatChosenFromThePresetMenu)
{
    addClips(2);
    open(ToolbarItem::Merge);
    // The format cannot be chosen until "Same Format as Source." has been clicked.
    EXPECT_FALSE(clickButton(panel, "Choose Format"));
    ASSERT_TRUE(clickButton(panel, "Same Format as Source."));
    ASSERT_TRUE(clickButton(panel, "Choose Format"));

    QWidget* presets = QApplication::activePopupWidget();
    ASSERT_TRUE(presets);
    // The item is found by the preset's own menu text, so a new wording there does not break the
    // test.
    for (QAction* item : presets->findChildren<QAction*>()) {
        if (item->text() == findBuiltInPreset("Matroska Container [.mkv]")->menuText)
            item->trigger();
    }
    // trigger() runs the action but leaves the popup open, where it would keep taking the input.
    presets->close();

    // The name is typed without an extension; ".mkv" must come from the chosen preset.
    start("all");
    ASSERT_TRUE(waitForJobList());
    EXPECT_THAT(ffprobe(output("all.mkv")).format["format_name"], Holds("matroska"));
}

// Leaves a merge in three ways, one after another in the same window: a stop during the run, Quit
// in the command line editor, and a source that cannot be read. After each the list must be back,
// and in the end no file may be left in the output folder.
TEST_F(MergePanel, GivesTheJobListBackAfterAStopALeftReviewAndAFailure)
{
    addClips(2);
    // A held conversion cannot end by itself before Stop is clicked.
    holdConversions();
    open(ToolbarItem::Merge);
    start("stopped");
    ASSERT_TRUE(waitUntil([&] { return !label("LabelTimeElapsed").isEmpty(); }));
    EXPECT_FALSE(shown<ProgressRow>().isEmpty());
    EXPECT_FALSE(menu("MergeModeOptions")->isEnabled());
    // While the merge runs there is Stop, and Cancel cannot be clicked.
    EXPECT_FALSE(clickButton(panel, "Cancel"));
    ASSERT_TRUE(clickButton(panel, "Stop"));
    ASSERT_TRUE(waitForJobList());
    releaseConversions();

    preferences.PrefEditCommandLine = true;
    open(ToolbarItem::Merge);
    // The rows of the stopped run must not show up in the next panel.
    EXPECT_TRUE(shown<ProgressRow>().isEmpty());
    start("left");
    ASSERT_TRUE(clickButton(waitFor<WindowFFMPGLineEdit>(), "Quit"));
    ASSERT_TRUE(waitForJobList());
    // Otherwise the third merge would wait in the editor too.
    preferences.PrefEditCommandLine = false;

    // The file is spoiled after it became a job, so the import saw a good clip and the failure
    // comes with the run.
    makeFile("clip2.mov", "no longer a movie");
    open(ToolbarItem::Merge);
    start("failed");
    ASSERT_TRUE(waitForJobList());
    EXPECT_EQ(shown<WindowProtection>().size(), 1);
    EXPECT_THAT(namesIn(preferences.OutputFolder), testing::IsEmpty());
}

// Looks inside the finished image, so that the tests judge the disc's video and not the panel's
// labels.
class DvdPanel : public JoiningTest {
protected:
    /// The title of an image, as a file of its own.
    QString titleOf(const QString& image)
    {
        // isoinfo writes the first video part of the first title set to its output; ";1" is the
        // version number that ISO 9660 adds to file names.
        const QStringList arguments{"-i", output(image), "-x", "/VIDEO_TS/VTS_01_1.VOB;1"};
        return makeFile(image + ".vob", runAndWait(findProgram("isoinfo"), arguments).data);
    }

    /// "mpeg2video 720x576 16:9"
    QString pictureOf(const QString& image)
    {
        const ProbedFile title = ffprobe(titleOf(image));
        return title.video.at(0)["codec_name"] + ' ' + title.size() + ' ' + title.video.at(0)["display_aspect_ratio"];
    }
};

// A clip of 25 frames a second gives a PAL disc, 576 lines high, and 16:9 is the shape when none
// is chosen.
TEST_F(DvdPanel, MakesAWidePalDiscUntouchedAndAsksBeforeReplacingAnImage)
{
    addClips(1);
    const QString earlier = makeFile("out/disc.iso", "mine");
    const NewJobDefaults defaults = batch.defaults();
    open(ToolbarItem::MakeISO);

    EXPECT_EQ(start("disc"), "clip1-DVD");
    // "disc" was typed, yet the question names "disc.iso": the extension is added before the name
    // is looked up. Cancel must leave the old image and the panel usable for the second start.
    ASSERT_TRUE(answer("\"disc.iso\" already exists.", "Cancel"));
    EXPECT_EQ(contentOf(earlier), "mine");

    start("disc.iso");
    ASSERT_TRUE(answer("\"disc.iso\" already exists.", "Replace"));
    ASSERT_TRUE(waitForJobList());
    EXPECT_EQ(pictureOf("disc.iso"), "mpeg2video 720x576 16:9");
    EXPECT_TRUE(shown<BurnSetupDialog>().isEmpty());
    // The disc is no choice of the format of the files added later, which kept being written as VOB.
    EXPECT_EQ(batch.defaults(), defaults);
}

TEST_F(DvdPanel, AnNtscClipGivesAnNtscDiscOnASecondUseToo)
{
    // 30000/1001 is about 29.97 frames a second, the NTSC rate, which calls for 480 lines.
    addFiles({makeClip("ntsc.mov", {.rate = "30000/1001"})});
    // Two names, since a second "first.iso" would bring up the question about replacing it.
    for (const QString name : {"first", "second"}) {
        open(ToolbarItem::MakeISO);
        start(name);
        ASSERT_TRUE(waitForJobList());
        EXPECT_EQ(pictureOf(name + ".iso"), "mpeg2video 720x480 16:9");
        // Still one filter after the second use: a filter added at each opening would make two.
        EXPECT_EQ(batch.jobAt(0)->EncodeFilterObjects.size(), 1U);
    }
}

// The open panel changes the jobs themselves, so Cancel has to put back their settings as well as
// the defaults for files added later.
TEST_F(DvdPanel, CancelLeavesTheJobsAndTheNextJobsAsTheyWere)
{
    addClips(1);
    const JobSettings before = batch.jobAt(0)->settings();
    const NewJobDefaults defaults = batch.defaults();
    open(ToolbarItem::MakeISO);
    menu("VideoDVDPALNTSC")->setCurrentText("29.97fps NTSC");
    // Proves that the job was really changed, without which the comparison after Cancel would show
    // nothing.
    EXPECT_EQ(batch.jobAt(0)->EncodeContainer, "VOB");

    ASSERT_TRUE(clickButton(panel, "Cancel"));
    ASSERT_TRUE(waitForJobList());
    EXPECT_TRUE(batch.jobAt(0)->settings() == before);
    EXPECT_EQ(batch.defaults(), defaults);
    addFiles({makeClip("next.mov")});
    EXPECT_EQ(batch.jobAt(1)->EncodeContainer, before.EncodeContainer);
    EXPECT_TRUE(batch.jobAt(1)->EncodeFilterObjects.empty());
}

TEST_F(DvdPanel, ChoicesMadeInTheOpenPanelShapeTheDisc)
{
    addFiles({makeClip("a.mov", {.picture = "color=white"}), makeClip("b.mov")});
    open(ToolbarItem::MakeISO);
    menu("VideoDVDPALNTSC")->setCurrentText("23.97fps NTSC");
    menu("VideoDVDSARForce")->setCurrentText("4:3");

    start("disc");
    ASSERT_TRUE(waitForJobList());
    EXPECT_EQ(pictureOf("disc.iso"), "mpeg2video 720x480 4:3");
    // The clip is white and 64x48, which is 4:3. On a 16:9 disc it would fill 540 of the 720
    // columns and leave bars of 90 at each side, so column 10 would be dark; on a 4:3 disc it is
    // white. Row 240 is halfway down.
    EXPECT_GT(frameAt(titleOf("disc.iso"), 0).pixelColor(10, 240).lightness(), 200) << "a 4:3 picture needs no bars";
}

// Goes on from a finished image to the burn. The preference for sleep at the end is set in
// makeImage(), so that `desktop.sleeps` shows when the program considers all its work done.
class Burning : public JoiningTest {
protected:
    /// Makes "disc.iso" with the burn box ticked, and returns the dialog that follows.
    BurnSetupDialog* makeImage()
    {
        preferences.PrefAfterFinished = AfterFinished::Sleep;
        addClips(1);
        open(ToolbarItem::MakeISO);
        panel->findChild<QCheckBox*>("VideoDVDWriting")->click();
        start("disc");
        return waitFor<BurnSetupDialog>();
    }

    static void burnTo(BurnSetupDialog* dialog, const QString& drive)
    {
        auto* drives = dialog->findChild<QComboBox*>();
        // A drive can be entered only once the menu is enabled.
        ASSERT_TRUE(waitUntil([&] { return drives->isEnabled(); }));
        drives->setCurrentText(drive);
        ASSERT_TRUE(clickButton(dialog, "Burn"));
    }

    static QString statusOf(const QWidget* dialog) { return dialog->findChild<QLabel*>("BurnStatus")->text(); }

    /// Until the result goes, programs are found in "bin" of the scratch home before `searchPath`.
    static auto searchFirstInBin(const QByteArray& searchPath = qgetenv("PATH"))
    {
        // The default argument is evaluated at each call, so it is the PATH of that moment. The
        // caller must keep the result in a variable, or PATH is set back at once.
        const QByteArray earlier = qgetenv("PATH");
        qputenv("PATH", scratchPath("bin").toUtf8() + ':' + searchPath);
        return qScopeGuard([earlier] { qputenv("PATH", earlier); });
    }
};

TEST_F(Burning, WritesTheImageBeforeTheComputerMaySleep)
{
    BurnSetupDialog* setup = makeImage();
    ASSERT_TRUE(setup);
    EXPECT_TRUE(list.isVisible());
    // xorriso takes "stdio:" and a path as a drive, and so burns into an ordinary file.
    burnTo(setup, "stdio:" + makeFile("medium", "mine"));
    ASSERT_TRUE(answer("\"medium\" already exists.", "Replace"));
    // The image is finished but the burn is not, so sleep has to wait.
    EXPECT_EQ(desktop.sleeps, 0);

    ASSERT_TRUE(waitUntil([&] { return desktop.sleeps == 1; }));
    EXPECT_EQ(statusOf(waitFor<BurnProgressWindow>()), "The disc is ready.");
    // Compares the beginning alone, as the medium may hold more after the image.
    EXPECT_TRUE(contentOf(scratchPath("medium")).startsWith(contentOf(output("disc.iso"))));
}

TEST_F(Burning, AFailureStaysOnScreenAndKeepsTheImage)
{
    burnTo(makeImage(), "/dev/no-such-drive");
    auto* progress = waitFor<BurnProgressWindow>();
    ASSERT_TRUE(waitUntil([&] { return !progress->isBurning(); }));
    EXPECT_THAT(statusOf(progress), Holds("could not burn"));
    EXPECT_TRUE(QFile::exists(output("disc.iso")));
    // The computer must not sleep over a message that nobody has read: sleep comes after Close.
    EXPECT_EQ(desktop.sleeps, 0);

    ASSERT_TRUE(clickButton(progress, "Close"));
    EXPECT_TRUE(waitUntil([&] { return desktop.sleeps == 1; }));
}

TEST_F(Burning, OnlyAConfirmedStopEndsIt)
{
    // The script answers the search for drives at once and sleeps for ten minutes on any other
    // call, so the burn lasts until it is stopped. With exec the sleep takes the place of the
    // shell, and a signal to the process reaches it directly.
    makeScript("bin/xorriso", "[ \"$1\" = -devices ] || exec sleep 600\n");
    const auto restore = searchFirstInBin();
    burnTo(makeImage(), "/dev/sr0");
    auto* progress = waitFor<BurnProgressWindow>();

    // The main window refuses to close during a burn; the progress window asks, and "Continue"
    // lets the burn go on.
    EXPECT_FALSE(window.close());
    ASSERT_TRUE(answer("Burning is in progress."));
    EXPECT_FALSE(progress->close());
    ASSERT_TRUE(answer("Stop burning?", "Continue"));

    ASSERT_TRUE(clickButton(progress, "Stop"));
    ASSERT_TRUE(answer("Stop burning?", "Stop"));
    ASSERT_TRUE(waitUntil([&] { return !progress->isBurning(); }));
    EXPECT_THAT(statusOf(progress), Holds("was stopped"));
}

// Whoever may write the image's folder may put a link to a private file of this user's, or a pipe, at its name once
// the burn has begun: the disc gets the image that was chosen, and a pipe that was there from the start is refused at
// once rather than waited on.
TEST_F(Burning, TheDiscGetsTheImageThatWasChosenWhateverIsPutAtItsName)
{
    const QString image = makeFile("share/disc.iso", QByteArray(64 << 10, 'i'));
    const QString diary = makeFile("private/diary.txt", "dear diary");
    const QString medium = makeFile("medium", "");
    {
        BurnProgressWindow progress({.image = image, .drive = "stdio:" + medium}, nullptr);
        // The link is made under another name and then renamed over the image, which swaps the two
        // in one step: the name is never without a file.
        ASSERT_TRUE(QFile::link(diary, scratchPath("share/planted")));
        ASSERT_EQ(
            ::rename(QFile::encodeName(scratchPath("share/planted")).constData(), QFile::encodeName(image).constData()),
            0);
        // The burn started with the window, before the swap, and has to end with the content from
        // then.
        ASSERT_TRUE(waitUntil([&] { return !progress.isBurning(); }));
        EXPECT_EQ(statusOf(&progress), "The disc is ready.");
    }
    EXPECT_TRUE(contentOf(medium).startsWith(QByteArray(64 << 10, 'i')));
    EXPECT_FALSE(contentOf(medium).contains("dear diary"));

    const QString pipe = scratchPath("share/pipe.iso");
    // Opening a pipe to read waits for a writer, and none ever comes here. A burn that waited for
    // one would never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    BurnProgressWindow progress({.image = pipe, .drive = "stdio:" + medium}, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !progress.isBurning(); }));
    EXPECT_THAT(statusOf(&progress), Holds("could not burn"));
}

TEST_F(Burning, SaysWhenThereIsNoRecorderOrNoDrive)
{
    // PATH now holds the scratch "bin", still empty of xorriso, and a folder that does not exist,
    // so a recorder installed on this machine is not found.
    const auto restore = searchFirstInBin("/nowhere");
    const BurnSetupDialog withoutRecorder("/disc.iso", nullptr);
    EXPECT_THAT(statusOf(&withoutRecorder), Holds("No xorriso binary found."));

    // The script appears in a folder that is already searched, so PATH need not change. It uses
    // nothing but commands built into the shell, as PATH offers no others.
    makeScript("bin/xorriso", "echo 'xorriso : SORRY : No drives found'; exit 32\n");
    const BurnSetupDialog withoutDrive("/disc.iso", nullptr);
    // The answer about the drives comes from a program that runs beside the dialog, so it has to
    // be waited for.
    EXPECT_TRUE(waitUntil([&] { return statusOf(&withoutDrive).contains("found no drive"); }));
}

} // namespace
} // namespace tovicut
