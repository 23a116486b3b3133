#include "platform/linux_desktop.h"

#include "platform/child_process.h"
#include "platform/name_bytes.h"
#include "platform/private_folder.h"
#include "platform/special_folders.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

#include <cerrno>
#include <utility>

namespace tovicut {
namespace {

struct Service {
    const char* name;
    const char* path;
    const char* interface;

    [[nodiscard]] QDBusMessage call(const QString& method, const QVariantList& arguments) const
    {
        auto message = QDBusMessage::createMethodCall(name, path, interface, method);
        message.setArguments(arguments);
        return message;
    }
};

constexpr Service notifications{"org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                "org.freedesktop.Notifications"};
constexpr Service fileManager{"org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                              "org.freedesktop.FileManager1"};
constexpr Service loginManager{"org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager"};

void askSession(const QDBusMessage& message, QObject* owner, std::function<void(const QDBusPendingCall&)> answered)
{
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), owner);
    const auto report = [watcher, answered = std::move(answered)] {
        watcher->deleteLater();
        answered(*watcher);
    };
    // Without a bus the call has failed already, and the watcher stays silent.
    if (watcher->isFinished())
        report();
    else
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner, report);
}

void askLoginManager(const QString& method)
{
    constexpr bool mayAskForPassword = true;
    // The program quits right after asking for a shutdown, so the request has to be out before this returns.
    constexpr int timeoutMilliseconds = 1000;
    QDBusConnection::systemBus().call(loginManager.call(method, {mayAskForPassword}), QDBus::Block,
                                      timeoutMilliseconds);
}

} // namespace

void LinuxDesktop::notify(const Notification& notification)
{
    if (!std::exchange(m_listening, true)) {
        QDBusConnection::sessionBus().connect(notifications.name, notifications.path, notifications.interface,
                                              "ActionInvoked", this, SLOT(revealNotifiedFile(uint)));
    }

    constexpr uint replacesNone = 0;
    constexpr int defaultTimeout = -1;
    const QString body = QFileInfo(notification.file).fileName().toHtmlEscaped() + '\n' + notification.text;
    const QVariantList arguments{"Tovicut",     replacesNone,  "tovicut", "Tovicut", body, QStringList{"show", "Show"},
                                 QVariantMap{}, defaultTimeout};
    askSession(notifications.call("Notify", arguments), this, [this, notification](const QDBusPendingCall& call) {
        if (const QDBusPendingReply<uint> reply = call; reply.isValid())
            m_notifiedFiles.insert(reply.value(), notification.file);
    });
}

void LinuxDesktop::revealNotifiedFile(uint notificationId)
{
    reveal(m_notifiedFiles.value(notificationId));
}

void LinuxDesktop::reveal(const QString& file)
{
    if (!QFileInfo::exists(file))
        return;

    const QStringList addresses{addressOfPath(file).toString(QUrl::FullyEncoded)};
    askSession(fileManager.call("ShowItems", {addresses, QString()}), this, [this, file](const QDBusPendingCall& call) {
        if (call.isError())
            open(addressOfPath(folderOf(file)));
    });
}

bool LinuxDesktop::open(const QUrl& address)
{
    return QDesktopServices::openUrl(address);
}

void LinuxDesktop::sleep()
{
    askLoginManager("Suspend");
}

void LinuxDesktop::shutDown()
{
    askLoginManager("PowerOff");
}

void LinuxDesktop::addToMusicLibrary(const QString& file, std::shared_ptr<const OpenedFile> placed,
                                     std::function<void()> done)
{
    // The copy is made of the file that was placed, through its descriptor: others may write the output's folder, and
    // put a link to a file of this user's, or a pipe, at its name at any moment. It can take minutes, so a child makes
    // it, handed both files themselves, in a hidden folder where no library sees half a file. Whoever may write the
    // output may add to it meanwhile: the copy takes as much as it held when it was placed, and no more.
    const QDir music(musicFolder());
    music.mkpath(".");
    const auto staging = std::make_shared<PrivateFolder>(music.path());
    struct stat info {};
    const bool isPlaced = placed && placed->isValid() && ::fstat(placed->descriptor(), &info) == 0;
    const auto copy =
        std::make_shared<OpenedFile>(isPlaced ? staging->createFile("copy", info.st_mode & 0666) : OpenedFile());
    if (!copy->isValid()) {
        QTimer::singleShot(0, this, std::move(done));
        return;
    }
    const qint64 size = info.st_size;
    const auto moveIntoPlace = [=, done = std::move(done)](const ProcessResult& result, const QString&) {
        struct stat copied {};
        const bool isWhole = result.succeeded() && ::fstat(copy->descriptor(), &copied) == 0 && copied.st_size == size;
        const QFileInfo source(file);
        // Others may write the library, and put a link at the name at any moment: the copy takes a name only where
        // nothing is, and else the next one, so that nothing there is replaced or written through.
        constexpr int mostTries = 100;
        const QString suffix = source.suffix().isEmpty() ? QString() : '.' + source.suffix();
        for (int attempt = 0; isWhole && attempt < mostTries; ++attempt) {
            const QString number = attempt == 0 ? QString() : '_' + QString::number(attempt - 1);
            if (staging->moveOutAsNew("copy", source.completeBaseName() + number + suffix) || errno != EEXIST)
                break;
        }
        staging->remove();
        done();
    };
    ChildProcess* child = runProgram({.program = findProgram("head"),
                                      .arguments = {"-c", QString::number(size)},
                                      .outputIsData = true,
                                      .inputDescriptor = placed->descriptor(),
                                      .outputDescriptor = copy->descriptor()},
                                     this, moveIntoPlace);
    // Both are regular files, but the output's may lie on a disk that stops answering, as a network's: the copy gets a
    // minute and a second for each megabyte, far more than the slowest disk needs, and is given up after that.
    const auto patience = std::chrono::seconds(60 + size / (1 << 20));
    QTimer::singleShot(patience, child, [child] { child->kill(); });
}

} // namespace tovicut
