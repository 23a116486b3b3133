#include "app/tovicut.h"

#include "mainwindow/front_screen.h"
#include "platform/child_process.h"
#include "platform/single_program.h"
#include "platform/special_folders.h"
#include "preferences/preferences_file.h"
#include "support/app_test.h"
#include "support/inspection.h"
#include "tools/installation_guide.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLineEdit>
#include <QProcess>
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

/// A program of the scratch home, or of another one, that runs beside the test.
struct RunningProgram {
    RunningProgram(const QStringList& files, const QMap<QString, QString>& environment = {})
    {
        runProgram({.program = TOVICUT_EXECUTABLE, .arguments = files, .environment = environment}, &owner,
                   [this](const ProcessResult& result, const QString& text) {
                       ending = result;
                       messages = text;
                   });
    }

    [[nodiscard]] bool endedWell() const
    {
        return waitUntil([&] { return ending.has_value(); }) && ending->succeeded();
    }

    QObject owner;
    std::optional<ProcessResult> ending;
    QString messages;
};

/// With a session bus of its own, or with none at all.
class OneProgram : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        Preferences preferences{.PrefStartEncodingAfterAddingFiles = true,
                                .PrefAfterFinished = AfterFinished::Quit,
                                .AutoCheckUpdate = false};
        registerFFmpeg(preferences, testFFmpeg());
        SavePreferences(preferences, {});
        if (!GetParam())
            return;

        const QString address = "unix:path=" + scratchPath("../run/bus");
        m_bus.start(findProgram("dbus-daemon"), {"--session", "--nofork", "--print-address", "--address=" + address});
        ASSERT_TRUE(m_bus.waitForReadyRead(10'000)) << m_bus.readAllStandardError().toStdString();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }

    void TearDown() override
    {
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    /// Whether the program of the scratch home has come far enough to take files.
    [[nodiscard]] static bool isReady()
    {
        if (!GetParam())
            return QFileInfo::exists(SingleProgram::socketPath());
        const QDBusConnection bus =
            QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "test");
        return bus.interface()->isServiceRegistered(SingleProgram::serviceName()).value();
    }

private:
    QProcess m_bus;
};

TEST_P(OneProgram, ALaterStartHandsOverItsFilesAndAnotherHomeHasItsOwnProgram)
{
    RunningProgram first({});
    ASSERT_TRUE(waitUntil(&OneProgram::isReady));

    // Another user, with preferences and a runtime folder of its own.
    const QString other = scratchPath("other");
    QMap<QString, QString> otherHome;
    for (const char* folder :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        otherHome[folder] = other + '/' + folder;
        QDir().mkpath(otherHome[folder]);
        QFile::setPermissions(otherHome[folder], QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFile::copy(preferencesPath(), otherHome["XDG_CONFIG_HOME"] + '/' + QFileInfo(preferencesPath()).fileName());
    RunningProgram beside({makeClip("beside.mov")}, otherHome);
    ASSERT_TRUE(beside.endedWell()) << beside.messages.toStdString();
    const QString videos = QDir::home().relativeFilePath(moviesFolder());
    EXPECT_EQ(ffprobe(otherHome["HOME"] + '/' + videos + "/beside.mp4").codecs(), "h264 aac");

    RunningProgram second({makeClip("handed over.mov")});
    ASSERT_TRUE(second.endedWell()) << second.messages.toStdString();
    EXPECT_FALSE(first.ending.has_value());
    ASSERT_TRUE(first.endedWell()) << first.messages.toStdString();
    EXPECT_EQ(ffprobe(moviesFolder() + "/handed over.mp4").codecs(), "h264 aac");
}

INSTANTIATE_TEST_SUITE_P(Session, OneProgram, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& bus) {
                             return bus.param ? "OnTheBus" : "WithoutABus";
                         });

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
