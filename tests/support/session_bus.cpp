#include "support/session_bus.h"

#include "platform/special_folders.h"

#include <QFile>

#include <stdexcept>

namespace tovicut {

SessionBus::SessionBus(const QString& path)
{
    // A socket's path has room for 107 bytes: below a longer scratch folder the bus listens under a name of its own,
    // which it prints.
    constexpr qsizetype longestPath = 107;
    const bool fits = QFile::encodeName(path).size() <= longestPath;
    const QString listening = fits ? "unix:path=" + path : QString("unix:tmpdir=/tmp");
    m_daemon.start(findProgram("dbus-daemon"), {"--session", "--nofork", "--print-address", "--address=" + listening});
    // It prints its address once it listens.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(10'000))
            throw std::runtime_error("No session bus: " + m_daemon.readAllStandardError().toStdString());
    }
    m_address = fits ? listening : QString::fromUtf8(m_daemon.readLine()).trimmed();
}

SessionBus::~SessionBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

} // namespace tovicut
