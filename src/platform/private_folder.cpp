#include "platform/private_folder.h"

#include "platform/made_folders.h"

#include <QDir>

#include <utility>

namespace tovicut {

PrivateFolder::PrivateFolder() : PrivateFolder(QString()) {}

// A start after a kill tells the folders of runs from anyone else's by their names, "tovicut-" and six characters in
// the temporary folder, hidden elsewhere.
PrivateFolder::PrivateFolder(const QString& parent)
    : m_folder(parent.isEmpty() ? QDir::temp().absoluteFilePath("tovicut-XXXXXX")
                                : QDir(parent).absoluteFilePath(".tovicut-XXXXXX"))
{
    if (m_folder.isValid())
        m_lock = noteMadeFolder(QFile::encodeName(m_folder.path()));
}

PrivateFolder::~PrivateFolder()
{
    remove();
}

void PrivateFolder::remove()
{
    // The folder goes first, so that no start takes it for one left behind while it still holds something.
    m_folder.remove();
    releaseMadeFolder(std::exchange(m_lock, -1));
}

} // namespace tovicut
