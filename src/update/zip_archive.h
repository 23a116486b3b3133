#pragma once

#include <QString>

namespace tovicut {

/// Unpacks files and folders into a new folder. False, with a part of them written, when the archive is damaged or
/// holds a link or a name that leads out of the folder.
[[nodiscard]] bool unpackZip(const QString& zipFile, const QString& folder);

} // namespace tovicut
