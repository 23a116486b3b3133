#pragma once

#include <QProcess>
#include <QString>

namespace tovicut {

/// A session bus of the test's own, for itself and the programs that it starts, which ends with it.
class SessionBus {
public:
    /// Listens on a socket at `path`, or where that is too long for a socket, on one of its own choosing. Throws where
    /// the bus cannot start.
    explicit SessionBus(const QString& path);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    /// As DBUS_SESSION_BUS_ADDRESS names it.
    [[nodiscard]] const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace tovicut
