/*
 * Opens the small tool windows one by one, works them by keys and clicks, and checks what they
 * show and hand back. The windows hang on one owner widget; the lines that the editor returns are
 * collected in a list, and the addresses that a window opens go to a recording desktop. Most
 * checks follow the click directly, so a window must react at once; the tests wait where a tool
 * has to run or where one dialog follows another.
 */
#include "base/build_settings.h"
#include "controls/link_label.h"
#include "platform/special_folders.h"
#include "support/clips.h"
#include "support/message_boxes.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"
#include "support/testing.h"
#include "tools/command_line_editor.h"
#include "tools/error_log_window.h"
#include "tools/ffmpeg_info_sheet.h"
#include "tools/installation_guide.h"
#include "tools/media_info_window.h"
#include "tools/no_ffmpeg_window.h"
#include "tools/run_dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace tovicut {
namespace {

using testing::ElementsAre;

struct SmallWindows : testing::Test {
    // The owner goes in as the last constructor argument, so a window type used here must take its
    // parent there. As a child of the owner the window is deleted with it, and tests need not
    // delete what they open.
    template <typename Window, typename... Arguments>
    Window* shown(Arguments&&... arguments)
    {
        auto* window = new Window(std::forward<Arguments>(arguments)..., &owner);
        window->show();
        return window;
    }

    // An entry in answers holds the line that was used, or nullopt for an editor that was
    // abandoned.
    WindowFFMPGLineEdit* editorOf(const QString& line)
    {
        return shown<WindowFFMPGLineEdit>(line,
                                          [this](const std::optional<QString>& used) { answers.push_back(used); });
    }

    static QPlainTextEdit* textOf(const QWidget* window) { return window->findChild<QPlainTextEdit*>(); }

    // A closed window may still be a child of the owner, so the hidden ones are left out.
    template <typename Window>
    QList<Window*> visible() const
    {
        QList<Window*> windows = owner.findChildren<Window*>();
        windows.removeIf([](const Window* window) { return !window->isVisible(); });
        return windows;
    }

    RecordingDesktop desktop;
    std::vector<std::optional<QString>> answers;
    // Declared last and so destroyed first: the windows go while the desktop and the answers that
    // they refer to still exist.
    QWidget owner;
};

TEST_F(SmallWindows, TheEditorHandsBackTheLineAsTyped)
{
    // QPlainTextEdit turns a no-break space into a plain one in toPlainText, so the editor needs
    // another way to read its text, or the file name would change.
    const QString line = "ffmpeg -i 'no\u00a0break.mov' ***detectedcropsize***";
    WindowFFMPGLineEdit* editor = editorOf(line);
    QTest::keyClicks(textOf(editor), "discarded ");
    ASSERT_TRUE(clickButton(editor, "Restore"));
    textOf(editor)->moveCursor(QTextCursor::End);
    QTest::keyClicks(textOf(editor), " -an ");
    ASSERT_TRUE(clickButton(editor, "Use"));

    // Neither the discarded word nor a trimmed space: Restore brings back the whole line, and the
    // spaces typed around the option stay.
    EXPECT_THAT(answers, ElementsAre(line + " -an "));
}

TEST_F(SmallWindows, AnyOtherWayOutOfTheEditorAbandonsTheStart)
{
    ASSERT_TRUE(clickButton(editorOf("ffmpeg"), "Quit"));
    QTest::keyClick(editorOf("ffmpeg"), Qt::Key_Escape);
    editorOf("ffmpeg")->close();

    // Three editors, three entries: an editor that answered twice on its way out would make the
    // list longer.
    EXPECT_THAT(answers, ElementsAre(std::nullopt, std::nullopt, std::nullopt));
}

TEST_F(SmallWindows, ReturnClosesOneErrorLogAndLeavesTheOther)
{
    const auto* first = shown<WindowProtection>("<b>first</b>");
    auto* second = shown<WindowProtection>("second");
    QTest::keyClick(textOf(second), Qt::Key_Return);

    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(first->isVisible());
    // The tags are shown as they stand, so the log treats its message as plain text and not as
    // markup.
    EXPECT_EQ(textOf(first)->toPlainText(), "<b>first</b>");
}

TEST_F(SmallWindows, TheEditorAndTheErrorLogTakeTurnsAndFailuresShareOneLog)
{
    owner.show();
    RunDialogs dialogs(&owner);
    const auto review = [&](const QString& line) {
        dialogs.review(line, [this](const std::optional<QString>& used) { answers.push_back(used); });
    };
    const auto editors = [this] { return visible<WindowFFMPGLineEdit>(); };
    const auto logs = [this] { return visible<WindowProtection>(); };

    // Under the modal editor the log could not be closed, so it waits.
    review("ffmpeg -i a");
    dialogs.showErrorLog("first failed");
    ASSERT_EQ(editors().size(), 1);
    EXPECT_THAT(logs(), testing::IsEmpty());
    ASSERT_TRUE(clickButton(editors().first(), "Use"));
    ASSERT_TRUE(waitUntil([&] { return logs().size() == 1; }));

    // The next review waits for the log, and a further failure joins it.
    review("ffmpeg -i b");
    dialogs.showErrorLog("second failed");
    // Checked at once and again below: the second editor may open only after the log is closed.
    EXPECT_THAT(editors(), testing::IsEmpty());
    ASSERT_EQ(logs().size(), 1);
    EXPECT_THAT(textOf(logs().first())->toPlainText(), testing::AllOf(Holds("first failed"), Holds("second failed")));

    ASSERT_TRUE(clickButton(logs().first(), "OK"));
    ASSERT_TRUE(waitUntil([&] { return editors().size() == 1; }));
    EXPECT_EQ(textOf(editors().first())->toPlainText(), "ffmpeg -i b");
    // The second editor is still open, so the first line is the one answer so far.
    EXPECT_THAT(answers, ElementsAre("ffmpeg -i a"));
}

// Escape closes an ordinary QDialog, so the sheet must keep that key from doing so, even when the
// text has the focus.
TEST_F(SmallWindows, TheInformationSheetClosesOnControlWButNotOnEscape)
{
    auto* sheet = shown<FFmpegInfoSheet>("ffmpeg version 7");
    QTest::keyClick(textOf(sheet), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    QTest::keyClick(textOf(sheet), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(SmallWindows, TheMissingFFmpegWindowOpensItsLinksAndTheHelpAndStays)
{
    const auto* window = shown<NoFFmpegWindow>(desktop);
    const auto namesTheFolder = [](const QLabel* label) { return label->text().contains(applicationFolder()); };
    EXPECT_TRUE(std::ranges::any_of(window->findChildren<QLabel*>(), namesTheFolder));
    for (LinkLabel* link : window->findChildren<LinkLabel*>()) {
        EXPECT_FALSE(link->text().isEmpty());
        QTest::mouseClick(link, Qt::LeftButton);
    }
    ASSERT_TRUE(clickButton(window, "Show Help"));

    EXPECT_THAT(desktop.opened, testing::Contains(QUrl(BuildSettings::ffmpegProjectUrl)));
    // The help was asked for after the links were clicked, so it is the last address recorded.
    EXPECT_EQ(desktop.opened.last().fileName(), "gettingstarted.html");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SmallWindows, EveryWayOutOfTheGuideFinishesIt)
{
    int endings = 0;
    const auto guide = [&] {
        auto* window = shown<WindowHowToInstall>(desktop);
        // The signal is counted per window, and each way out gets a new one: four ways must give
        // exactly four endings, whether by a button, by Escape or by closing the window.
        QObject::connect(window, &QDialog::finished, [&] { ++endings; });
        return window;
    };
    EXPECT_TRUE(clickButton(guide(), "Got It !"));
    EXPECT_TRUE(clickButton(guide(), "Close"));
    QTest::keyClick(guide(), Qt::Key_Escape);
    guide()->close();

    EXPECT_EQ(endings, 4);
}

TEST_F(SmallWindows, MediaInformationListsAClipsRealFormatAndWidth)
{
    const auto* list = shown<WindowMediaInfo>(makeClip("clip.mp4"))->findChild<QTreeWidget*>();
    ASSERT_TRUE(waitUntil([&] { return list->topLevelItemCount() > 0; }));

    // Without a recursive match findItems looks at top-level rows, and the first "Format" is that
    // of the container. A missing row gives a text of its own, so that it cannot pass for a
    // heading, whose value is empty.
    const auto valueOf = [&](const QString& name) {
        const auto rows = list->findItems(name, Qt::MatchExactly);
        return rows.isEmpty() ? "no such row" : rows.first()->text(1);
    };
    EXPECT_EQ(valueOf("General"), "");
    EXPECT_EQ(valueOf("Format"), ": MPEG-4");
    EXPECT_EQ(valueOf("Width"), ": 64 pixels");
}

TEST_F(SmallWindows, MediaInformationIsTitledWithTheFilesOwnName)
{
    // The byte E9 before a point is not valid UTF-8, so the program holds the name in another form
    // than the one shown. The title must show the replacement character U+FFFD, while an ordinary
    // name appears unchanged.
    const QString clip = renameToBytes(makeClip("in/clip.mp4"), "caf\xe9.mp4");
    ASSERT_NE(clip, scratchPath("in/caf\uFFFD.mp4")) << "the program holds a stand-in for such a name";

    EXPECT_EQ(shown<WindowMediaInfo>(clip)->windowTitle(), scratchPath("in") + "/caf\uFFFD.mp4");
    EXPECT_EQ(shown<WindowMediaInfo>(makeClip("in/plain.mp4"))->windowTitle(), scratchPath("in/plain.mp4"));
}

TEST_F(SmallWindows, MediaInformationWithoutTheToolNamesIt)
{
    const QString clip = makeClip("clip.mp4");
    // PATH is changed after the clip is made, so the change touches the window alone.
    qputenv("PATH", scratchPath("nothing").toUtf8());
    const auto* window = shown<WindowMediaInfo>(clip);

    const auto* missing = window->findChild<QLabel*>();
    ASSERT_TRUE(waitUntil([&] { return missing->isVisible(); }));
    EXPECT_TRUE(missing->text().startsWith("No mediainfo binary found.")) << missing->text().toStdString();
    EXPECT_FALSE(window->findChild<QTreeWidget*>()->isVisible());
}

} // namespace
} // namespace tovicut
