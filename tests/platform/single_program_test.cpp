#include "platform/single_program.h"

#include "platform/name_bytes.h"
#include "platform/socket_address.h"

#include "support/scratch.h"
#include "support/session_bus.h"
#include "support/testing.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>
#include <tuple>
#include <vector>

#include <QDir>
#include <QLockFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {
namespace {

using namespace std::chrono_literals;

/// The bytes of a literal, the zero bytes inside it included.
template <qsizetype size>
QByteArray literal(const char (&text)[size])
{
    return {text, size - 1};
}

/// The program of a scratch preferences file, and the lists that reach it.
class SingleProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(first.claim({}), SingleProgram::Start::First);
        // As the program does once the files are its jobs, unless a test holds the answer back.
        QObject::connect(&first, &SingleProgram::opened, [this](const QStringList& files, const HandOverPtr& handOver) {
            opened << files;
            if (holdsAnswers)
                handOvers.push_back(handOver);
            else
                handOver->take();
        });
    }

    /// Sends bytes as a start would, and returns the answer once the program has closed the connection.
    QByteArray send(const QByteArray& bytes, bool thenClose = false)
    {
        QLocalSocket socket;
        const SocketAddress address(first.socketName());
        socket.connectToServer(address.address());
        EXPECT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        if (thenClose) {
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) {
                EXPECT_TRUE(socket.waitForDisconnected(10'000));
            }
            return {};
        }
        QByteArray answer;
        EXPECT_TRUE(waitUntil([&] {
            answer += socket.readAll();
            return socket.state() == QLocalSocket::UnconnectedState;
        }));
        return answer + socket.readAll();
    }

    const QString preferences = scratchPath("config/preferences.plist");
    SingleProgram first{preferences, {.answer = 100ms, .message = 300ms}};
    QList<QStringList> opened;
    bool holdsAnswers = false;
    std::vector<HandOverPtr> handOvers;
};

TEST_F(SingleProgramTest, OnlyAWholeListOfAbsolutePathsIsOpened)
{
    // One path that would be whole, were it not longer than any list.
    const QByteArray tooLong = QByteArray(SingleProgram::largestMessage, '/') + literal("\0\0");
    const struct {
        const char* what;
        QByteArray bytes;
        bool thenClose;
        std::optional<QStringList> files;
    } cases[] = {
        {"two paths", literal("/a/one.mov\0/b/two \xc3\xa9.mkv\0\0"), false, QStringList{"/a/one.mov", "/b/two é.mkv"}},
        {"the window alone", QByteArray(1, '\0'), false, QStringList()},
        {"cut short", literal("/a/one.mov\0/b/tw"), true, std::nullopt},
        {"over long", tooLong, false, std::nullopt},
        {"a relative path", literal("one.mov\0\0"), false, std::nullopt},
        {"more after the end", literal("/a/one.mov\0\0/b\0\0"), false, std::nullopt},
        {"no list at all", "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", false, std::nullopt},
    };
    for (const auto& [what, bytes, thenClose, files] : cases) {
        opened.clear();
        const QByteArray answer = send(bytes, thenClose);
        // A whole list after it shows that the program has done with the one before.
        EXPECT_EQ(send(literal("/c/after.mov\0\0")), "k") << what;
        ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty() && opened.last() == QStringList{"/c/after.mov"}; }));

        if (files) {
            EXPECT_EQ(answer, "k") << what;
            EXPECT_EQ(opened, (QList<QStringList>{*files, {"/c/after.mov"}})) << what;
        } else {
            EXPECT_EQ(answer, "") << what;
            EXPECT_EQ(opened.size(), 1) << what;
        }
    }
}

TEST_F(SingleProgramTest, AListThatComesByteByByteIsOpenedOnce)
{
    QLocalSocket socket;
    const SocketAddress address(first.socketName());
    socket.connectToServer(address.address());
    ASSERT_TRUE(socket.waitForConnected(1000));
    for (const char byte : literal("/a/one.mov\0/b/two.mov\0\0")) {
        socket.write(&byte, 1);
        ASSERT_TRUE(socket.waitForBytesWritten(1000));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(opened, (QList<QStringList>{{"/a/one.mov", "/b/two.mov"}}));
}

TEST_F(SingleProgramTest, AConnectionThatStaysSilentIsDropped)
{
    QLocalSocket socket;
    const SocketAddress address(first.socketName());
    socket.connectToServer(address.address());
    ASSERT_TRUE(socket.waitForConnected(1000));
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SingleProgramTest, FilesOfALaterStartJoinWhenTheProgramAnswersLate)
{
    // This program runs no event loop while the later start waits, as one that is busy for longer than that.
    SingleProgram later(preferences, {.answer = 100ms});
    EXPECT_EQ(later.claim({"/a/late.mov"}), SingleProgram::Start::HandedOver);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, (QList<QStringList>{{"/a/late.mov"}}));
    EXPECT_TRUE(later.waitUntilTaken(10s));
}

TEST_F(SingleProgramTest, AProgramThatQuitsBeforeItReadsAHandOverLeavesTheStartToRunItself)
{
    // This program runs no event loop before it quits, as one whose batch has just ended.
    SingleProgram later(preferences, {.answer = 100ms});
    ASSERT_EQ(later.claim({"/a/late.mov"}), SingleProgram::Start::HandedOver);
    first.release();
    EXPECT_FALSE(later.waitUntilTaken(10s));
    EXPECT_EQ(later.claim({"/a/late.mov"}), SingleProgram::Start::First);
    EXPECT_TRUE(opened.isEmpty());
}

// A start ends only once its files are the program's jobs: one that the program lets go of, or that it has not
// answered as it begins to end, is refused, and the start converts it itself.
TEST_F(SingleProgramTest, AStartWaitsForItsFilesToBeTakenAndClaimsAgainWhereTheyAreNot)
{
    holdsAnswers = true;
    const struct {
        const char* what;
        std::function<void()> answer;
        bool isTaken;
    } cases[] = {
        {"taken", [this] { handOvers.back()->take(); }, true},
        {"let go of", [this] { handOvers.clear(); }, false},
        // Last, as it lets go of the lock too.
        {"the program quits", [this] { first.release(); }, false},
    };
    for (const auto& [what, answer, isTaken] : cases) {
        SingleProgram later(preferences, {.answer = 100ms});
        ASSERT_EQ(later.claim({"/a/late.mov"}), SingleProgram::Start::HandedOver) << what;
        ASSERT_TRUE(waitUntil([&] { return !handOvers.empty(); })) << what;
        answer();
        EXPECT_EQ(later.waitUntilTaken(10s), isTaken) << what;
        handOvers.clear();
    }
    SingleProgram after(preferences, {.answer = 100ms});
    EXPECT_EQ(after.claim({"/a/late.mov"}), SingleProgram::Start::First);
}

TEST_F(SingleProgramTest, AProgramThatHasBegunToEndRefusesWhatIsHandedOver)
{
    first.stopTaking();
    EXPECT_EQ(send(literal("/a/late.mov\0\0")), "n");
    first.release();
    SingleProgram later(preferences, {.answer = 100ms});
    EXPECT_EQ(later.claim({"/a/late.mov"}), SingleProgram::Start::First);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SingleProgramTest, ANameThatIsNotUtf8IsHandedOverAsItsBytes)
{
    const QByteArray bytes = "/a/caf\xe9.mov";
    SingleProgram later(preferences, {.answer = 100ms});
    EXPECT_EQ(later.claim({pathFromBytes(bytes)}), SingleProgram::Start::HandedOver);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    ASSERT_EQ(opened.first().size(), 1);
    EXPECT_EQ(bytesOfPath(opened.first().first()), bytes);
}

TEST_F(SingleProgramTest, OnceReleasedTheNextStartIsTheProgramAndAnotherFileHasItsOwn)
{
    SingleProgram beside(scratchPath("other/preferences.plist"));
    EXPECT_EQ(beside.claim({"/a/one.mov"}), SingleProgram::Start::First);
    EXPECT_NE(beside.socketName(), first.socketName());

    first.release();
    SingleProgram next(preferences);
    EXPECT_EQ(next.claim({"/a/one.mov"}), SingleProgram::Start::First);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SingleProgramTest, TheSocketLiesInAFolderThatOnlyTheUserMayEnter)
{
    const QFileInfo folder(QFileInfo(first.socketName()).absolutePath());
    EXPECT_EQ(folder.ownerId(), geteuid());
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QFileInfo(first.socketName()).exists());
}

TEST_F(SingleProgramTest, ALongListForAProgramThatDoesNotReadIsGivenUpInTime)
{
    // This program runs no event loop while the later start waits, as one that was stopped.
    QStringList files;
    for (int number = 0; number < 20'000; ++number)
        files << "/" + QString(200, 'a') + QString::number(number);
    // A start that waited for the list to be read would wait for ever, and the patience is a small part of the bound:
    // making the list and writing what fits take the rest, which a busy machine stretches.
    SingleProgram later(preferences, {.answer = 100ms, .message = 300ms});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(later.claim(files), SingleProgram::Start::Alone);
    EXPECT_LT(clock.elapsed(), 20'000);
    EXPECT_EQ(later.problem().text, "Another Tovicut uses these preferences but cannot be reached.");
}

TEST(SingleProgram, ALockWhoseProcessIdHasGoneToAnotherOfUsIsTakenOverAtOnce)
{
    // As a program of another preferences file that came to have the id of one that crashed: the process runs, and
    // has our name.
    const QString preferences = scratchPath("config/preferences.plist");
    const QString lock =
        makeFile("config/preferences.plist.lock",
                 QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                     + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'
                     + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n');
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)
                && file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));

    // Far longer than the start takes on a busy machine, so that waiting for the patience shows.
    SingleProgram start(preferences, {.answer = 60s});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(start.claim({}), SingleProgram::Start::First);
    EXPECT_LT(clock.elapsed(), 20'000);
}

// Qt reads a lock that it finds, and would wait for ever for a writer of a pipe.
TEST(SingleProgram, APipeAtTheLocksNameHoldsNoStartUpAndIsTold)
{
    const QString pipe = scratchPath("a-pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString folder : {"pipe", "link"}) {
        const QString preferences = scratchPath(folder + "/preferences.plist");
        if (folder == "pipe")
            ASSERT_EQ(::mkfifo(QFile::encodeName(preferences + ".lock").constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(pipe, preferences + ".lock"));
        SingleProgram start(preferences, {.answer = 5s});
        EXPECT_EQ(start.claim({}), SingleProgram::Start::Alone) << folder;
        EXPECT_THAT(start.problem().text, Holds(preferences + ".lock"));
    }
}

/// Creates files for the user alone while it lives, as the program does its lock.
struct ForUserAlone {
    ForUserAlone() : earlier(::umask(077)) {}
    ~ForUserAlone() { ::umask(earlier); }
    mode_t earlier;
};

TEST(SingleProgram, AStartThatCannotReachTheHolderOfTheLockRunsBesideIt)
{
    const QString preferences = scratchPath("config/preferences.plist");
    QLockFile lock(preferences + ".lock");
    {
        const ForUserAlone asTheProgramMakesIt;
        ASSERT_TRUE(lock.tryLock(0));
    }

    SingleProgram later(preferences, {.answer = 100ms});
    EXPECT_EQ(later.claim({"/a/one.mov"}), SingleProgram::Start::Alone);
}

QFile::Permissions permissionsOf(const QString& path)
{
    return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

TEST(SingleProgram, ItsFoldersAndItsLockAreTheUsersAlone)
{
    const QString preferences = scratchPath("home") + "/.config/tovicut/preferences.plist";
    SingleProgram program(preferences);
    ASSERT_EQ(program.claim({}), SingleProgram::Start::First);
    for (const QString& folder : {scratchPath("home/.config"), scratchPath("home/.config/tovicut")})
        EXPECT_EQ(permissionsOf(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            << folder.toStdString();
    EXPECT_EQ(permissionsOf(preferences + ".lock"), QFile::ReadOwner | QFile::WriteOwner);
}

struct ForeignLock {
    const char* name;
    QFile::Permissions permissions;
    uid_t owner;
};

class ALockThatIsNotOursAlone : public testing::TestWithParam<ForeignLock> {};

// Another user who has opened the lock of a program that crashed holds it, and answers nothing.
TEST_P(ALockThatIsNotOursAlone, IsTakenOverWhenNoProgramAnswers)
{
    if (GetParam().owner != geteuid() && geteuid() != 0)
        GTEST_SKIP() << "Only the superuser can give a file to another user.";
    const QString preferences = scratchPath("config/preferences.plist");
    const QString path =
        makeFile("config/preferences.plist.lock", QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                                                      + QCoreApplication::applicationName().toUtf8() + '\n'
                                                      + QSysInfo::machineHostName().toUtf8() + '\n');
    ASSERT_TRUE(QFile::setPermissions(path, GetParam().permissions));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), GetParam().owner, GetParam().owner), 0);
    const int holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    SingleProgram start(preferences, {.answer = 200ms});
    EXPECT_EQ(start.claim({}), SingleProgram::Start::First) << start.problem().text.toStdString();
    EXPECT_EQ(QFileInfo(path).ownerId(), geteuid());
    EXPECT_EQ(permissionsOf(path), QFile::ReadOwner | QFile::WriteOwner);
    ::close(holder);
}

INSTANTIATE_TEST_SUITE_P(
    Lock, ALockThatIsNotOursAlone,
    testing::Values(ForeignLock{"OthersMayReadIt",
                                QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, geteuid()},
                    ForeignLock{"AnotherUsersOwn", QFile::ReadOwner | QFile::WriteOwner, 65534}),
    [](const testing::TestParamInfo<ForeignLock>& lock) { return lock.param.name; });

class ASocketPath : public testing::TestWithParam<int> {};

// Qt takes a socket's address of 106 bytes at most, and a home may lie deeper. No name in the temporary folder, which
// another user may make first, stands in for a longer one.
TEST_P(ASocketPath, OfAnyLengthIsReachedByALaterStart)
{
    // The folder of the preferences is padded to give the socket's path the length, its bytes counted. The scratch
    // home may lie too deep for the shorter ones.
    const QTemporaryDir shallow(QDir::rootPath() + "tmp/tovicut-socket-XXXXXX");
    ASSERT_TRUE(shallow.isValid());
    const QString root = QFileInfo(shallow.path()).canonicalFilePath();
    const QString tail = "/preferences.plist.run/socket";
    const qsizetype padding = GetParam() - QFile::encodeName(root).size() - 1 - tail.size();
    ASSERT_GT(padding, 0);
    const QString folder = root + '/' + QString(padding, 'x');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString preferences = folder + "/preferences.plist";
    SingleProgram first(preferences);
    ASSERT_EQ(QFile::encodeName(first.socketName()).size(), GetParam());
    const QString key = first.serviceName().sliced(first.serviceName().lastIndexOf('.') + 2);
    if (geteuid() == 0) {
        const QByteArray taken = QFile::encodeName(QDir::tempPath() + "/tovicut-" + key);
        ASSERT_EQ(::mkdir(taken.constData(), 0700), 0);
        ASSERT_EQ(::chown(taken.constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(first.claim({}), SingleProgram::Start::First);
    QStringList opened;
    QObject::connect(&first, &SingleProgram::opened, [&](const QStringList& files, const HandOverPtr& handOver) {
        opened << files;
        handOver->take();
    });
    EXPECT_TRUE(QFileInfo(first.socketName()).absolutePath().startsWith(QFileInfo(preferences).absolutePath()));

    SingleProgram later(preferences, {.answer = 100ms});
    EXPECT_EQ(later.claim({"/a/one.mov"}), SingleProgram::Start::HandedOver) << later.problem().text.toStdString();
    EXPECT_TRUE(waitUntil([&] { return opened == QStringList{"/a/one.mov"}; }));
}

INSTANTIATE_TEST_SUITE_P(Length, ASocketPath, testing::Values(105, 106, 107, 108, 200),
                         [](const testing::TestParamInfo<int>& length) { return std::to_string(length.param); });

/// What a running program does with a list that a later start hands over on the bus.
enum class Answer {
    TakesItAtOnce,
    RefusesItAsItQuits,
    RefusesItUntilItHasEnded,
    TakesItLate,
    QuitsWithoutAnswering,
    CrashesWithoutAnswering,
    StaysBusy,
};

/// A running program of the preferences on a bus of the test's own, which holds their lock and its name there, and
/// answers as it is told. It runs on a connection of its own, as the program runs in a process of its own.
class ProgramOnABus : public QDBusVirtualObject {
public:
    ProgramOnABus(const QString& address, const QString& preferences, Answer answer)
        : m_bus(QDBusConnection::connectToBus(address, "program")),
          m_lock(preferences + ".lock"),
          m_name(SingleProgram(preferences).serviceName()),
          m_answer(answer)
    {
        const ForUserAlone asTheProgramMakesIt;
        m_lock.tryLock(0);
        m_bus.registerVirtualObject("/org/tovicut/Tovicut", this);
        m_bus.registerService(m_name);
    }
    ~ProgramOnABus() override { QDBusConnection::disconnectFromBus("program"); }

    [[nodiscard]] bool isReady() const
    {
        return m_lock.isLocked() && m_bus.interface()->serviceOwner(m_name).value() == m_bus.baseService();
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        calls << message;
        if (m_answer == Answer::TakesItAtOnce)
            answer();
        // A program that is ending refuses what comes until it has let go of its name and the lock.
        if (m_answer == Answer::RefusesItAsItQuits
            || (m_answer == Answer::RefusesItUntilItHasEnded && calls.size() == 3))
            quit();
        if (m_answer == Answer::RefusesItAsItQuits || m_answer == Answer::RefusesItUntilItHasEnded)
            m_bus.send(message.createErrorReply("org.tovicut.Tovicut.Error.Quitting", "This Tovicut is quitting."));
        return true;
    }

    void answer() { m_bus.send(calls.last().createReply()); }

    /// Lets go of the name and the lock, and goes on without a word.
    void quit()
    {
        m_bus.unregisterService(m_name);
        m_lock.unlock();
    }

    /// Goes without a word, and what the system holds of it with it.
    void crash()
    {
        m_lock.unlock();
        // The connection closes with its last copy.
        m_bus = QDBusConnection("gone");
        QDBusConnection::disconnectFromBus("program");
    }

    QList<QDBusMessage> calls;

private:
    QDBusConnection m_bus;
    QLockFile m_lock;
    QString m_name;
    Answer m_answer;
};

struct BusHandOver {
    const char* name;
    Answer answer;
    SingleProgram::Start claimed; ///< By the start that hands the list over
    bool isTaken;                 ///< As that start then learns
    qsizetype handOvers = 1;      ///< That reach the program
};

class AListHandedOverOnTheBus : public testing::TestWithParam<BusHandOver> {};

// A start exits once its files are taken; where the program never takes them, the start claims again and is the
// program itself.
TEST_P(AListHandedOverOnTheBus, IsTakenOrLeftToTheStart)
{
    const SessionBus bus(scratchPath("bus"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const QString preferences = scratchPath("config/preferences.plist");
    ProgramOnABus program(bus.address(), preferences, GetParam().answer);
    ASSERT_TRUE(program.isReady());

    SingleProgram later(preferences, {.answer = 100ms});
    EXPECT_EQ(later.claim({"/a/late é.mov"}), GetParam().claimed) << later.problem().text.toStdString();
    ASSERT_TRUE(waitUntil([&] { return !program.calls.isEmpty(); }));
    EXPECT_EQ(program.calls.first().member(), "Open");
    EXPECT_EQ(program.calls.first().arguments().value(0).toStringList(), QStringList{"file:///a/late%20%C3%A9.mov"});
    if (GetParam().claimed == SingleProgram::Start::HandedOver) {
        switch (GetParam().answer) {
        case Answer::TakesItLate: program.answer(); break;
        case Answer::QuitsWithoutAnswering: program.quit(); break;
        case Answer::CrashesWithoutAnswering: program.crash(); break;
        default: break;
        }
        QElapsedTimer clock;
        clock.start();
        // One that stays busy has the list in its queue, and takes it when it comes to it.
        const auto patience = GetParam().answer == Answer::StaysBusy ? 300ms : 30s;
        EXPECT_EQ(later.waitUntilTaken(patience), GetParam().isTaken);
        EXPECT_LT(clock.elapsed(), 10'000) << "told by the bus, not by the patience";
        if (!GetParam().isTaken) {
            EXPECT_EQ(later.claim({"/a/late é.mov"}), SingleProgram::Start::First);
        }
    }
    EXPECT_EQ(program.calls.size(), GetParam().handOvers);
}

INSTANTIATE_TEST_SUITE_P(
    Program, AListHandedOverOnTheBus,
    testing::Values(BusHandOver{"TakesItAtOnce", Answer::TakesItAtOnce, SingleProgram::Start::HandedOver, true},
                    BusHandOver{"RefusesItAsItQuits", Answer::RefusesItAsItQuits, SingleProgram::Start::First, false},
                    BusHandOver{"RefusesItUntilItHasEnded", Answer::RefusesItUntilItHasEnded,
                                SingleProgram::Start::First, false, 3},
                    BusHandOver{"TakesItLate", Answer::TakesItLate, SingleProgram::Start::HandedOver, true},
                    BusHandOver{"QuitsWithoutAnswering", Answer::QuitsWithoutAnswering,
                                SingleProgram::Start::HandedOver, false},
                    BusHandOver{"CrashesWithoutAnswering", Answer::CrashesWithoutAnswering,
                                SingleProgram::Start::HandedOver, false},
                    BusHandOver{"StaysBusy", Answer::StaysBusy, SingleProgram::Start::HandedOver, true}),
    [](const testing::TestParamInfo<BusHandOver>& handOver) { return handOver.param.name; });

// The program answers a list once the files are its jobs, and refuses what it has not answered, or what reaches it,
// once it has begun to end.
TEST(SingleProgram, OnTheBusTheProgramAnswersOnceItHasTheFilesAndRefusesThemOnceItEnds)
{
    const SessionBus bus(scratchPath("bus"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    SingleProgram first(scratchPath("config/preferences.plist"));
    ASSERT_EQ(first.claim({}), SingleProgram::Start::First);
    QList<QStringList> opened;
    std::vector<HandOverPtr> handOvers;
    QObject::connect(&first, &SingleProgram::opened, [&](const QStringList& files, const HandOverPtr& handOver) {
        opened << files;
        handOvers.push_back(handOver);
    });
    QDBusConnection start = QDBusConnection::connectToBus(bus.address(), "start");
    const QString owner = start.interface()->serviceOwner(first.serviceName()).value();
    ASSERT_FALSE(owner.isEmpty());
    const auto open = [&](const QString& file) {
        auto call =
            QDBusMessage::createMethodCall(owner, "/org/tovicut/Tovicut", "org.freedesktop.Application", "Open");
        call << QStringList{QUrl::fromLocalFile(file).toString()} << QVariantMap();
        return start.asyncCall(call);
    };

    QDBusPendingCall taken = open("/a/one.mov");
    ASSERT_TRUE(waitUntil([&] { return !handOvers.empty(); }));
    // A round trip on the bus shows that no answer was on its way.
    std::ignore = start.interface()->isServiceRegistered(first.serviceName());
    QCoreApplication::processEvents();
    EXPECT_FALSE(taken.isFinished());
    handOvers.back()->take();
    ASSERT_TRUE(waitUntil([&] { return taken.isFinished(); }));
    EXPECT_FALSE(taken.isError()) << taken.error().message().toStdString();
    EXPECT_EQ(opened, QList<QStringList>{{"/a/one.mov"}});

    QDBusPendingCall unanswered = open("/a/two.mov");
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    // Sent as the program begins to end, which runs no event loop before it does.
    QDBusPendingCall late = open("/a/late.mov");
    first.stopTaking();
    ASSERT_TRUE(waitUntil([&] { return late.isFinished() && unanswered.isFinished(); }));
    EXPECT_EQ(unanswered.error().name(), "org.tovicut.Tovicut.Error.Quitting");
    EXPECT_EQ(late.error().name(), "org.tovicut.Tovicut.Error.Quitting");
    // Once it quits, it has no name that a call could reach.
    QDBusPendingCall after = open("/a/after.mov");
    first.release();
    EXPECT_FALSE(start.interface()->isServiceRegistered(first.serviceName()).value());
    ASSERT_TRUE(waitUntil([&] { return after.isFinished(); }));
    EXPECT_TRUE(after.isError());
    EXPECT_EQ(opened.size(), 2);
    QDBusConnection::disconnectFromBus("start");
}

} // namespace
} // namespace tovicut
