#include "app/tovicut.h"

#include "mainwindow/front_screen.h"
#include "platform/child_process.h"
#include "platform/special_folders.h"
#include "preferences/preferences_file.h"
#include "support/app_test.h"
#include "support/inspection.h"
#include "tools/installation_guide.h"

#include <QClipboard>
#include <QLineEdit>
#include <QScopeGuard>

namespace tovicut {
namespace {

TEST(Executable, ConvertsItsArgumentsAndQuits)
{
    Preferences preferences{.PrefMaxBatchThreads = 1,
                            .PrefStartEncodingAfterAddingFiles = true,
                            .PrefAfterFinished = AfterFinished::Quit,
                            .AutoCheckUpdate = false};
    registerFFmpeg(preferences, testFFmpeg());
    SavePreferences(preferences, {});
    makeClip("in/-first.mov", {.size = "64x48"});
    makeClip("in/-first.avi", {.size = "96x64"});
    makeClip("in/it's third.mkv");

    std::optional<ProcessResult> ending;
    QObject owner;
    runProgram({.program = TOVICUT_EXECUTABLE,
                .arguments = {"-first.mov", "-first.avi", "it's third.mkv"},
                .workingFolder = scratchPath("in")},
               &owner, [&](const ProcessResult& result, const QString&) { ending = result; });

    ASSERT_TRUE(waitUntil([&] { return ending.has_value(); }));
    EXPECT_TRUE(ending->succeeded());
    EXPECT_EQ(ffprobe(moviesFolder() + "/-first.mp4").size(), "64x48");
    EXPECT_EQ(ffprobe(moviesFolder() + "/-first_0.mp4").size(), "96x64");
    EXPECT_EQ(ffprobe(moviesFolder() + "/it's third.mp4").codecs(), "h264 aac");
}

TEST(FirstStart, WithoutFFmpegTheGuideComesBeforeTheFirstSteps)
{
    const auto restorePath = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    qputenv("PATH", scratchPath("nothing").toUtf8());
    RecordingDesktop desktop;
    Tovicut app(desktop);

    app.start();
    EXPECT_FALSE(app.window().isVisible());
    ASSERT_TRUE(clickButton(app.window().findChild<WindowHowToInstall*>(), "Got It !"));

    EXPECT_TRUE(app.window().findChild<GettingStartedScreen*>()->isVisible());
    EXPECT_TRUE(QFileInfo(applicationFolder()).isDir());
}

TEST_F(AppTest, QuittingWritesThePreferences)
{
    bool finished = false;
    QObject::connect(&app, &Tovicut::finished, [&] { finished = true; });
    preferences.PrefKeepDate = true;
    window.resize(1000, 555);

    chooseMenuItem("FileQuit");

    EXPECT_TRUE(finished);
    Preferences stored;
    NewJobDefaults defaults;
    LoadPreferences(stored, defaults);
    EXPECT_TRUE(stored.PrefKeepDate);
    EXPECT_EQ(stored.mainWindowSize, QSize(1000, 555));
}

TEST_F(AppTest, MenuItemsReachWhicheverWindowHasTheFocus)
{
    addClips(2);
    chooseMenuItem("EditSelectAll");
    EXPECT_EQ(list.selectedJobs().size(), 2U);

    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(waitUntil([&] { return field.hasFocus(); }));
    QApplication::clipboard()->setText("pasted");
    chooseMenuItem("EditPaste");
    EXPECT_EQ(field.text(), "pasted");
    chooseMenuItem("EditSelectAll");
    chooseMenuItem("EditClear");
    EXPECT_EQ(field.text(), "");

    QTest::keyClick(&field, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(shownMessage(), "You cannot copy settings from multiple files");
}

TEST_F(AppTest, TheFrontScreenLinksOpenTheUserGuideAndThePreferences)
{
    ASSERT_TRUE(clickButton(&window.frontScreen(), "User Guide"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().fileName(), "tovicuthelp.html");

    // This build names no tutorials on the web, so the Help menu's item opens the same guide.
    const auto* tutorials = window.findChild<QAction*>("HelpTutorials");
    ASSERT_TRUE(tutorials && tutorials->isVisible());
    chooseMenuItem("HelpTutorials");
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened.last().fileName(), "tovicuthelp.html");

    ASSERT_TRUE(clickButton(&window.frontScreen(), "Preferences"));
    const auto* preferencesWindow = window.findChild<WindowPreferences*>();
    ASSERT_NE(preferencesWindow, nullptr);
    EXPECT_TRUE(preferencesWindow->isVisible());

    // Nor an update feed, so there is no check that could only fail.
    EXPECT_FALSE(window.findChild<QAction*>("CheckUpdate")->isVisible());
    EXPECT_FALSE(preferencesWindow->findChild<QAction*>("ToolItemCheckUpdate")->isVisible());
}

} // namespace
} // namespace tovicut
