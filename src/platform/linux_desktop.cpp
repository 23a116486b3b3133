#include "platform/linux_desktop.h"

#include "platform/file_copy.h"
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
    // put a link to a file of this user's, or a pipe, at its name at any moment. It is made in a hidden folder where no
    // library sees half a file.
    const QDir music(musicFolder());
    music.mkpath(".");
    const auto staging = std::make_shared<PrivateFolder>(music.path());
    struct stat info {};
    const mode_t mode = placed && ::fstat(placed->descriptor(), &info) == 0 ? info.st_mode & 0666 : 0644;
    const auto moveIntoPlace = [=, done = std::move(done)](bool isWhole) {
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
    copyInSteps(std::move(placed), staging->createFile("copy", mode), this, moveIntoPlace);
}

} // namespace tovicut
