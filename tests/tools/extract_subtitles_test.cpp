/*
 * Clicks through the sheet that writes one of a job's subtitle streams to a file, with a real or a
 * scripted ffmpeg behind it. The tests set the sheet pointer first, through openSheet() or by
 * hand, because the other helpers search that window for their controls. A run then goes from the
 * format menu through the file dialog to the output folder, which the tests read along with the
 * message boxes.
 */
#include "controls/popup_menu_adv.h"
#include "support/app_test.h"
#include "tools/extract_subtitles_window.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <csignal>

namespace tovicut {
namespace {

using testing::ElementsAre;

struct ExtractSubtitles : AppTest {
    void openSheet()
    {
        addFiles(
            {makeClip("a.mkv", {.subtitleFiles = {makeSubtitles("1.srt", "One"), makeSubtitles("2.srt", "Two")}})});
        clickRow(0);
        click(ToolbarItem::ExtractSubtitles);
        sheet = waitFor<WindowExtractSubtitles>();
        ASSERT_TRUE(sheet);
    }

    PopupMenuAdv* menu(const char* name) const { return sheet->findChild<PopupMenuAdv*>(name); }

    // The name goes in without regard to the format, as the sheet sets the extension: "x" as ASS
    // becomes "x.ass". A failed assertion in here leaves only this helper, not the test that
    // called it.
    void extractAs(const QString& format, const QString& name = "x")
    {
        menu("ExtractToFormat")->setString(format);
        ASSERT_TRUE(clickButton(sheet, "Extract Subtitles"));
        // Held as a QDialog because accept() is public there but protected in QFileDialog.
        QDialog* dialog = waitFor<QFileDialog>();
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(output(name));
        dialog->accept();
    }

    [[nodiscard]] QPushButton* button(const QString& caption) const
    {
        for (QPushButton* each : sheet->findChildren<QPushButton*>())
            if (each->text() == caption)
                return each;
        return nullptr;
    }

    // The start button is disabled during a run, so its being enabled again marks the end, whether
    // the run succeeded or not.
    bool waitForEnd() const
    {
        return waitUntil([&] { return button("Extract Subtitles")->isEnabled(); });
    }

    // Becomes null when the window is destroyed, which the tests wait for after Cancel.
    QPointer<WindowExtractSubtitles> sheet;
};

TEST_F(ExtractSubtitles, WritesTheChosenStreamAndAsksBeforeReplacing)
{
    ASSERT_NO_FATAL_FAILURE(openSheet());
    EXPECT_EQ(menu("ExtractToFormat")->currentText(), "ASS");
    extractAs("ASS");
    ASSERT_TRUE(waitForEnd());
    EXPECT_THAT(contentOf(output("x.ass")), testing::AllOf(Holds("[Script Info]"), Holds("One")));

    makeFile("out/x.srt", "mine");
    menu("ListSubtitlesStreams")->setCurrentIndex(1);
    extractAs("SRT");
    ASSERT_TRUE(answer("\"x.srt\" already exists.", "Cancel"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(contentOf(output("x.srt")), "mine");

    // The typed ".ass" gives way to the chosen format, so the question is about "x.srt" and the
    // "x.ass" of the first run stays.
    extractAs("SRT", "x.ass");
    ASSERT_TRUE(answer("\"x.srt\" already exists.", "Replace"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_THAT(contentOf(output("x.srt")), testing::AllOf(Holds(" --> "), Holds("Two")));
    EXPECT_THAT(namesIn(preferences.OutputFolder), ElementsAre("x.ass", "x.srt"));

    ASSERT_TRUE(clickButton(sheet, "Cancel"));
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
}

TEST_F(ExtractSubtitles, AFailureIsReportedAndHarmsNoFile)
{
    ASSERT_NO_FATAL_FAILURE(openSheet());
    makeFile("out/x.srt", "mine");
    // The empty loop leaves the last argument, ffmpeg's output path, in `last`. The script fails
    // after writing there, so the old file survives only if unfinished output never takes its
    // place.
    preferences.SelectedFFmpegBinary = makeScript("fails-late", R"(for last; do :; done; echo half > "$last"; exit 1)");
    extractAs("SRT");
    ASSERT_TRUE(answer("\"x.srt\" already exists.", "Replace"));
    ASSERT_TRUE(answer("Error extracting subtitles."));
    EXPECT_EQ(contentOf(output("x.srt")), "mine");

    preferences.SelectedFFmpegBinary = scratchPath("gone/ffmpeg");
    extractAs("SRT", "y");
    ASSERT_TRUE(waitUntil([] { return shownMessageBox(); }));
    EXPECT_EQ(shownMessageBox()->informativeText(), "No FFmpeg binary found.");
    ASSERT_TRUE(answer("Error extracting subtitles."));

    // An ffmpeg that never ends, which Cancel ends with the window.
    const QString pidFile = scratchPath("endless.pid");
    // exec keeps the process number that the shell has just written, so the number belongs to the
    // sleep itself.
    preferences.SelectedFFmpegBinary =
        makeScript("endless", "echo $$ > '" + QFile::encodeName(pidFile) + "'; exec sleep 600");
    extractAs("SRT", "y");
    ASSERT_TRUE(waitUntil([&] { return contentOf(pidFile).toInt() > 0; }));
    EXPECT_FALSE(button("Extract Subtitles")->isEnabled());
    ASSERT_TRUE(clickButton(sheet, "Cancel"));
    EXPECT_TRUE(waitUntil([&] { return !sheet; }));
    // Signal 0 sends nothing and only asks whether the process exists. One that has ended but is
    // not yet reaped would still count.
    EXPECT_NE(::kill(static_cast<pid_t>(contentOf(pidFile).toInt()), 0), 0) << "ffmpeg has ended";
    EXPECT_THAT(namesIn(preferences.OutputFolder), ElementsAre("x.srt"));
}

TEST_F(ExtractSubtitles, TheJobsStreamsDecideWhatOpens)
{
    addClips(1);
    clickRow(0);
    click(ToolbarItem::ExtractSubtitles);
    ASSERT_TRUE(answer("No subtitles found."));

    // Text becomes text, and pictures pictures: the other rows are greyed out, and a choice follows the stream.
    batch.jobAt(0)->SubtitlesStreams = "  Stream #0:12[0x20]: Subtitle: dvd_subtitle\n"
                                       "  Stream #0:13(eng): Subtitle: subrip\n"
                                       "  Stream #0:14: Subtitle: hdmv_pgs_subtitle, 1920x1080\n";
    click(ToolbarItem::ExtractSubtitles);
    sheet = waitFor<WindowExtractSubtitles>();
    ASSERT_TRUE(sheet);
    PopupMenuAdv* formats = menu("ExtractToFormat");
    // Takes a row with a tooltip as greyed out and returns those rows, a bar and the current
    // choice.
    const auto greyed = [&] {
        QStringList rows;
        for (int row = 0; row < formats->count(); ++row) {
            if (!formats->itemData(row, Qt::ToolTipRole).toString().isEmpty())
                rows << formats->itemText(row);
        }
        return rows.join(' ') + " | " + formats->currentText();
    };
    EXPECT_EQ(greyed(), "ASS SRT | DVD_SUBTITLE");
    menu("ListSubtitlesStreams")->setCurrentIndex(1);
    EXPECT_EQ(greyed(), "DVD_SUBTITLE | ASS");
    // SRT is chosen by hand, yet the picture stream that follows cannot keep it.
    formats->setString("SRT");
    menu("ListSubtitlesStreams")->setCurrentIndex(2);
    EXPECT_EQ(greyed(), "ASS SRT | DVD_SUBTITLE");
}

} // namespace
} // namespace tovicut
