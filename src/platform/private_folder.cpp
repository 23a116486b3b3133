#include "platform/private_folder.h"

#include <QDir>

namespace tovicut {

PrivateFolder::PrivateFolder() : m_folder(QDir::temp().absoluteFilePath("tovicut-XXXXXX")) {}

} // namespace tovicut
