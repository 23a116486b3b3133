#include "platform/single_program.h"

#include "platform/files.h"
#include "platform/name_bytes.h"
#include "platform/socket_address.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace tovicut {
namespace {

// The interface through which desktops open files in a running program.
constexpr char objectPath[] = "/org/tovicut/Tovicut";
constexpr char interfaceName[] = "org.freedesktop.Application";
constexpr char quittingError[] = "org.tovicut.Tovicut.Error.Quitting";

constexpr char received = 'k';
constexpr char refused = 'n'; ///< By a program that is ending

/// What the program reads of a connection at a time, and what all connections together may hold.
constexpr qsizetype readSlice = 64 << 10;
constexpr qsizetype largestPending = 2 * (SingleProgram::largestMessage + 1);

/// Every way of reaching the program knows it by its preferences file, however that is reached.
QString canonicalPathOf(const QString& preferencesFile)
{
    const QFileInfo file(preferencesFile);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(file.absolutePath()) : folder) + '/' + file.fileName();
}

QString keyOf(const QString& preferencesFile)
{
    const QByteArray identity =
        QByteArray::number(geteuid()) + ':' + QFile::encodeName(canonicalPathOf(preferencesFile));
    return QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16);
}

enum class LockState {
    Held,       ///< By a program that may answer
    LeftBehind, ///< By a program that has gone
    Untrusted,  ///< Not ours alone: anyone who could open it may be what holds it
};

/// Qt's holder of a lock also locks the file itself, which the system undoes when the holder ends however it ends; Qt
/// itself trusts the process id, and takes the lock of a program that has gone for a running one where that id has
/// gone to another Tovicut. A lock that is as young as a holder's first moments is left to the next look. Only a file
/// that this user alone may open tells who holds it: another user who opened one left by a crash could hold it for
/// ever, and keep every later start from becoming the program.
LockState stateOf(const QLockFile& lock, const QString& path, struct stat& file)
{
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0 || ::fstat(opened, &file) != 0) {
        if (opened >= 0)
            ::close(opened);
        return ::lstat(QFile::encodeName(path).constData(), &file) == 0 ? LockState::Untrusted : LockState::Held;
    }
    const bool isOurs = S_ISREG(file.st_mode) && file.st_uid == geteuid() && (file.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    const bool isFree = S_ISREG(file.st_mode) && ::flock(opened, LOCK_EX | LOCK_NB) == 0;
    ::close(opened);

    qint64 id = 0;
    QString host;
    QString application;
    constexpr qint64 youngest = 1000;
    if (isFree && lock.getLockInfo(&id, &host, &application) && host == QSysInfo::machineHostName()
        && QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime()) >= youngest)
        return LockState::LeftBehind;
    return isOurs ? LockState::Held : LockState::Untrusted;
}

/// Removes a lock that cannot be trusted, unless it has been replaced since it was judged.
bool removeUntrusted(const QString& path, const struct stat& judged)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat now {};
    return ::lstat(name.constData(), &now) == 0 && now.st_dev == judged.st_dev && now.st_ino == judged.st_ino
           && ::unlink(name.constData()) == 0;
}

/// Qt reads a lock that it finds, and a pipe at its name, or a link to one, would keep it waiting for ever.
bool isNoFile(const QString& path)
{
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat file {};
    const bool isNoFile = opened >= 0 && (::fstat(opened, &file) != 0 || !S_ISREG(file.st_mode));
    if (opened >= 0)
        ::close(opened);
    return isNoFile;
}

/// Qt makes the lock as any file, which others may open.
bool tryLockForUserAlone(QLockFile& lock)
{
    const mode_t earlier = ::umask(S_IRWXG | S_IRWXO);
    const bool isLocked = lock.tryLock(0);
    ::umask(earlier);
    return isLocked;
}

/// Both ends of a connection make sure of the other.
bool isOurOwn(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == geteuid();
}

/// Each path ends with a zero byte, and an empty one ends the list.
QByteArray handOverMessage(const QStringList& files)
{
    QByteArray message;
    for (const QString& file : files)
        message += bytesOfPath(file) + '\0';
    return message + '\0';
}

/// Takes a list as it comes, and looks at each byte once.
class ListReader {
public:
    enum class State { Incomplete, Complete, Broken };

    State add(const QByteArray& bytes)
    {
        if (m_state != State::Incomplete)
            return m_state = State::Broken;
        m_message += bytes;
        qsizetype end = -1;
        for (qsizetype zero = m_message.indexOf('\0', m_searched); zero >= 0 && end < 0;
             zero = m_message.indexOf('\0', zero + 1)) {
            if (zero == 0 || m_message[zero - 1] == '\0')
                end = zero;
        }
        m_searched = m_message.size();
        if (end < 0)
            return m_message.size() > SingleProgram::largestMessage ? m_state = State::Broken : State::Incomplete;
        // A start sends nothing after its list, and only absolute paths.
        if (end != m_message.size() - 1)
            return m_state = State::Broken;
        for (const QByteArray& file : m_message.first(end).split('\0')) {
            if (!file.isEmpty() && !file.startsWith('/'))
                return m_state = State::Broken;
            if (!file.isEmpty())
                m_files << pathFromBytes(file);
        }
        return m_state = State::Complete;
    }

    [[nodiscard]] qsizetype room() const { return SingleProgram::largestMessage + 1 - m_message.size(); }
    /// Lets go of the bytes so far, and returns how many they were. The list stays.
    qsizetype release()
    {
        const qsizetype held = m_message.size();
        m_message = QByteArray();
        m_searched = 0;
        return held;
    }
    [[nodiscard]] const QStringList& files() const { return m_files; }

private:
    QByteArray m_message;
    qsizetype m_searched = 0;
    QStringList m_files;
    State m_state = State::Incomplete;
};

} // namespace

class SingleProgram::BusObject : public QDBusVirtualObject {
public:
    explicit BusObject(SingleProgram& program) : m_program(program) {}

    QString introspect(const QString& /*path*/) const override
    {
        return QString(R"(<interface name="%1">)"
                       R"(<method name="Activate"><arg type="a{sv}" name="platform_data" direction="in"/></method>)"
                       R"(<method name="Open"><arg type="as" name="uris" direction="in"/>)"
                       R"(<arg type="a{sv}" name="platform_data" direction="in"/></method>)"
                       R"(</interface>)")
            .arg(interfaceName);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& /*connection*/) override
    {
        if (message.interface() != interfaceName)
            return false;
        QStringList files;
        if (message.member() == "Open") {
            for (const QString& address : message.arguments().value(0).toStringList()) {
                if (const QUrl url(address); url.isLocalFile())
                    files << pathFromAddress(url);
            }
        } else if (message.member() != "Activate") {
            return false;
        }
        // The bus may deliver on a thread of its own, and this object may be gone by the time the program takes the
        // files: the delivery holds only the program, which it does not outlive.
        SingleProgram* program = &m_program;
        QMetaObject::invokeMethod(
            program, [program, files, message] { program->takeFromBus(files, message); }, Qt::QueuedConnection);
        return true;
    }

private:
    SingleProgram& m_program;
};

/// A list handed over on the bus, until the program answers: its reply says that it has taken the files, and an error
/// that it has not. A program loses its name before it stops reading calls, so one that has lost it without answering
/// never will.
class SingleProgram::BusHandOver {
public:
    enum class Answer {
        Taken,
        Refused, ///< By a program that is ending
        Lost,
        None,
    };

    BusHandOver(QDBusConnection bus, const QString& service, const QStringList& files)
        : m_nameWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange), m_bus(bus), m_service(service)
    {
        // Watched before the owner is asked for, so that no change after that goes unseen.
        QObject::connect(&m_nameWatcher, &QDBusServiceWatcher::serviceOwnerChanged,
                         [this](const QString&, const QString& before, const QString&) {
                             m_ownerHasGone = m_ownerHasGone || before == m_owner;
                             m_loop.quit();
                         });
        m_owner = bus.interface()->serviceOwner(service).value();
        if (m_owner.isEmpty())
            return;

        // To the program that has the name now: one that has it later never saw this call, and answers a call of
        // its own.
        auto call =
            QDBusMessage::createMethodCall(m_owner, objectPath, interfaceName, files.isEmpty() ? "Activate" : "Open");
        if (!files.isEmpty()) {
            QStringList addresses;
            for (const QString& file : files)
                addresses << addressOfPath(file).toString(QUrl::FullyEncoded);
            call << addresses;
        }
        call << QVariantMap();
        // However long the wait, the caller's patience decides; the bus itself keeps the call for ever.
        m_call.emplace(bus.asyncCall(call, std::numeric_limits<int>::max()));
        m_callWatcher = std::make_unique<QDBusPendingCallWatcher>(*m_call);
        QObject::connect(m_callWatcher.get(), &QDBusPendingCallWatcher::finished, &m_loop, &QEventLoop::quit);
        m_patience.setSingleShot(true);
        QObject::connect(&m_patience, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    }

    /// The program's answer, or none where it has neither answered nor lost its name after `patience`.
    Answer wait(std::chrono::milliseconds patience)
    {
        if (!m_call)
            return Answer::Lost;
        const QDeadlineTimer deadline(patience);
        // Only the bus and the timer wake this loop: the start runs nothing else yet. A timer may end a little early.
        while (!m_call->isFinished() && !m_ownerHasGone && !deadline.hasExpired()) {
            m_patience.start(std::chrono::milliseconds(deadline.remainingTime()));
            m_loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        m_patience.stop();
        // The reply reaches the call on the bus's own thread, so it is looked at once: a call that finishes between
        // two looks would pass for taken with an error in it. A reply comes before the change of owner that follows it,
        // so a finished call holds it.
        if (m_call->isFinished()) {
            if (!m_call->isError())
                return Answer::Taken;
            return m_call->error().name() == quittingError ? Answer::Refused : Answer::Lost;
        }
        // The change of owner may still be on its way: only a program that still has the name may yet answer.
        if (m_ownerHasGone || m_bus.interface()->serviceOwner(m_service).value() != m_owner)
            return Answer::Lost;
        return Answer::None;
    }

private:
    QDBusServiceWatcher m_nameWatcher;
    QDBusConnection m_bus;
    QString m_service;
    QString m_owner;
    bool m_ownerHasGone = false;
    std::optional<QDBusPendingCall> m_call;
    std::unique_ptr<QDBusPendingCallWatcher> m_callWatcher;
    QEventLoop m_loop;
    QTimer m_patience;
};

SingleProgram::SingleProgram(const QString& preferencesFile, QObject* parent)
    : SingleProgram(preferencesFile, Patience(), parent)
{
}

SingleProgram::SingleProgram(const QString& preferencesFile, Patience patience, QObject* parent)
    : QObject(parent), m_lockPath(preferencesFile + ".lock"), m_patience(patience)
{
    std::ignore = makePrivatePath(QFileInfo(preferencesFile).absolutePath());
    m_key = keyOf(preferencesFile);
    // The socket lies beside the preferences, where every start that finds the lock finds it too, whatever its
    // session or runtime folder.
    m_socketPath = canonicalPathOf(preferencesFile) + ".run/socket";
}

SingleProgram::~SingleProgram()
{
    release();
}

QString SingleProgram::serviceName() const
{
    return "org.tovicut.Tovicut.p" + m_key;
}

QString SingleProgram::socketName() const
{
    return m_socketPath;
}

void SingleProgram::say(const QString& what, const QString& meaning)
{
    m_problem = {what, meaning};
    qWarning("%s\n%s", qUtf8Printable(what), qUtf8Printable(meaning));
}

SingleProgram::Start SingleProgram::claim(const QStringList& files)
{
    if (isNoFile(m_lockPath)) {
        say(QString("Tovicut cannot lock its preferences: %1 is not a file.").arg(m_lockPath),
            "This one leaves the preferences as they are when it quits.");
        return Start::Alone;
    }
    // The lock is held for as long as the program runs. One left by a program that crashed is taken over.
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(0);
    QDeadlineTimer deadline(m_patience.answer);
    bool isEnding = false;
    for (;;) {
        if (tryLockForUserAlone(*m_lock)) {
            becomeFirst();
            return Start::First;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_lock.reset();
            say("Tovicut cannot lock its preferences, as their folder cannot be written.",
                "This one leaves the preferences as they are when it quits.");
            return Start::Alone;
        }
        struct stat judged {};
        const LockState state = stateOf(*m_lock, m_lockPath, judged);
        if (state == LockState::LeftBehind && m_lock->removeStaleLockFile())
            continue;

        // The program that holds the lock may have taken it a moment ago, or be about to quit. One that is ending lets
        // go of it once its runs have stopped.
        for (const auto deliver : {&SingleProgram::deliverOnBus, &SingleProgram::deliverBySocket}) {
            const Delivery delivery = (this->*deliver)(files);
            if (delivery == Delivery::Taken) {
                m_lock.reset();
                return Start::HandedOver;
            }
            if (delivery == Delivery::Pending) {
                m_lock.reset();
                say("Tovicut is busy and has not taken the files yet.", "They join its list as soon as it answers.");
                return Start::HandedOver;
            }
            if (delivery == Delivery::Refused) {
                if (!std::exchange(isEnding, true))
                    deadline = QDeadlineTimer(m_patience.ending);
                break;
            }
        }
        // A program that quits lets go of the lock and of its name while this start is trying to reach it, and on a
        // busy machine its refusal may come only after the name has gone: the lock is free then, not unreachable.
        if (deadline.hasExpired() && tryLockForUserAlone(*m_lock)) {
            becomeFirst();
            return Start::First;
        }
        // Whatever holds a lock that is not ours alone, it is not a program that answers.
        if (deadline.hasExpired() && state == LockState::Untrusted && removeUntrusted(m_lockPath, judged))
            continue;
        if (deadline.hasExpired()) {
            m_lock.reset();
            say("Another Tovicut uses these preferences but cannot be reached.",
                "This one runs beside it and leaves the preferences as they are when it quits.");
            return Start::Alone;
        }
        // A program that is ending would only refuse a long list again and again.
        QThread::msleep(isEnding ? 100 : 20);
    }
}

void SingleProgram::becomeFirst()
{
    // Only a start on the same bus looks for the name there; every other finds the socket.
    if (QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected()) {
        auto object = std::make_unique<BusObject>(*this);
        if (bus.registerVirtualObject(objectPath, object.get())) {
            const auto registration =
                bus.interface()->registerService(serviceName(), QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
            if (registration.isValid() && registration.value() == QDBusConnectionInterface::ServiceRegistered)
                m_busObject = std::move(object);
            else
                bus.unregisterObject(objectPath);
        }
    }
    listen();
}

void SingleProgram::listen()
{
    m_server = new QLocalServer(this);
    // With the lock held, a socket that is there was left by a program that has gone.
    const bool isPrivate = isPrivateFolder(QFileInfo(m_socketPath).absolutePath());
    if (isPrivate)
        m_address = std::make_unique<SocketAddress>(m_socketPath);
    if (isPrivate && !m_address->address().isEmpty())
        QLocalServer::removeServer(m_address->address());
    if (!isPrivate || m_address->address().isEmpty() || !m_server->listen(m_address->address())) {
        delete std::exchange(m_server, nullptr);
        m_address.reset();
        qWarning("%s\n%s",
                 isPrivate
                     ? "Later starts of Tovicut cannot reach this one: its socket cannot be made."
                     : "Later starts of Tovicut cannot reach this one: the folder of its socket is not the user's "
                       "own.",
                 "A later start runs beside this one and leaves the preferences as they are.");
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleProgram::receive);
}

void SingleProgram::receive()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isOurOwn(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A list comes at once. A connection that brings none holds a descriptor for nothing.
        auto* const listPatience = new QTimer(socket);
        listPatience->setSingleShot(true);
        connect(listPatience, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        listPatience->start(m_patience.message);
        // What all connections hold together has a bound, however many there are: Qt keeps no more than this of
        // each, and a connection that would go beyond the whole is dropped.
        socket->setReadBufferSize(readSlice);
        auto reader = std::make_shared<ListReader>();
        connect(socket, &QObject::destroyed, this, [this, reader] { m_pendingBytes -= reader->release(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, listPatience] {
            const qsizetype room = std::min({reader->room(), largestPending - m_pendingBytes, readSlice});
            const QByteArray bytes = socket->read(std::max<qsizetype>(room, 0));
            m_pendingBytes += bytes.size();
            const auto state = room > 0 ? reader->add(bytes) : ListReader::State::Broken;
            if (state != ListReader::State::Incomplete)
                m_pendingBytes -= reader->release();
            switch (state) {
            case ListReader::State::Incomplete: break;
            case ListReader::State::Broken:
                socket->abort();
                socket->deleteLater();
                break;
            case ListReader::State::Complete: {
                // The start waits for the answer for as long as the program takes to make the files its jobs.
                listPatience->stop();
                const QPointer<QLocalSocket> connection = socket;
                const auto answer = [connection](bool isTaken) {
                    if (!connection)
                        return;
                    connection->write(isTaken ? &received : &refused, 1);
                    connection->flush();
                    connection->disconnectFromServer();
                };
                if (m_isEnding)
                    answer(false);
                else
                    handOn(reader->files(), answer);
                break;
            }
            }
        });
    }
}

SingleProgram::Delivery SingleProgram::deliverOnBus(const QStringList& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(serviceName()).value())
        return Delivery::Missed;
    auto handOver = std::make_unique<BusHandOver>(bus, serviceName(), files);
    switch (handOver->wait(m_patience.answer)) {
    case BusHandOver::Answer::Taken: return Delivery::Taken;
    case BusHandOver::Answer::Refused: return Delivery::Refused;
    case BusHandOver::Answer::Lost: return Delivery::Missed;
    case BusHandOver::Answer::None: break;
    }
    // Whether the program takes the list, or loses its name without it, is told later by `waitUntilTaken`.
    m_waitingOnBus = std::move(handOver);
    return Delivery::Pending;
}

SingleProgram::Delivery SingleProgram::deliverBySocket(const QStringList& files)
{
    const SocketAddress address(m_socketPath);
    auto connection = std::make_unique<QLocalSocket>();
    QLocalSocket& socket = *connection;
    socket.connectToServer(address.address());
    if (!socket.waitForConnected(static_cast<int>(m_patience.answer.count())) || !isOurOwn(socket))
        return Delivery::Missed;

    socket.write(handOverMessage(files));
    if (socket.waitForReadyRead(static_cast<int>(m_patience.answer.count()))) {
        const QByteArray answer = socket.read(1);
        if (answer.startsWith(received))
            return Delivery::Taken;
        return answer.startsWith(refused) ? Delivery::Refused : Delivery::Missed;
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return Delivery::Missed;
    // The list waits in the socket for the program to read it, even after this end has closed. A long one fits only
    // once the program reads, and one that has stopped would keep this start waiting.
    const QDeadlineTimer deadline(m_patience.message);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()
           && socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.bytesToWrite() > 0)
        return Delivery::Missed;
    // Whether the program takes the list, or quits without it, is told later by `waitUntilTaken`.
    m_waiting = std::move(connection);
    return Delivery::Pending;
}

bool SingleProgram::waitUntilTaken(std::chrono::milliseconds patience)
{
    // A program that is still busy after that has the call in its queue, and takes it when it comes to it.
    if (m_waitingOnBus) {
        const BusHandOver::Answer answer = std::exchange(m_waitingOnBus, nullptr)->wait(patience);
        return answer == BusHandOver::Answer::Taken || answer == BusHandOver::Answer::None;
    }
    if (!m_waiting)
        return true;
    const std::unique_ptr<QLocalSocket> socket = std::move(m_waiting);
    const QDeadlineTimer deadline(patience);
    while (socket->state() == QLocalSocket::ConnectedState && socket->bytesAvailable() == 0 && !deadline.hasExpired())
        socket->waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
    // A program that has quit, or dropped the connection, never read the list. One that is still busy will.
    if (socket->bytesAvailable() > 0)
        return socket->read(1).startsWith(received);
    return socket->state() == QLocalSocket::ConnectedState;
}

void SingleProgram::takeFromBus(const QStringList& files, const QDBusMessage& call)
{
    // The reply says that the files are taken, and an error that they are not: a start that hears it waits for the
    // lock, which this program lets go of once it has ended.
    const auto answer = [call](bool isTaken) {
        QDBusConnection::sessionBus().send(isTaken ? call.createReply()
                                                   : call.createErrorReply(quittingError, "This Tovicut is quitting."));
    };
    if (m_isEnding)
        answer(false);
    else
        handOn(files, answer);
}

void SingleProgram::handOn(const QStringList& files, std::function<void(bool)> answer)
{
    const auto handOver = std::make_shared<HandOver>(std::move(answer));
    std::erase_if(m_owed, [](const std::weak_ptr<HandOver>& owed) { return owed.expired(); });
    m_owed.push_back(handOver);
    emit opened(files, handOver);
}

void SingleProgram::refuseWhatIsOwed()
{
    for (const std::weak_ptr<HandOver>& owed : std::exchange(m_owed, {})) {
        if (const HandOverPtr handOver = owed.lock())
            handOver->refuse();
    }
}

void SingleProgram::stopTaking()
{
    m_isEnding = true;
    refuseWhatIsOwed();
}

void SingleProgram::release()
{
    m_isEnding = true;
    // Answered while the program can still be reached.
    refuseWhatIsOwed();
    // The name goes first, so that no later call reaches a program that would not read it.
    if (m_busObject) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.interface()->unregisterService(serviceName());
        bus.unregisterObject(objectPath);
        m_busObject.reset();
    }
    if (m_server) {
        delete std::exchange(m_server, nullptr);
        m_address.reset();
        QDir().rmdir(QFileInfo(m_socketPath).absolutePath());
    }
    m_lock.reset();
}

} // namespace tovicut
