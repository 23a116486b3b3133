/*
 * Drives small widgets through Qt's own events and checks what a user would meet: palettes, shown
 * text, the widget under a point, an opened page or a message. The help test passes in a desktop
 * that records the URLs it is asked to open. Its flag then plays a computer without a browser,
 * which turns the request into a message box.
 */
#include "controls/eliding_label.h"
#include "controls/fade_transition.h"
#include "controls/help_book.h"
#include "controls/theme.h"
#include "platform/special_folders.h"
#include "support/message_boxes.h"
#include "support/recording_desktop.h"
#include "support/testing.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace tovicut {
namespace {

TEST(Theme, TheDarkLookReachesLaterChildrenAndTheirMenus)
{
    QWidget window;
    applyDarkLook(&window);
    auto* button = new QPushButton(&window);
    auto* menu = new QMenu(button);
    // A menu that has not been shown takes on its final look only when it is polished, so that is
    // forced before its palette is read.
    menu->ensurePolished();

    EXPECT_GT(button->palette().color(QPalette::ButtonText).lightness(), 200);
    EXPECT_EQ(menu->palette().color(QPalette::Window), Colours::darkWindow);
}

TEST(Theme, TheScrollKnobCanBeDraggedFromEndToEnd)
{
    QScrollBar bar(Qt::Vertical);
    // With 150,000 values on 300 pixels, one pixel stands for at least 500 of them: a knob that
    // halts a pixel short misses the maximum.
    bar.setRange(0, 150'000);
    bar.resize(12, 300);
    bar.show();

    QTest::mousePress(&bar, Qt::LeftButton, {}, {6, 5});
    QTest::mouseMove(&bar, {6, 299});
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {6, 299});
    EXPECT_EQ(bar.value(), bar.maximum());
}

TEST(ElidingLabel, ShortensOnlyWhatDoesNotFit)
{
    ElidingLabel label("A rather long name of a recording.mov");
    label.adjustSize();
    EXPECT_EQ(label.shownText(), label.text());

    label.resize(80, 20);
    EXPECT_TRUE(label.shownText().endsWith(u'…'));
}

TEST(FadeTransition, LetsClicksThroughAndGoesByItself)
{
    QWidget window;
    auto* button = new QPushButton("Page", &window);
    window.show();

    FadeTransition::Perform(&window);
    // Checked first, since the wait below would succeed at once if no fade had been made.
    ASSERT_NE(window.findChild<FadeTransition*>(), nullptr);
    // childAt passes over widgets that are transparent to the mouse, so it finds the button
    // although the fade is a child of the same window.
    EXPECT_EQ(window.childAt(button->geometry().center()), button);
    EXPECT_TRUE(waitUntil([&] { return !window.findChild<FadeTransition*>(); }));
}

TEST(HelpBook, OpensARealFileBesideThePagesThatItLinksTo)
{
    RecordingDesktop desktop;
    QWidget window;
    window.show();
    OpenHelpBook(&window, desktop, HelpPage::GettingStarted);

    ASSERT_EQ(desktop.opened.size(), 1);
    const QFileInfo page(desktop.opened[0].toLocalFile());
    EXPECT_THAT(contentOf(page.filePath()), Holds("Getting started with Tovicut"));
    EXPECT_THAT(namesIn(page.path()), testing::IsSupersetOf({"help.css", "tovicuthelp.html"}));
    EXPECT_EQ(page.absolutePath(), QDir(cacheFolder() + "/help").absolutePath()) << "The program has one cache folder.";
    EXPECT_EQ(shownMessage(), "");

    // Without a browser the user learns where the page is.
    desktop.opens = false;
    OpenHelpBook(&window, desktop, HelpPage::UserGuide);
    ASSERT_TRUE(waitUntil([] { return shownMessage() == "No web browser found."; }));
    // The folder is still that of the first request: both pages have to lie in the same one.
    EXPECT_THAT(shownMessageBox()->informativeText(), Holds(page.dir().filePath("tovicuthelp.html")));
}

} // namespace
} // namespace tovicut
