/*
 * Checks the terminal windows, which show the output of a batch's jobs while it grows. Text enters
 * through the terminals object, which passes it on to the window of its job; the console view
 * gathers it and puts it in later, unless a reader asks sooner. The view keeps a limited number of
 * lines, so many tests work out which line must be the first one left. CR, LF and CR LF each count
 * as one line end, and the empty line after the last one counts as a line.
 */
#include "tools/terminal_window.h"

#include "model/batch.h"
#include "support/message_boxes.h"
#include "support/testing.h"
#include "tools/console_view.h"
#include "tools/terminal_windows.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>

namespace tovicut {
namespace {

struct Terminal : testing::Test {
    // The output is there before the job joins the batch, so a window opened later must catch up
    // with it.
    JobPtr addJob(const QString& output)
    {
        auto job = std::make_shared<batchObject>();
        job->EncodeTerminalOutput = output;
        batch.add(job);
        return job;
    }

    static QPlainTextEdit& screenOf(const TerminalWindow* window) { return *window->findChild<QPlainTextEdit*>(); }

    Batch batch;
    QWidget owner;
    // Declared after the batch and the owner that it is given, and so destroyed before them.
    TerminalWindows terminals{batch, &owner};
};

TEST_F(Terminal, ClearEmptiesItsOwnJobAfterAnotherWasRemoved)
{
    const JobPtr first = addJob("first");
    const JobPtr second = addJob("second");
    const JobPtr third = addJob("third");
    const QPointer<TerminalWindow> firstWindow = terminals.show(first);
    const TerminalWindow* window = terminals.show(second);

    // The second job moves to the first place and the third to where the second was. A window that
    // kept its row instead of its job would now empty the third.
    batch.remove(first);
    ASSERT_TRUE(clickButton(window, "Clear"));

    EXPECT_TRUE(firstWindow.isNull());
    EXPECT_EQ(screenOf(window).toPlainText(), "");
    EXPECT_EQ(second->EncodeTerminalOutput, "");
    EXPECT_EQ(third->EncodeTerminalOutput, "third");
}

TEST_F(Terminal, OpenedDuringARunItCatchesUpAndSavesWhatItShows)
{
    const JobPtr job = addJob("ffmpeg -i <b>.mov\nframe=1\r");
    terminals.nameAfter(job, "/movies/clip.mp4");
    TerminalWindow* window = terminals.show(job);
    // This CR and the LF that begins the next piece are one line end, so the saved text has no
    // empty line before "done".
    terminals.addText(job, "frame=2\r");
    terminals.addText(job, "\ndone");

    EXPECT_EQ(window->windowTitle(), "clip.mp4");
    // Saved without a wait, so text that is still gathered must be taken in first.
    window->saveLog(scratchPath("log"));
    EXPECT_EQ(contentOf(scratchPath("log")), "ffmpeg -i <b>.mov\nframe=1\nframe=2\ndone");

    // A path below a plain file cannot be created, which makes the saving fail.
    window->saveLog(scratchPath("log") + "/below a file");
    EXPECT_EQ(shownMessage(), "The log file could not be created.");
}

TEST_F(Terminal, SaveAndPrintDoNothingWhileTheJobConverts)
{
    const JobPtr job = addJob("ffmpeg");
    const TerminalWindow* window = terminals.show(job);

    // The flag is set without an announcement, so the window has to look at it when a button is
    // clicked.
    job->IsConverting = true;
    ASSERT_TRUE(clickButton(window, "Save") && clickButton(window, "Print"));
    EXPECT_EQ(window->findChild<QDialog*>(), nullptr);

    job->IsConverting = false;
    ASSERT_TRUE(clickButton(window, "Save"));
    EXPECT_NE(window->findChild<QFileDialog*>(), nullptr);
}

TEST_F(Terminal, FollowsTheEndOnlyWhileTrackingIsOn)
{
    const QString lines = QString("frame\r").repeated(200);
    const JobPtr job = addJob(lines);
    const TerminalWindow* window = terminals.show(job);
    QPlainTextEdit& screen = screenOf(window);
    QScrollBar* bar = screen.verticalScrollBar();

    terminals.addText(job, lines);
    // Two times 200 line ends make 400 lines and the empty one after them.
    ASSERT_TRUE(waitUntil([&] { return screen.blockCount() == 401; }));
    // Without this, a bar that had not moved and had a maximum of 0 would pass the next check.
    EXPECT_GT(bar->value(), 300);
    EXPECT_EQ(bar->value(), bar->maximum());

    // More than the screen keeps leaves it the last lines that it keeps, followed to the end.
    terminals.addText(job, QString("frame\n").repeated(ConsoleView::mostLines + 5000));
    ASSERT_TRUE(waitUntil([&] { return screen.blockCount() == ConsoleView::mostLines; }));
    EXPECT_GT(bar->value(), ConsoleView::mostLines - 100);
    EXPECT_EQ(bar->value(), bar->maximum());

    // The line at the top stays there, as the one above it goes.
    ASSERT_TRUE(clickButton(window, "Track progress"));
    bar->setValue(7);
    terminals.addText(job, "last\n");
    ASSERT_TRUE(waitUntil([&] { return screen.document()->lastBlock().previous().text() == "last"; }));
    // One line came in at the bottom and one went out at the top, so what stood at 7 now stands at
    // 6.
    EXPECT_EQ(bar->value(), 6);
}

/// Numbered lines, every seventh ended by CR LF.
QString numberedLines(int first, int last)
{
    QString lines;
    for (int number = first; number <= last; ++number)
        lines += QString("line %1%2").arg(number).arg(number % 7 == 0 ? "\r\n" : "\n");
    return lines;
}

TEST_F(Terminal, AfterAFloodItShowsAndSavesItsLastLinesInOrder)
{
    QString given = "ffmpeg -i a.mov\r";
    const JobPtr job = addJob(given);
    TerminalWindow* window = terminals.show(job);
    auto& screen = static_cast<ConsoleView&>(screenOf(window));
    // The CR LF pairs are replaced before the single CRs, or each pair would become two line ends.
    // A text shorter than the limit gives a negative count, which is raised to 0 so that nothing
    // is removed.
    const auto lastLines = [](QString text) {
        QStringList lines = text.replace("\r\n", "\n").replace('\r', '\n').split('\n');
        lines.remove(0, std::max<qsizetype>(lines.size() - ConsoleView::mostLines, 0));
        return lines.join('\n');
    };

    // Pieces that end inside lines and between the halves of a CR LF, taken in where the screen is nearly empty, given
    // more than it keeps, full and given a little, and full and given much. The rest is more than the screen keeps.
    const QString flood = numberedLines(1, 150'000);
    qsizetype sent = 0;
    // Sends the flood up to end in pieces. For 100,000 characters these are 70,001 and 29,999; the
    // loop then stands past the end, so sent is set back to it. The ends must be given in rising
    // order.
    const auto give = [&](qsizetype end) {
        for (; sent < end; sent += 70'001) {
            const QString piece = flood.sliced(sent, std::min<qsizetype>(end - sent, 70'001));
            terminals.addText(job, piece);
            given += piece;
        }
        sent = end;
    };
    // The ends fall inside "line", or after the CR of a CR LF. The searches for a CR LF succeed
    // because 20503 and 26005, the lines before, are multiples of 7.
    for (const qsizetype end : {flood.indexOf("line 100\n") + 3, flood.indexOf("\r\nline 20504") + 1,
                                flood.indexOf("line 20601") + 2, flood.indexOf("\r\nline 26006") + 1}) {
        give(end);
        EXPECT_EQ(screen.text(), lastLines(given));
    }
    give(flood.size());

    // No reader asks for it here: it is put in by itself.
    ASSERT_TRUE(waitUntil([&] { return screen.document()->lastBlock().previous().text() == "line 150000"; }));
    EXPECT_EQ(screen.blockCount(), ConsoleView::mostLines);
    window->saveLog(scratchPath("log"));
    EXPECT_EQ(contentOf(scratchPath("log")), lastLines(given));
    EXPECT_TRUE(contentOf(scratchPath("log")).startsWith("line 130002\n"));
}

TEST_F(Terminal, TheTextInViewAndTheSelectionStayWhileAFloodPushesOutTheFirstLines)
{
    // A full screen: the last line is the empty one after the last line end.
    const JobPtr job = addJob(numberedLines(1, ConsoleView::mostLines - 1));
    TerminalWindow* window = terminals.show(job);
    auto& screen = static_cast<ConsoleView&>(screenOf(window));
    ASSERT_TRUE(clickButton(window, "Track progress"));
    const QTextBlock reading = screen.document()->findBlockByNumber(12'000);
    QTextCursor selection(reading);
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    screen.setTextCursor(selection);
    // Set after the cursor, as setting the cursor may scroll the view by itself.
    screen.verticalScrollBar()->setValue(reading.firstLineNumber());
    const auto topLine = [&] { return screen.cursorForPosition({20, 5}).block().text(); };
    ASSERT_EQ(topLine(), "line 12001");

    for (const auto& [first, last] : {std::pair(ConsoleView::mostLines, 26'000), std::pair(26'001, 26'500)}) {
        terminals.addText(job, numberedLines(first, last));
        // Puts the text in at once instead of waiting for the view to do it.
        screen.showGathered();
        EXPECT_EQ(screen.document()->firstBlock().text(), QString("line %1").arg(last - ConsoleView::mostLines + 2));
        EXPECT_EQ(topLine(), "line 12001");
        EXPECT_EQ(screen.textCursor().selectedText(), "line 12001");
    }
}

TEST_F(Terminal, PrintsALongLogOnSeveralPages)
{
    QPrinter printer;
    // The ending .pdf makes QPrinter write a PDF file.
    printer.setOutputFileName(scratchPath("log.pdf"));
    terminals.show(addJob(QString("frame\r").repeated(200)))->PrintText(printer);

    // The line end after "/Page" keeps the "/Pages" entry of the page tree out of the count.
    EXPECT_THAT(contentOf(printer.outputFileName()).count("/Type /Page\n"),
                testing::AllOf(testing::Gt(1), testing::Lt(6)));
}

} // namespace
} // namespace tovicut
