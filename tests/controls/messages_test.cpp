/*
 * Opens messages and questions over a parent window and answers them as a user would. The calls
 * return while the box is still open, so a test finds the box, acts on it and, where another
 * follows, waits until it has gone. Answers come back through callbacks, which write into the
 * test's own variables.
 */
#include "controls/messages.h"

#include "support/message_boxes.h"
#include "support/testing.h"

#include <QLabel>
#include <QTest>
#include <QWindow>

namespace tovicut {
namespace {

TEST(Messages, MarkupInAFileNameIsShownAsItIs)
{
    QWidget window;
    int dismissals = 0;
    showMessage(&window, {"<b>clip</b>.mov", "<img src=x>.mov"}, [&] { ++dismissals; });

    ASSERT_EQ(shownMessage(), "<b>clip</b>.mov");
    // A QLabel left to guess its format would show the first name as a bold "clip.mov", so each
    // label in the box must be set to plain text.
    for (const QLabel* label : shownMessageBox()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text();
    EXPECT_TRUE(clickButton(shownMessageBox(), "OK"));
    EXPECT_EQ(dismissals, 1);
}

TEST(Messages, AQuestionIsAnsweredOnceByAButtonReturnEscapeOrClosing)
{
    QWidget window;
    QStringList answers;
    const auto asked = [&] {
        ask(&window, {{"Which kind?"}, {"Hard", "Soft"}}, [&](const QString& answer) { answers << answer; });
        return shownMessageBox();
    };

    EXPECT_TRUE(clickButton(asked(), "Soft"));
    QTest::keyClick(asked(), Qt::Key_Return);
    // asked() returns whichever box is shown, so the answered one has to be gone before the next
    // question.
    ASSERT_TRUE(waitUntil([] { return !shownMessageBox(); }));
    QTest::keyClick(asked(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !shownMessageBox(); }));
    asked()->close();

    // Return gives the first choice, and Escape and closing give "Cancel", which is not among the
    // choices passed in. Four answers to four questions show that none came twice.
    EXPECT_THAT(answers, testing::ElementsAre("Soft", "Hard", "Cancel", "Cancel"));
}

TEST(Messages, NothingIsCalledWhenTheParentGoesFirst)
{
    {
        QWidget window;
        // The box goes with its parent at the end of this block, and a callback made on the way
        // fails the test by itself.
        ask(&window, {{"Sure?"}, {"Yes"}}, [](const QString& answer) { ADD_FAILURE() << answer; });
    }
    EXPECT_EQ(shownMessageBox(), nullptr);
}

// A window that floats above all others, as the error log does, would hide a message that opened behind it, while the
// message holds the window under it.
TEST(Messages, AMessageFloatsWhileAWindowOfOursFloats)
{
    QWidget window;
    window.show();
    showMessage(&window, {"Alone"});
    ASSERT_EQ(shownMessage(), "Alone");
    EXPECT_FALSE(shownMessageBox()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    shownMessageBox()->close();
    ASSERT_TRUE(waitUntil([] { return !shownMessageBox(); }));

    QWidget log(&window, Qt::Dialog | Qt::WindowStaysOnTopHint);
    // Showing the log creates its window handle; without it the comparison of transient parents
    // below would be with null.
    log.show();
    ask(&window, {{"Above the log?"}, {"Yes"}}, [](const QString&) {});
    ASSERT_EQ(shownMessage(), "Above the log?");
    EXPECT_TRUE(shownMessageBox()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The question was asked over `window`, yet its box must belong to the log that floats above
    // it.
    EXPECT_EQ(shownMessageBox()->windowHandle()->transientParent(), log.windowHandle());
    shownMessageBox()->close();
}

} // namespace
} // namespace tovicut
