#include "platform/private_folder.h"

#include <QDir>
#include <QFile>

namespace tovicut {

// A start after a kill tells the folders of runs from anyone else's by their names, "tovicut-" and six characters in
// the temporary folder, hidden elsewhere. No one else may rename what is in the temporary folder, which has the sticky
// bit; elsewhere the folder is named through the descriptor that holds it.
PrivateFolder::PrivateFolder() : m_folder(QFile::encodeName(QDir::tempPath()), "tovicut-")
{
    if (m_folder.isValid())
        m_path = QFile::decodeName(m_folder.path());
}

PrivateFolder::PrivateFolder(const QString& parent)
    : m_folder(QFile::encodeName(QDir(parent).absolutePath()), ".tovicut-")
{
    if (m_folder.isValid())
        m_path = QFile::decodeName(m_folder.pathOf({}).chopped(1));
}

void PrivateFolder::remove()
{
    m_folder.remove();
    m_path.clear();
}

} // namespace tovicut
