/*
 * Decides by scheme and host which addresses count as secure and which may go to the desktop.
 */
#include "update/web_addresses.h"

#include "platform/desktop.h"

#include <QHostAddress>

namespace tovicut {

bool isSecureAddress(const QUrl& address)
{
    const bool isLoopback = address.host() == "localhost" || QHostAddress(address.host()).isLoopback();
    return address.scheme() == "https" || (address.scheme() == "http" && isLoopback);
}

void openWebPage(Desktop& desktop, const QUrl& address)
{
    if (address.scheme() == "https" || address.scheme() == "http")
        desktop.open(address);
}

} // namespace tovicut
