#pragma once

#include "platform/private_folder.h"

#include <QFile>

namespace tovicut {

/// The files of one update, from its download until its installation. They go when this object does.
class UpdatePackage {
public:
    UpdatePackage();

    /// Open for the download, unless the temporary folder cannot be written.
    [[nodiscard]] QFile& ZipFile() { return m_zipFile; }

    /// The archive's digest, in capitals.
    [[nodiscard]] QString CalculateMD5();

    /// False unless the archive is sound and holds the bundle.
    [[nodiscard]] bool unpack();
    [[nodiscard]] QString newBundle() const;

private:
    [[nodiscard]] QString unpackedFolder() const;

    PrivateFolder m_folder;
    QFile m_zipFile;
};

} // namespace tovicut
