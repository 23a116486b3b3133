#include "platform/single_program.h"

#include "platform/special_folders.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <optional>
#include <stdexcept>
#include <utility>

namespace tovicut {
namespace {

// The interface through which desktops open files in a running program.
constexpr char objectPath[] = "/org/tovicut/Tovicut";
constexpr char interfaceName[] = "org.freedesktop.Application";

constexpr int answerMilliseconds = 5000;
constexpr char received = 'k';

/// Both ways of reaching the program know it by its preferences, so that each set of them has a program of its own.
QString preferencesKey()
{
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(QDir(preferencesFolder()).absolutePath()));
    return QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
}

[[noreturn]] void failToReach(const QString& reason)
{
    throw std::runtime_error(("Another Tovicut is running but does not answer. " + reason).toStdString());
}

/// Each path ends with a zero byte, and an empty one ends the list.
QByteArray handOverMessage(const QStringList& files)
{
    QByteArray message;
    for (const QString& file : files)
        message += QFile::encodeName(file) + '\0';
    return message + '\0';
}

/// Empty until the whole list has come.
std::optional<QStringList> filesIn(const QByteArray& message)
{
    if (!message.startsWith('\0') && !message.contains(QByteArray(2, '\0')))
        return std::nullopt;
    QStringList files;
    for (const QByteArray& file : message.split('\0')) {
        if (file.isEmpty())
            break;
        files << QFile::decodeName(file);
    }
    return files;
}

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

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != interfaceName)
            return false;
        QStringList files;
        if (message.member() == "Open") {
            for (const QString& address : message.arguments().value(0).toStringList()) {
                if (const QUrl url(address); url.isLocalFile())
                    files << url.toLocalFile();
            }
        } else if (message.member() != "Activate") {
            return false;
        }
        connection.send(message.createReply());
        // The bus may deliver on a thread of its own.
        QMetaObject::invokeMethod(
            &m_program, [this, files] { emit m_program.opened(files); }, Qt::QueuedConnection);
        return true;
    }

private:
    SingleProgram& m_program;
};

SingleProgram::SingleProgram(QObject* parent) : QObject(parent) {}

SingleProgram::~SingleProgram()
{
    release();
}

QString SingleProgram::serviceName()
{
    return "org.tovicut.Tovicut.p" + preferencesKey();
}

QString SingleProgram::socketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + "/tovicut-" + preferencesKey();
}

SingleProgram::Start SingleProgram::claim(const QStringList& files)
{
    if (QDBusConnection::sessionBus().isConnected())
        return claimOnBus(files);
    return claimBySocket(files);
}

SingleProgram::Start SingleProgram::claimOnBus(const QStringList& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QStringList addresses;
    for (const QString& file : files)
        addresses << QUrl::fromLocalFile(file).toString();

    // The running program may quit between the two steps, and then this start takes its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto object = std::make_unique<BusObject>(*this);
        if (bus.registerVirtualObject(objectPath, object.get())) {
            const auto registration =
                bus.interface()->registerService(serviceName(), QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement);
            if (registration.isValid() && registration.value() == QDBusConnectionInterface::ServiceRegistered) {
                m_busObject = std::move(object);
                return Start::First;
            }
            bus.unregisterObject(objectPath);
            // A bus that lends no names is as good as none.
            if (!registration.isValid())
                return claimBySocket(files);
        }

        auto call = QDBusMessage::createMethodCall(serviceName(), objectPath, interfaceName,
                                                   files.isEmpty() ? "Activate" : "Open");
        if (files.isEmpty())
            call << QVariantMap();
        else
            call << addresses << QVariantMap();
        const QDBusMessage answer = bus.call(call, QDBus::Block, answerMilliseconds);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return Start::HandedOver;
        if (answer.errorName() != "org.freedesktop.DBus.Error.ServiceUnknown")
            failToReach(answer.errorMessage());
    }
    failToReach("It is not on the session bus.");
}

SingleProgram::Start SingleProgram::claimBySocket(const QStringList& files)
{
    const QString path = socketPath();
    if (path.isEmpty())
        throw std::runtime_error("The runtime folder of this user cannot be used.");

    // The lock is held for as long as the program runs. One left by a program that crashed is taken over.
    m_lock = std::make_unique<QLockFile>(path + ".lock");
    m_lock->setStaleLockTime(0);
    QLocalSocket socket;
    const QDeadlineTimer deadline(answerMilliseconds);
    for (;;) {
        if (m_lock->tryLock(0)) {
            listen(path);
            return Start::First;
        }
        if (m_lock->error() != QLockFile::LockFailedError)
            throw std::runtime_error(QString("%1 cannot be written.").arg(path + ".lock").toStdString());

        // Its socket may not be there yet, in the moment after it took the lock.
        socket.connectToServer(path);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            failToReach(socket.errorString());
        QThread::msleep(20);
    }
    m_lock.reset();

    socket.write(handOverMessage(files));
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())) || !socket.read(1).startsWith(received))
        failToReach(socket.errorString());
    return Start::HandedOver;
}

void SingleProgram::listen(const QString& path)
{
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        throw std::runtime_error(QString("%1 cannot be made: %2").arg(path, m_server->errorString()).toStdString());
    connect(m_server, &QLocalServer::newConnection, this, &SingleProgram::receive);
}

void SingleProgram::receive()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, message = QByteArray()]() mutable {
            message += socket->readAll();
            if (const std::optional<QStringList> files = filesIn(message)) {
                socket->write(&received, 1);
                socket->disconnectFromServer();
                emit opened(*files);
            }
        });
    }
}

void SingleProgram::release()
{
    if (m_busObject) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.interface()->unregisterService(serviceName());
        bus.unregisterObject(objectPath);
        m_busObject.reset();
    }
    delete std::exchange(m_server, nullptr);
    m_lock.reset();
}

} // namespace tovicut
