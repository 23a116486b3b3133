#include "support/session_bus.h"

#include "platform/special_folders.h"

#include <stdexcept>

namespace tovicut {

SessionBus::SessionBus(const QString& path) : m_address("unix:path=" + path)
{
    m_daemon.start(findProgram("dbus-daemon"), {"--session", "--nofork", "--print-address", "--address=" + m_address});
    // It prints its address once it listens.
    if (!m_daemon.waitForReadyRead(10'000))
        throw std::runtime_error("No session bus: " + m_daemon.readAllStandardError().toStdString());
}

SessionBus::~SessionBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

} // namespace tovicut
