#include "platform/private_folder.h"

#include "platform/made_folders.h"

#include <QDir>

namespace tovicut {

PrivateFolder::PrivateFolder() : m_folder(QDir::temp().absoluteFilePath("tovicut-XXXXXX"))
{
    if (m_folder.isValid())
        m_lock = noteMadeFolder(QFile::encodeName(m_folder.path()));
}

PrivateFolder::~PrivateFolder()
{
    // The folder goes first, so that no start takes it for one left behind while it still holds something.
    m_folder.remove();
    releaseMadeFolder(m_lock);
}

} // namespace tovicut
