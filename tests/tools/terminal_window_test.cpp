#include "tools/terminal_window.h"

#include "model/batch.h"
#include "support/message_boxes.h"
#include "support/testing.h"
#include "tools/terminal_windows.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>

namespace tovicut {
namespace {

struct Terminal : testing::Test {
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
    TerminalWindows terminals{batch, &owner};
};

TEST_F(Terminal, ClearEmptiesItsOwnJobAfterAnotherWasRemoved)
{
    const JobPtr first = addJob("first");
    const JobPtr second = addJob("second");
    const JobPtr third = addJob("third");
    const QPointer<TerminalWindow> firstWindow = terminals.show(first);
    const TerminalWindow* window = terminals.show(second);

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
    terminals.addText(job, "frame=2\r");
    terminals.addText(job, "\ndone");

    EXPECT_EQ(window->windowTitle(), "clip.mp4");
    window->saveLog(scratchPath("log"));
    EXPECT_EQ(contentOf(scratchPath("log")), "ffmpeg -i <b>.mov\nframe=1\nframe=2\ndone");

    window->saveLog(scratchPath("log") + "/below a file");
    EXPECT_EQ(shownMessage(), "The log file could not be created.");
}

TEST_F(Terminal, SaveAndPrintDoNothingWhileTheJobConverts)
{
    const JobPtr job = addJob("ffmpeg");
    const TerminalWindow* window = terminals.show(job);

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
    QScrollBar* bar = screenOf(window).verticalScrollBar();

    terminals.addText(job, lines);
    EXPECT_GT(bar->value(), 300);
    EXPECT_EQ(bar->value(), bar->maximum());

    ASSERT_TRUE(clickButton(window, "Track progress"));
    bar->setValue(7);
    terminals.addText(job, lines);
    EXPECT_EQ(bar->value(), 7);
}

TEST_F(Terminal, PrintsALongLogOnSeveralPages)
{
    QPrinter printer;
    printer.setOutputFileName(scratchPath("log.pdf"));
    terminals.show(addJob(QString("frame\r").repeated(200)))->PrintText(printer);

    EXPECT_THAT(contentOf(printer.outputFileName()).count("/Type /Page\n"),
                testing::AllOf(testing::Gt(1), testing::Lt(6)));
}

} // namespace
} // namespace tovicut
