/*
 * Runs a complete Tovicut object against an UpdateServer and answers its windows by clicking their
 * buttons. The first test has a real bundle made, offers its archive as the update and follows the
 * installation until a program runs from the new copy; the second stops at the offer and quits.
 * Both count the finished signal, which has to come exactly once.
 */
#include "app/tovicut.h"
#include "media/ffmpeg_installation.h"
#include "preferences/preferences_file.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "update/bundle.h"
#include "update_server.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>

#include <csignal>

namespace tovicut {
namespace {

using testing::ElementsAre;

/// The process that runs this executable, or 0.
pid_t processOf(const QString& executable)
{
    // The exe links in /proc name the file with its symbolic links resolved, so the path compared
    // with them has to be canonical too.
    const QString path = QFileInfo(executable).canonicalFilePath();
    for (const QString& name : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        if (QFile::symLinkTarget("/proc/" + name + "/exe") == path)
            return name.toInt();
    }
    return 0;
}

TEST(Relaunch, TheRealBundleReplacesItselfOnceNothingConverts)
{
    const QString folder = scratchPath("my apps");
    const QString bundle = bundleIn(folder);
    const ProgramOutput made =
        runAndWait(TOVICUT_CMAKE, {"-DBUILD=" TOVICUT_BUILD_FOLDER, "-DOUTPUT=" + folder, "-P", TOVICUT_BUNDLE_SCRIPT});
    ASSERT_EQ(made.exitCode, 0) << made.messages;
    // Added to the installed copy only, not to the archive. Where this file turns up later tells
    // the old copy from the new one.
    makeFile("my apps/Tovicut.app/old");
    UpdateServer server;
    server.serveFeed(server.serveArchive(contentOf(folder + "/Tovicut.zip")));

    RecordingDesktop desktop;
    Tovicut app(desktop, {server.address("/feed"), "5.0.3", bundle});
    const QSignalSpy finished(&app, &Tovicut::finished);
    registerFFmpeg(app.workspace().preferences, testFFmpeg());
    app.start();
    // The new program reads this, and so asks no real server.
    app.workspace().preferences.AutoCheckUpdate = false;
    ASSERT_TRUE(clickWhenSaid(offerHeadline, "Install Update"));

    const auto job = std::make_shared<batchObject>();
    // A job that is converting holds the installation back: the click on the install button leads
    // to a message, and the marker is still in the bundle afterwards.
    job->IsConverting = true;
    app.workspace().batch.add(job);
    ASSERT_TRUE(clickWhenSaid("Ready to Install", "Install and Relaunch"));
    ASSERT_TRUE(clickWhenSaid("Encoding is in progress.", "OK"));
    EXPECT_THAT(namesIn(bundle), Holds("old"));

    job->IsConverting = false;
    ASSERT_TRUE(clickWhenSaid("Ready to Install", "Install and Relaunch"));
    const pid_t relaunched = processOf(executableOf(bundle));
    ASSERT_NE(relaunched, 0);
    ::kill(relaunched, SIGKILL);

    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(QFile::exists(preferencesPath()));
    EXPECT_THAT(namesIn(folder), ElementsAre("Tovicut.app", "Tovicut.zip"));
    EXPECT_THAT(namesIn(bundle), ElementsAre("Contents"));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    // The replaced copy lands in the trash under the version that was running, with its marker
    // still inside.
    EXPECT_THAT(namesIn(trash + "/Tovicut (5.0.3).app"), ElementsAre("Contents", "old"));
}

TEST(Relaunch, TheMenuItemChecksAndTheOfferCanQuit)
{
    UpdateServer server;
    server.serveFeed({{"version", "6"}});
    RecordingDesktop desktop;
    Tovicut app(desktop, {server.address("/feed"), "5.0.3"});
    const QSignalSpy finished(&app, &Tovicut::finished);

    auto* checkForUpdates = app.window().findChild<QAction*>("CheckUpdate");
    EXPECT_TRUE(checkForUpdates->isVisible());
    checkForUpdates->trigger();

    ASSERT_TRUE(clickWhenSaid(offerHeadline, "Quit"));
    EXPECT_EQ(finished.size(), 1);
}

} // namespace
} // namespace tovicut
