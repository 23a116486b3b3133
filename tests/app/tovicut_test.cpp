#include "app/tovicut.h"

#include "mainwindow/front_screen.h"
#include "platform/child_process.h"
#include "platform/name_bytes.h"
#include "platform/single_program.h"
#include "platform/socket_address.h"
#include "platform/special_folders.h"
#include "preferences/preferences_file.h"
#include "support/app_test.h"
#include "support/inspection.h"
#include "support/session_bus.h"
#include "tools/installation_guide.h"
#include "tools/no_ffmpeg_window.h"

#include <QClipboard>
#include <QLineEdit>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>

#include <algorithm>
#include <csignal>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(Executable, AnArgumentThatIsNotUtf8IsConvertedUnderItsOwnBytes)
{
    Preferences preferences{
        .PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit, .AutoCheckUpdate = false};
    registerFFmpeg(preferences, testFFmpeg());
    SavePreferences(preferences, {});
    renameToBytes(makeClip("in/cafe.mov"), "caf\xe9.mov");
    // A list of arguments is text to Qt, and a script is not.
    const QString start = makeScript("start", "cd " + QFile::encodeName(scratchPath("in")) + " && exec "
                                                  + TOVICUT_EXECUTABLE + " 'caf\xe9.mov'");

    std::optional<ProcessResult> ending;
    QObject owner;
    runProgram({.program = start}, &owner, [&](const ProcessResult& result, const QString&) { ending = result; });

    ASSERT_TRUE(waitUntil([&] { return ending.has_value(); }));
    EXPECT_TRUE(ending->succeeded());
    const QString testsOwnLinks = "tovicut-names-" + QString::number(getpid());
    EXPECT_THAT(namesIn(qEnvironmentVariable("XDG_RUNTIME_DIR")).filter("tovicut-names"),
                testing::AnyOf(testing::IsEmpty(), testing::ElementsAre(testsOwnLinks)))
        << "its links go with the program";
    EXPECT_THAT(byteNamesIn(moviesFolder()), testing::ElementsAre("caf\xe9.mp4"));
    EXPECT_EQ(ffprobe(pathFromBytes(QFile::encodeName(moviesFolder()) + "/caf\xe9.mp4")).codecs(), "h264 aac");
}

/// A program of the scratch home, or of another one, that runs beside the test.
struct RunningProgram {
    RunningProgram(const QStringList& files, const QMap<QString, QString>& environment = {})
        : process(runProgram({.program = TOVICUT_EXECUTABLE, .arguments = files, .environment = environment}, &owner,
                             [this](const ProcessResult& result, const QString& text) {
                                 ending = result;
                                 messages = text;
                             }))
    {
    }

    [[nodiscard]] bool endedWell() const
    {
        return waitUntil([&] { return ending.has_value(); }) && ending->succeeded();
    }

    QObject owner;
    QPointer<ChildProcess> process;
    std::optional<ProcessResult> ending;
    QString messages;
};

/// Whether the program of the scratch preferences has come far enough to take files.
bool programIsReady()
{
    QLocalSocket socket;
    const SocketAddress address(SingleProgram(preferencesPath()).socketName());
    socket.connectToServer(address.address());
    return socket.waitForConnected(100);
}

/// The files that runs are writing into `folder`: each in the private folder of its run.
QStringList filesBeingWritten(const QString& folder)
{
    QStringList files;
    for (const QString& run : QDir(folder).entryList({".tovicut-*"}, QDir::Dirs | QDir::Hidden)) {
        for (const QString& name : namesIn(folder + '/' + run))
            files << folder + '/' + run + '/' + name;
    }
    return files;
}

/// Whether each of that many files has something in it.
bool areWritten(const QStringList& files, qsizetype count)
{
    return files.size() == count
           && std::ranges::all_of(files, [](const QString& file) { return QFileInfo(file).size() > 0; });
}

/// A folder of the user's own, as a runtime folder must be.
QString privateFolder(const QString& name)
{
    const QString path = scratchPath(name);
    QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

/// Starts of the program that convert what they are given and then quit, from shells that may each have a session
/// bus of their own.
class ProgramStarts : public testing::Test {
protected:
    void SetUp() override
    {
        Preferences preferences{.PrefStartEncodingAfterAddingFiles = true,
                                .PrefAfterFinished = AfterFinished::Quit,
                                .AutoCheckUpdate = false};
        registerFFmpeg(preferences, testFFmpeg());
        SavePreferences(preferences, {});
    }

    /// The environment of a shell with no bus, or with the first or the second of two.
    QMap<QString, QString> session(int bus)
    {
        if (bus == 0)
            return {};
        std::optional<SessionBus>& daemon = m_buses.at(bus - 1);
        if (!daemon)
            daemon.emplace(QString("%1/bus-%2").arg(privateFolder("../buses"), QString::number(bus)));
        return {{"DBUS_SESSION_BUS_ADDRESS", daemon->address()}};
    }

private:
    std::array<std::optional<SessionBus>, 2> m_buses;
};

struct Pairing {
    const char* name;
    int firstBus;
    int laterBus;
    bool laterRuntimeFolder;
};

class OneProgram : public ProgramStarts, public testing::WithParamInterface<Pairing> {};

TEST_P(OneProgram, ALaterStartHandsOverItsFilesAndAnotherHomeHasItsOwnProgram)
{
    const QMap<QString, QString> firstSession = session(GetParam().firstBus);
    RunningProgram first({}, firstSession);
    ASSERT_TRUE(waitUntil(&programIsReady));

    // Another user, with preferences and a runtime folder of its own, on the same bus.
    const QString other = scratchPath("other");
    QMap<QString, QString> otherHome = firstSession;
    for (const char* folder :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        otherHome[folder] = privateFolder("other/" + QString(folder));
    }
    QFile::copy(preferencesPath(), otherHome["XDG_CONFIG_HOME"] + '/' + QFileInfo(preferencesPath()).fileName());
    RunningProgram beside({makeClip("beside.mov")}, otherHome);
    ASSERT_TRUE(beside.endedWell()) << beside.messages.toStdString();
    const QString videos = QDir::home().relativeFilePath(moviesFolder());
    EXPECT_EQ(ffprobe(otherHome["HOME"] + '/' + videos + "/beside.mp4").codecs(), "h264 aac");

    QMap<QString, QString> laterSession = session(GetParam().laterBus);
    if (GetParam().laterRuntimeFolder)
        laterSession["XDG_RUNTIME_DIR"] = privateFolder("../run-of-another-shell");
    RunningProgram later({makeClip("handed over.mov")}, laterSession);
    ASSERT_TRUE(later.endedWell()) << later.messages.toStdString();
    EXPECT_FALSE(first.ending.has_value());
    ASSERT_TRUE(first.endedWell()) << first.messages.toStdString();
    EXPECT_EQ(ffprobe(moviesFolder() + "/handed over.mp4").codecs(), "h264 aac");
}

INSTANTIATE_TEST_SUITE_P(Session, OneProgram,
                         testing::Values(Pairing{"OnOneBus", 1, 1, false}, Pairing{"BusThenNone", 1, 0, false},
                                         Pairing{"NoneThenBus", 0, 1, false}, Pairing{"TwoRuntimeFolders", 0, 0, true},
                                         Pairing{"TwoBusesAndTwoRuntimeFolders", 1, 2, true}),
                         [](const testing::TestParamInfo<Pairing>& pairing) { return pairing.param.name; });

/// What the running program does once a later start has waited for its answer for longer than a start waits in the
/// first place.
enum class AfterTheWait { GoesOn, Crashes };

class ABusyProgram : public ProgramStarts, public testing::WithParamInterface<AfterTheWait> {};

// On the bus, a start exits once the running program has taken its file; where that program goes without it, the start
// converts it itself.
TEST_P(ABusyProgram, TakesTheFileOfALaterStartOrLeavesItToThatStart)
{
    const QMap<QString, QString> bus = session(1);
    RunningProgram first({}, bus);
    ASSERT_TRUE(waitUntil(&programIsReady));
    const auto firstProcess = static_cast<pid_t>(first.process->processId());
    ::kill(firstProcess, SIGSTOP);

    RunningProgram later({makeClip("handed over.mov")}, bus);
    bool isWaiting = false;
    QObject::connect(later.process, &ChildProcess::lineReceived, &later.owner,
                     [&](QStringView line) { isWaiting = isWaiting || line.contains(u"has not taken the files yet"); });
    ASSERT_TRUE(waitUntil([&] { return isWaiting || later.ending.has_value(); }));
    EXPECT_FALSE(later.ending.has_value()) << "it waits for the program to take its file";

    if (GetParam() == AfterTheWait::Crashes)
        ::kill(firstProcess, SIGKILL);
    else
        ::kill(firstProcess, SIGCONT);
    ASSERT_TRUE(later.endedWell()) << later.messages.toStdString();
    if (GetParam() == AfterTheWait::GoesOn) {
        EXPECT_FALSE(first.ending.has_value());
        ASSERT_TRUE(first.endedWell()) << first.messages.toStdString();
    }
    EXPECT_EQ(ffprobe(moviesFolder() + "/handed over.mp4").codecs(), "h264 aac");
}

INSTANTIATE_TEST_SUITE_P(OnTheBus, ABusyProgram, testing::Values(AfterTheWait::GoesOn, AfterTheWait::Crashes),
                         [](const testing::TestParamInfo<AfterTheWait>& after) {
                             return after.param == AfterTheWait::GoesOn ? "GoesOn" : "Crashes";
                         });

class AnEndingProgram : public ProgramStarts, public testing::WithParamInterface<int> {};

// A program that a signal ends stops its runs and converts nothing more: a file handed over meanwhile is the later
// start's to convert.
TEST_P(AnEndingProgram, LeavesTheFileOfALaterStartToThatStart)
{
    Preferences preferences{
        .PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit, .AutoCheckUpdate = false};
    // The first conversion hears that it is to stop, and then keeps the program waiting until it is killed.
    const QString script = QString("case \"$*\" in *' -y '*) [ -e \"$HOME/running\" ] && exec '%1' \"$@\"\n"
                                   "touch \"$HOME/running\"; read q; touch \"$HOME/asked\"; exec sleep 600;; esac\n"
                                   "exec '%1' \"$@\"\n");
    registerFFmpeg(preferences, makeScript("stopping/ffmpeg", script.arg(testFFmpeg()).toUtf8()));
    SavePreferences(preferences, {});
    const QMap<QString, QString> bus = session(GetParam());
    RunningProgram first({makeClip("first.mov")}, bus);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(scratchPath("running")); }));
    ::kill(static_cast<pid_t>(first.process->processId()), SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(scratchPath("asked")); }));

    RunningProgram later({makeClip("handed over.mov")}, bus);
    ASSERT_TRUE(later.endedWell()) << later.messages.toStdString();
    ASSERT_TRUE(first.endedWell()) << first.messages.toStdString();
    EXPECT_EQ(ffprobe(moviesFolder() + "/handed over.mp4").codecs(), "h264 aac");
    EXPECT_FALSE(QFileInfo::exists(moviesFolder() + "/first.mp4"));
    EXPECT_THAT(later.messages, testing::Not(Holds("cannot be reached"))) << "it waited for the program to end";
}

INSTANTIATE_TEST_SUITE_P(Session, AnEndingProgram, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& bus) { return bus.param == 0 ? "NoBus" : "OnABus"; });

TEST_F(ProgramStarts, TheLockOfAProgramThatWasKilledIsTakenOver)
{
    RunningProgram killed({}, session(1));
    ASSERT_TRUE(waitUntil(&programIsReady));
    killed.process->kill();
    ASSERT_TRUE(waitUntil([&] { return killed.ending.has_value(); }));
    ASSERT_TRUE(QFileInfo::exists(preferencesPath() + ".lock"));

    RunningProgram next({makeClip("after a crash.mov")}, session(1));
    ASSERT_TRUE(next.endedWell()) << next.messages.toStdString();
    EXPECT_EQ(ffprobe(moviesFolder() + "/after a crash.mp4").codecs(), "h264 aac");
}

TEST_F(ProgramStarts, WhatAProgramThatWasKilledWasWritingIsRemovedAtTheNextStart)
{
    Preferences preferences{.PrefStartEncodingAfterAddingFiles = true,
                            .PrefAfterFinished = AfterFinished::Quit,
                            .PrefAddToiTunes = true,
                            .AutoCheckUpdate = false};
    const QString script = QString("case \"$*\" in *' -y '*) exec '%1' -re \"$@\";; esac; exec '%1' \"$@\"\n");
    registerFFmpeg(preferences, makeScript("slow/ffmpeg", script.arg(testFFmpeg()).toUtf8()));
    SavePreferences(preferences, {});
    // Named as the program names its folders, but not made by it.
    const QString kept =
        makeFile(QDir::home().relativeFilePath(moviesFolder()) + "/.tovicut-keep01/mine.txt", "not the program's");
    // The copy of the first output into the music library goes on until the program is killed.
    const QString copier = makeScript("slow copy/head", "/usr/bin/head -c 1000; exec sleep 600");
    {
        RunningProgram killed({makeClip("song.mov"), makeClip("a.mov", {.seconds = 60})},
                              {{"PATH", QFileInfo(copier).path() + ':' + qEnvironmentVariable("PATH")}});
        ASSERT_TRUE(waitUntil([&] {
            return areWritten(filesBeingWritten(moviesFolder()), 2) && areWritten(filesBeingWritten(musicFolder()), 1);
        }));
        killed.process->kill();
        ASSERT_TRUE(waitUntil([&] { return killed.ending.has_value(); }));
    }
    ASSERT_EQ(filesBeingWritten(moviesFolder()).size(), 2);
    ASSERT_EQ(filesBeingWritten(musicFolder()).size(), 1);

    registerFFmpeg(preferences, testFFmpeg());
    SavePreferences(preferences, {});
    RunningProgram next({makeClip("after a crash.mov")});
    ASSERT_TRUE(next.endedWell()) << next.messages.toStdString();
    EXPECT_THAT(filesBeingWritten(moviesFolder()), testing::ElementsAre(kept));
    EXPECT_THAT(namesIn(moviesFolder()), testing::ElementsAre(".tovicut-keep01", "after a crash.mp4", "song.mp4"));
    EXPECT_THAT(namesIn(musicFolder()), testing::ElementsAre("after a crash.mp4"));
}

TEST_F(ProgramStarts, AnEndingSignalStopsTheRunsAsStopDoesAndSavesThePreferences)
{
    Preferences preferences{
        .PrefMaxBatchThreads = 2, .PrefStartEncodingAfterAddingFiles = true, .AutoCheckUpdate = false};
    // Each conversion reads its source in real time, so that all three run when the signal comes.
    const QString script = QString("case \"$*\" in *' -y '*) exec '%1' -re \"$@\";; esac; exec '%1' \"$@\"\n");
    registerFFmpeg(preferences, makeScript("slow/ffmpeg", script.arg(testFFmpeg()).toUtf8()));
    SavePreferences(preferences, {});
    const QString source = makeClip("a.mov", {.seconds = 60});
    const QStringList sources{source, source, source};

    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        const QDateTime before = QFileInfo(preferencesPath()).lastModified();
        RunningProgram program(sources);
        ASSERT_TRUE(waitUntil([&] { return areWritten(filesBeingWritten(moviesFolder()), 3); })) << number;

        ::kill(static_cast<pid_t>(program.process->processId()), number);
        ASSERT_TRUE(program.endedWell()) << program.messages.toStdString();
        EXPECT_THAT(namesIn(moviesFolder()), testing::IsEmpty()) << number;
        EXPECT_FALSE(QFileInfo::exists(preferencesPath() + ".lock"));
        EXPECT_GT(QFileInfo(preferencesPath()).lastModified(), before);
    }
}

TEST_F(ProgramStarts, ASignalThatWasIgnoredAtTheStartStaysIgnored)
{
    Preferences preferences{
        .PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit, .AutoCheckUpdate = false};
    const QString script = QString("case \"$*\" in *' -y '*) exec '%1' -re \"$@\";; esac; exec '%1' \"$@\"\n");
    registerFFmpeg(preferences, makeScript("slow/ffmpeg", script.arg(testFFmpeg()).toUtf8()));
    SavePreferences(preferences, {});
    // As `nohup` starts a program.
    const QString start = makeScript("start", "trap '' HUP; exec " + QByteArray(TOVICUT_EXECUTABLE) + " \"$@\"");

    std::optional<ProcessResult> ending;
    QObject owner;
    const QPointer<ChildProcess> program =
        runProgram({.program = start, .arguments = {makeClip("a.mov", {.seconds = 3})}}, &owner,
                   [&](const ProcessResult& result, const QString&) { ending = result; });
    ASSERT_TRUE(waitUntil([&] { return areWritten(filesBeingWritten(moviesFolder()), 1); }));

    ::kill(static_cast<pid_t>(program->processId()), SIGHUP);
    ASSERT_TRUE(waitUntil([&] { return ending.has_value(); }));
    EXPECT_TRUE(ending->succeeded());
    EXPECT_EQ(ffprobe(moviesFolder() + "/a.mp4").codecs(), "h264 aac") << "the conversion went on to its end";
}

TEST_F(ProgramStarts, AStartThatCannotReachTheHolderConvertsButLeavesThePreferencesAlone)
{
    // A holder of the lock that answers neither on a bus nor on the socket, made as the program makes it: one that
    // others could open says nothing of who holds it.
    QLockFile holder(preferencesPath() + ".lock");
    const mode_t earlier = ::umask(077);
    const bool isLocked = holder.tryLock(0);
    ::umask(earlier);
    ASSERT_TRUE(isLocked);
    const QByteArray stored = contentOf(preferencesPath());

    RunningProgram beside({makeClip("beside.mov")});
    ASSERT_TRUE(beside.endedWell()) << beside.messages.toStdString();
    EXPECT_EQ(ffprobe(moviesFolder() + "/beside.mp4").codecs(), "h264 aac");
    EXPECT_THAT(beside.messages, Holds("leaves the preferences as they are"));
    EXPECT_EQ(contentOf(preferencesPath()), stored);
}

class UnusableRuntimeFolder : public ProgramStarts, public testing::WithParamInterface<const char*> {};

TEST_P(UnusableRuntimeFolder, KeepsNoStartFromConverting)
{
    QMap<QString, QString> environment;
    if (GetParam() == std::string_view("LongerThanASocketAddressTakes")) {
        const QString stem = scratchPath("run-");
        environment["XDG_RUNTIME_DIR"] = privateFolder("run-" + QString(108 - stem.size(), 'x'));
    } else {
        // Where there is none, the runtime folder is one of a fixed name in the temporary folder, which anyone may
        // make first.
        if (geteuid() != 0)
            GTEST_SKIP() << "Only the superuser can make a folder for another user.";
        const QString taken = privateFolder("../tmp/runtime-" + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
        ASSERT_EQ(chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
        environment["XDG_RUNTIME_DIR"] = "";
    }

    RunningProgram program({makeClip("clip.mov")}, environment);
    ASSERT_TRUE(program.endedWell()) << program.messages.toStdString();
    EXPECT_EQ(ffprobe(moviesFolder() + "/clip.mp4").codecs(), "h264 aac");
}

INSTANTIATE_TEST_SUITE_P(Start, UnusableRuntimeFolder,
                         testing::Values("LongerThanASocketAddressTakes", "UnsetAndTakenByAnotherUser"),
                         [](const testing::TestParamInfo<const char*>& folder) { return folder.param; });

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

TEST(FirstStart, FilesHandedOverWhileTheGuideIsUpWaitForIt)
{
    const QString clip = makeClip("handed over.mov");
    const auto restorePath = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    qputenv("PATH", scratchPath("nothing").toUtf8());
    RecordingDesktop desktop;
    Tovicut app(desktop);
    app.start();
    auto* guide = app.window().findChild<WindowHowToInstall*>();
    ASSERT_NE(guide, nullptr);

    app.takeOver({clip});
    EXPECT_TRUE(guide->isVisible());
    EXPECT_FALSE(app.window().isVisible());
    const auto missingFFmpegShown = [&] {
        const auto* missing = app.window().findChild<NoFFmpegWindow*>();
        return missing && missing->isVisible();
    };
    EXPECT_FALSE(missingFFmpegShown());

    // Only now is there a window to take them, and with no ffmpeg it says so.
    ASSERT_TRUE(clickButton(guide, "Got It !"));
    EXPECT_TRUE(app.window().isVisible());
    EXPECT_TRUE(waitUntil(missingFFmpegShown));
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

/// What the program answers the start that handed files over.
struct StartsAnswer {
    StartsAnswer() = default;
    StartsAnswer(const StartsAnswer&) = delete;
    StartsAnswer& operator=(const StartsAnswer&) = delete;

    std::optional<bool> isTaken;
    HandOverPtr handOver = std::make_shared<HandOver>([this](bool taken) { isTaken = taken; });
};

// A later start hands its file over as the last run of the batch ends, and ends once its file is a job. Each file is
// converted once: the first one's job, idle again once it is done, is not queued again with the file handed over.
TEST_F(AppTest, AFileHandedOverAsTheBatchEndsIsConvertedBeforeTheProgramQuits)
{
    preferences.PrefStartEncodingAfterAddingFiles = true;
    preferences.PrefAfterFinished = AfterFinished::Quit;
    holdConversions();
    bool finished = false;
    QObject::connect(&app, &Tovicut::finished, [&] { finished = true; });
    app.takeOver({makeClip("first.mov")});
    ASSERT_TRUE(waitUntil([&] { return batch.size() == 1 && batch.jobAt(0)->IsConverting; }));

    StartsAnswer answer;
    app.takeOver({makeClip("handed over.mov")}, std::exchange(answer.handOver, {}));
    releaseConversions();
    ASSERT_TRUE(waitUntil([&] { return answer.isTaken.has_value(); }));
    EXPECT_EQ(answer.isTaken, true);
    EXPECT_EQ(batch.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(ffprobe(preferences.OutputFolder + "/first.mp4").codecs(), "h264 aac");
    EXPECT_EQ(ffprobe(preferences.OutputFolder + "/handed over.mp4").codecs(), "h264 aac");
    EXPECT_THAT(QDir(preferences.OutputFolder).entryList(QDir::Files),
                testing::UnorderedElementsAre("first.mp4", "handed over.mp4"));
}

// A program that ends before the files handed over are its jobs would never convert them: the start is told, and
// converts them itself.
TEST_F(AppTest, FilesHandedOverAsTheProgramEndsAreLeftToTheStart)
{
    preferences.PrefStartEncodingAfterAddingFiles = true;
    bool finished = false;
    QObject::connect(&app, &Tovicut::finished, [&] { finished = true; });
    StartsAnswer answer;
    app.takeOver({makeClip("handed over.mov")}, std::exchange(answer.handOver, {}));
    EXPECT_FALSE(answer.isTaken.has_value());
    app.end();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(answer.isTaken, false);
}

// The first file's job may be converted before the file handed over while that file was examined is imported: the
// program quits only once that one is converted too.
TEST_F(AppTest, AFileHandedOverDuringAnImportIsConvertedBeforeTheProgramQuits)
{
    preferences.PrefStartEncodingAfterAddingFiles = true;
    preferences.PrefAfterFinished = AfterFinished::Quit;
    const QString examination = "touch \"$HOME/examining\"; while [ ! -e \"$HOME/examine\" ]; do sleep 0.02; done";
    const QString script = QString("case \"$1 $2\" in \"-i \"*/first.mov) %1;; esac\nexec '%2' \"$@\"\n");
    registerFFmpeg(preferences, makeScript("slow/ffmpeg", script.arg(examination, testFFmpeg()).toUtf8()));
    bool finished = false;
    QObject::connect(&app, &Tovicut::finished, [&] { finished = true; });
    drop({makeClip("first.mov")});
    ASSERT_TRUE(waitUntil([] { return QFileInfo::exists(QDir::home().filePath("examining")); }));

    app.takeOver({makeClip("handed over.mov")});
    makeFile("examine");
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(ffprobe(preferences.OutputFolder + "/first.mp4").codecs(), "h264 aac");
    EXPECT_EQ(ffprobe(preferences.OutputFolder + "/handed over.mp4").codecs(), "h264 aac");
}

TEST_F(AppTest, AFolderHandedOverIsTakenAsADropTakesIt)
{
    makeClip("folder/b.mov");
    makeClip("folder/inner/a.mov");
    app.takeOver({scratchPath("folder")});
    ASSERT_TRUE(waitUntil([&] { return batch.size() == 2 && !status().startsWith("Importing"); }));
    EXPECT_THAT((QStringList{batch.jobAt(0)->sourcePath, batch.jobAt(1)->sourcePath}),
                testing::UnorderedElementsAre(scratchPath("folder/b.mov"), scratchPath("folder/inner/a.mov")));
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
