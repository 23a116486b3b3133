#include "platform/socket_address.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/un.h>
#include <unistd.h>

namespace tovicut {
namespace {

/// Qt keeps room in an address for the zero bytes before and after a name of the abstract namespace, even where the
/// name is a path: the longest path that it takes is two bytes shorter than the address.
constexpr qsizetype longestAddress = sizeof(sockaddr_un::sun_path) - 2;

} // namespace

SocketAddress::SocketAddress(const QString& path) : m_address(path)
{
    if (QFile::encodeName(path).size() <= longestAddress)
        return;
    const QFileInfo socket(path);
    m_folder = ::open(QFile::encodeName(socket.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    m_address = m_folder < 0 ? QString() : QString("/proc/self/fd/%1/%2").arg(m_folder).arg(socket.fileName());
}

SocketAddress::~SocketAddress()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

} // namespace tovicut
