#include "controls/messages.h"

#include "support/message_boxes.h"
#include "support/testing.h"

#include <QLabel>
#include <QTest>

namespace tovicut {
namespace {

TEST(Messages, MarkupInAFileNameIsShownAsItIs)
{
    QWidget window;
    int dismissals = 0;
    showMessage(&window, {"<b>clip</b>.mov", "<img src=x>.mov"}, [&] { ++dismissals; });

    ASSERT_EQ(shownMessage(), "<b>clip</b>.mov");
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
    ASSERT_TRUE(waitUntil([] { return !shownMessageBox(); }));
    QTest::keyClick(asked(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !shownMessageBox(); }));
    asked()->close();

    EXPECT_THAT(answers, testing::ElementsAre("Soft", "Hard", "Cancel", "Cancel"));
}

TEST(Messages, NothingIsCalledWhenTheParentGoesFirst)
{
    {
        QWidget window;
        ask(&window, {{"Sure?"}, {"Yes"}}, [](const QString& answer) { ADD_FAILURE() << answer; });
    }
    EXPECT_EQ(shownMessageBox(), nullptr);
}

} // namespace
} // namespace tovicut
