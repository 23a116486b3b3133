#pragma once

#include <QString>

namespace tovicut {

/// The address through which a local socket of any path is reached: the path itself, or where that is longer than an
/// address may be, the path through a descriptor of its folder, which stays open for as long as this lives. A name of
/// its own in the temporary folder could be taken first by another user.
class SocketAddress {
public:
    explicit SocketAddress(const QString& path);
    ~SocketAddress();
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    /// For `QLocalSocket::connectToServer` and `QLocalServer::listen`. Empty when the folder is not there.
    [[nodiscard]] const QString& address() const { return m_address; }

private:
    QString m_address;
    int m_folder = -1;
};

} // namespace tovicut
