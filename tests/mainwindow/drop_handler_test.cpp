/*
 * Drops files, folders, subtitles and FFmpeg binaries on the window and checks what becomes of
 * each: a row, a question, a message or a new setting. Most drops are handled after drop()
 * returns, so the tests wait for the row or the message box before they go on. A question has to
 * be answered before the test can look at its effect on the batch, the preferences or the disk.
 */
#include "mainwindow/drop_handler.h"

#include "mainwindow/front_screen.h"
#include "platform/name_bytes.h"
#include "platform/special_folders.h"
#include "support/app_test.h"
#include "support/inspection.h"
#include "tools/ffmpeg_info_sheet.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tovicut {
namespace {

class DropTest : public AppTest {
protected:
    // pointOf() gives a point in the list's viewport, while the drop is delivered to the window,
    // so the point is mapped first.
    void dropOnRow(int row, const QString& file) { drop({file}, list.viewport()->mapTo(&window, pointOf(row))); }

    const QString itIsFFmpeg = "This is a FFmpeg binary.";
    const QString copyIt = "Use and Copy to the Tovicut folder";
};

TEST_F(DropTest, AFolderGivesOneRowForEachClip)
{
    const QString first = makeClip("films/a.mov");
    const QString second = makeClip("films/c.mkv");
    makeFile("films/notes.txt");
    // The link lies beside its own target, so b.mov would be the same film twice. With notes.txt
    // left out as well, four entries give two rows.
    QFile::link(first, scratchPath("films/b.mov"));

    drop({scratchPath("films")});

    ASSERT_TRUE(waitUntil([&] { return status().startsWith("2 Files"); }));
    EXPECT_EQ(batch.jobAt(0)->sourcePath, second);
    EXPECT_EQ(batch.jobAt(1)->sourcePath, first);
    EXPECT_TRUE(waitUntil([&] { return !batch.jobAt(0)->screenshot.isNull(); }));
    EXPECT_EQ(shownMessage(), "");
}

TEST_F(DropTest, NamesThatAreNotUtf8AreTakenAsTheirBytes)
{
    // A drop gives the bytes of a name in its address; a folder is read as bytes.
    const QString dropped = renameToBytes(makeClip("one/a.mov"), "caf\xe9.mov");
    renameToBytes(makeClip("two/b.mkv", {.seconds = 2}), "\x80.mkv");

    drop({dropped, scratchPath("two")});

    ASSERT_TRUE(waitUntil([&] { return status().startsWith("2 Files"); }));
    // Bytes are compared because neither name is valid UTF-8: 0xe9 would need continuation bytes
    // after it, and 0x80 cannot begin a character. Ordinary decoding would replace both and the
    // file could no longer be found.
    EXPECT_EQ(bytesOfPath(batch.jobAt(0)->sourcePath), QFile::encodeName(scratchPath("one")) + "/caf\xe9.mov");
    EXPECT_EQ(bytesOfPath(batch.jobAt(1)->sourcePath), QFile::encodeName(scratchPath("two")) + "/\x80.mkv");
    EXPECT_TRUE(waitUntil([&] { return !batch.jobAt(1)->screenshot.isNull(); })) << "ffmpeg reads it";
    EXPECT_EQ(shownMessage(), "");
}

TEST_F(DropTest, MessagesComeOneAfterTheOther)
{
    drop({makeFile("one"), makeFile("two"), makeClip("clip.mov")});

    ASSERT_TRUE(waitUntil([&] { return batch.size() == 1; }));
    // The clip gets its row while the first message is still open, and the second message waits
    // until the first is answered.
    EXPECT_EQ(shown<QMessageBox>().size(), 1);
    EXPECT_TRUE(answer("one has no extention."));
    EXPECT_TRUE(answer("two has no extention."));
}

TEST_F(DropTest, SubtitlesGoToTheJobUnderThePointer)
{
    addClips(3);
    const QString subtitles = makeSubtitles("words.srt");
    const QString question = "Subtitles dropped on clip2.mov";

    dropOnRow(1, subtitles);
    ASSERT_TRUE(waitUntil([&] { return shownMessage() == question; }));
    // Escape declines the question, so the job must get no subtitles.
    QTest::keyClick(shownMessageBox(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !shownMessageBox(); }));
    EXPECT_TRUE(batch.jobAt(1)->EncodeSubtitleObjects.empty());

    dropOnRow(1, subtitles);
    ASSERT_TRUE(answer(question, "Soft Subtitles"));
    // The same file is offered again as hard subtitles. The soft one already there rules that out,
    // so the output has exactly one subtitle stream.
    dropOnRow(1, subtitles);
    ASSERT_TRUE(answer(question, "Hardburning"));
    ASSERT_TRUE(answer("There is already a soft subtitle."));

    clickRow(1, RowPart::StateButton);
    ASSERT_TRUE(waitUntil([&] { return batch.jobAt(1)->IsConverted; }));
    EXPECT_EQ(ffprobe(output("clip2.mp4")).subtitles.size(), 1U);

    // The container is refused only after the kind of subtitles has been chosen, so the question
    // still comes first.
    batch.jobAt(0)->EncodeContainer = "VOB";
    dropOnRow(0, subtitles);
    ASSERT_TRUE(answer("Subtitles dropped on clip1.mov", "Soft Subtitles"));
    EXPECT_TRUE(answer("FFmpeg (and Tovicut) does not support adding soft subtitles for VOB containers."));
}

TEST_F(DropTest, AnFFmpegEndsTheFirstSteps)
{
    preferences.SelectedFFmpegBinary.clear();
    // The preference was cleared directly, so the window is told to choose its panel again.
    window.ChangeMainPanel();
    drop({makeClip("clip.mov")});
    ASSERT_TRUE(waitFor<NoFFmpegWindow>());

    // The name alone is not enough: a file called ffmpeg that does not work as one is refused, and
    // the first steps stay on screen.
    drop({makeFile("broken/ffmpeg")});
    ASSERT_TRUE(answer("This is not a valid FFmpeg binary!"));
    EXPECT_EQ(shown<GettingStartedScreen>().size(), 1);

    drop({testFFmpeg()});
    ASSERT_TRUE(answer(itIsFFmpeg, "Use"));
    const auto* sheet = waitFor<FFmpegInfoSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_THAT(sheet->findChild<QPlainTextEdit*>()->toPlainText(), Holds("ffmpeg version"));
    EXPECT_EQ(preferences.SelectedFFmpegBinary, testFFmpeg());
    EXPECT_TRUE(window.frontScreen().isVisible());
}

TEST_F(DropTest, AnInstalledFFmpegIsReplacedOnlyWhenTheUserSaysSo)
{
    addClips(1);
    // Printing a version line is enough for this script to be accepted as FFmpeg.
    const QString dropped = makeScript("new/ffmpeg", "echo ffmpeg version 7.0");
    const QString installed = installedPathOf(dropped);
    // An older file takes the place of the copy, with a content that shows whether it was
    // overwritten.
    QFile::copy(makeFile("old", "old"), installed);

    drop({dropped});
    ASSERT_TRUE(waitUntil([&] { return shownMessage() == itIsFFmpeg; }));
    EXPECT_THAT(shownMessageBox()->informativeText(), Holds(applicationFolder()));
    ASSERT_TRUE(answer(itIsFFmpeg, copyIt));
    ASSERT_TRUE(answer("ffmpeg already exists", "Cancel"));
    EXPECT_EQ(contentOf(installed), "old");
    // Cancel leaves the selected binary alone too, not just the file on disk.
    EXPECT_EQ(preferences.SelectedFFmpegBinary, testFFmpeg());

    drop({dropped});
    ASSERT_TRUE(answer(itIsFFmpeg, copyIt));
    ASSERT_TRUE(answer("ffmpeg already exists", "Overwrite"));
    EXPECT_EQ(contentOf(installed), contentOf(dropped));
    // The setting points to the copy in the application folder, so the dropped file is no longer
    // needed.
    EXPECT_EQ(preferences.SelectedFFmpegBinary, installed);
    EXPECT_TRUE(list.isVisible());
}

TEST_F(DropTest, TheAddDialogOpensWhereTheLastFileLay)
{
    const QString clip = makeClip("films/clip.mov");
    ASSERT_TRUE(clickButton(&window.frontScreen(), "Add Files"));
    auto* dialog = waitFor<QFileDialog>();
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>()->setText(clip);
    // The cast is needed because QFileDialog makes accept() protected.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(waitUntil([&] { return batch.size() == 1; }));

    click(ToolbarItem::Add);
    ASSERT_TRUE(waitFor<QFileDialog>());
    // The second dialog was given no path. It can know this folder only from the file added
    // through the first one.
    EXPECT_EQ(waitFor<QFileDialog>()->directory().path(), scratchPath("films"));
}

} // namespace
} // namespace tovicut
