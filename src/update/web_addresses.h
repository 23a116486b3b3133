#pragma once

#include <QUrl>

namespace tovicut {

class Desktop;

/// Whether what comes from this address cannot be forged on the way: https, or plain http on this very machine.
[[nodiscard]] bool isSecureAddress(const QUrl& address);

/// Opens an http or https address in the browser. Any other is dropped, since it could start any program.
void openWebPage(Desktop& desktop, const QUrl& address);

} // namespace tovicut
