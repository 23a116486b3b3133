#include "platform/single_program.h"

#include "platform/files.h"
#include "platform/name_bytes.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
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
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tovicut {
namespace {

// The interface through which desktops open files in a running program.
constexpr char objectPath[] = "/org/tovicut/Tovicut";
constexpr char interfaceName[] = "org.freedesktop.Application";
constexpr char quittingError[] = "org.tovicut.Tovicut.Error.Quitting";

constexpr char received = 'k';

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

/// Qt's holder of a lock also locks the file itself, which the system undoes when the holder ends however it ends; Qt
/// itself trusts the process id, and takes the lock of a program that has gone for a running one where that id has
/// gone to another Tovicut. A lock that is as young as a holder's first moments is left to the next look.
bool isLeftBehind(const QLockFile& lock, const QString& path)
{
    qint64 id = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&id, &host, &application) || host != QSysInfo::machineHostName())
        return false;
    constexpr qint64 youngest = 1000;
    if (QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime()) < youngest)
        return false;

    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool isFree = ::flock(file, LOCK_EX | LOCK_NB) == 0;
    ::close(file);
    return isFree;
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

SingleProgram::SingleProgram(const QString& preferencesFile, QObject* parent)
    : SingleProgram(preferencesFile, Patience(), parent)
{
}

SingleProgram::SingleProgram(const QString& preferencesFile, Patience patience, QObject* parent)
    : QObject(parent), m_lockPath(preferencesFile + ".lock"), m_patience(patience)
{
    QDir().mkpath(QFileInfo(preferencesFile).absolutePath());
    m_key = keyOf(preferencesFile);

    // The socket lies beside the preferences, where every start that finds the lock finds it too, whatever its
    // session or runtime folder. A path that a socket's address cannot hold moves to the temporary folder.
    constexpr qsizetype longestAddress = sizeof(sockaddr_un::sun_path) - 1;
    m_socketPath = canonicalPathOf(preferencesFile) + ".run/socket";
    if (QFile::encodeName(m_socketPath).size() > longestAddress)
        m_socketPath = QDir::tempPath() + "/tovicut-" + m_key + "/socket";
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
    // The lock is held for as long as the program runs. One left by a program that crashed is taken over.
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(m_patience.answer);
    for (;;) {
        if (m_lock->tryLock(0)) {
            becomeFirst();
            return Start::First;
        }
        if (m_lock->error() == QLockFile::LockFailedError && isLeftBehind(*m_lock, m_lockPath)
            && m_lock->removeStaleLockFile())
            continue;
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_lock.reset();
            say("Tovicut cannot lock its preferences, as their folder cannot be written.",
                "This one leaves the preferences as they are when it quits.");
            return Start::Alone;
        }

        // The program that holds the lock may have taken it a moment ago, or be about to quit.
        for (const auto deliver : {&SingleProgram::deliverOnBus, &SingleProgram::deliverBySocket}) {
            switch ((this->*deliver)(files)) {
            case Delivery::Taken: m_lock.reset(); return Start::HandedOver;
            case Delivery::Pending:
                m_lock.reset();
                say("Tovicut is busy and has not taken the files yet.", "They join its list as soon as it answers.");
                return Start::HandedOver;
            case Delivery::Missed: break;
            }
        }
        if (deadline.hasExpired()) {
            m_lock.reset();
            say("Another Tovicut uses these preferences but cannot be reached.",
                "This one runs beside it and leaves the preferences as they are when it quits.");
            return Start::Alone;
        }
        QThread::msleep(20);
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
        QLocalServer::removeServer(m_socketPath);
    if (!isPrivate || !m_server->listen(m_socketPath)) {
        delete std::exchange(m_server, nullptr);
        qWarning("%s\n%s",
                 "Later starts of Tovicut cannot reach this one: the folder of its socket is not the user's own.",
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
        QTimer::singleShot(m_patience.message, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // What all connections hold together has a bound, however many there are: Qt keeps no more than this of
        // each, and a connection that would go beyond the whole is dropped.
        socket->setReadBufferSize(readSlice);
        auto reader = std::make_shared<ListReader>();
        connect(socket, &QObject::destroyed, this, [this, reader] { m_pendingBytes -= reader->release(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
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
            case ListReader::State::Complete:
                socket->write(&received, 1);
                socket->disconnectFromServer();
                emit opened(reader->files());
                break;
            }
        });
    }
}

SingleProgram::Delivery SingleProgram::deliverOnBus(const QStringList& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(serviceName()).value())
        return Delivery::Missed;

    QStringList addresses;
    for (const QString& file : files)
        addresses << addressOfPath(file).toString(QUrl::FullyEncoded);
    auto call =
        QDBusMessage::createMethodCall(serviceName(), objectPath, interfaceName, files.isEmpty() ? "Activate" : "Open");
    if (!files.isEmpty())
        call << addresses;
    call << QVariantMap();

    const QDBusMessage answer = bus.call(call, QDBus::Block, static_cast<int>(m_patience.answer.count()));
    if (answer.type() == QDBusMessage::ReplyMessage)
        return Delivery::Taken;
    // The bus holds the call for the program until it answers. Had it quit, its name would be gone.
    if (answer.errorName() == "org.freedesktop.DBus.Error.NoReply"
        && bus.interface()->isServiceRegistered(serviceName()).value())
        return Delivery::Pending;
    return Delivery::Missed;
}

SingleProgram::Delivery SingleProgram::deliverBySocket(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(static_cast<int>(m_patience.answer.count())) || !isOurOwn(socket))
        return Delivery::Missed;

    socket.write(handOverMessage(files));
    if (socket.waitForReadyRead(static_cast<int>(m_patience.answer.count())))
        return socket.read(1).startsWith(received) ? Delivery::Taken : Delivery::Missed;
    if (socket.state() != QLocalSocket::ConnectedState)
        return Delivery::Missed;
    // The list waits in the socket for the program to read it, even after this end has closed. A long one fits only
    // once the program reads, and one that has stopped would keep this start waiting.
    const QDeadlineTimer deadline(m_patience.message);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()
           && socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
    }
    return socket.bytesToWrite() == 0 ? Delivery::Pending : Delivery::Missed;
}

void SingleProgram::takeFromBus(const QStringList& files, const QDBusMessage& call)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A start that hears this tries again, and then finds the lock free.
    if (m_released) {
        bus.send(call.createErrorReply(quittingError, "This Tovicut is quitting."));
        return;
    }
    bus.send(call.createReply());
    emit opened(files);
}

void SingleProgram::release()
{
    m_released = true;
    if (m_busObject) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.interface()->unregisterService(serviceName());
        bus.unregisterObject(objectPath);
        m_busObject.reset();
    }
    if (m_server) {
        delete std::exchange(m_server, nullptr);
        QDir().rmdir(QFileInfo(m_socketPath).absolutePath());
    }
    m_lock.reset();
}

} // namespace tovicut
