/*
 * Looks up the user's folders and external programs through QStandardPaths, afresh on each call,
 * with no state kept and no folder created.
 */
#include "platform/special_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tovicut {

QString preferencesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString applicationFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tovicut5";
}

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Tovicut5";
}

QString moviesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

QString musicFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

QString desktopFolder()
{
    // Qt can name a desktop folder that does not exist, hence the check before the path is
    // returned.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QDir(desktop).exists() ? desktop : QDir::homePath();
}

QString findProgram(const QString& name)
{
    // Given a list of folders, the search covers only those, so a copy beside our executable wins
    // over one on the search path.
    const QString bundled = QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    return bundled.isEmpty() ? QStandardPaths::findExecutable(name) : bundled;
}

} // namespace tovicut
