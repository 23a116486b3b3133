#include "update/update_package.h"

#include "update/bundle.h"
#include "update/zip_archive.h"

#include <QCryptographicHash>

namespace tovicut {

UpdatePackage::UpdatePackage() : m_zipFile(m_folder.filePath("update.zip"))
{
    // Unbuffered, so that a full disk fails the download and is not taken for a forged archive.
    m_zipFile.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

QString UpdatePackage::CalculateMD5()
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    m_zipFile.reset();
    hash.addData(&m_zipFile);
    return hash.result().toHex().toUpper();
}

bool UpdatePackage::unpack()
{
    const bool unpacked = unpackZip(m_zipFile.fileName(), unpackedFolder());
    m_zipFile.remove();
    return unpacked && isBundle(newBundle());
}

QString UpdatePackage::newBundle() const
{
    return bundleIn(unpackedFolder());
}

QString UpdatePackage::unpackedFolder() const
{
    return m_folder.filePath("unpacked");
}

} // namespace tovicut
