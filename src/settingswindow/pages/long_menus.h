#pragma once

#include <QStringList>

// Jobs and preset files hold these rows letter for letter.

namespace tovicut {

[[nodiscard]] QStringList pixelFormatRows();
[[nodiscard]] QStringList languageRows();

} // namespace tovicut
