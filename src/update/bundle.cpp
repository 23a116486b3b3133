#include "update/bundle.h"

#include "platform/files.h"
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace tovicut {
namespace {

bool copyFolder(const QDir& source, const QDir& copy)
{
    std::error_code error;
    std::filesystem::copy(source.filesystemPath(), copy.filesystemPath(), std::filesystem::copy_options::recursive,
                          error);
    return !error;
}

} // namespace

QString bundleIn(const QString& folder)
{
    return folder + "/Tovicut.app";
}

QString executableOf(const QString& bundle)
{
    return bundle + "/Contents/bin/Tovicut";
}

bool isBundle(const QString& folder)
{
    const QFileInfo executable(executableOf(folder));
    return executable.isFile() && executable.isExecutable();
}

QString bundleAround(const QString& executable)
{
    const QString bundle = bundleIn(executable.section('/', 0, -5));
    return executable == executableOf(bundle) ? bundle : QString();
}

InstallOutcome installBundle(const QString& newBundle, const QString& installed, const QString& installedVersion)
{
    const QString parent = QFileInfo(installed).path();
    if (!QFileInfo(parent).isWritable())
        return InstallOutcome::Unauthorized;

    // The new bundle may lie on another file system. From beside the old one, the exchange takes only two renames.
    // A start after a kill in the middle of the copy removes what was copied.
    const PrivateFolder staging(parent);
    const QString staged = bundleIn(staging.path());
    if (!staging.isValid() || !copyFolder(newBundle, staged))
        return InstallOutcome::Error;

    const QString retired = firstFreeName(parent + "/Tovicut (" + installedVersion + ')', ".app");
    if (!QDir().rename(installed, retired))
        return InstallOutcome::Error;
    if (!QDir().rename(staged, installed)) {
        QDir().rename(retired, installed);
        return InstallOutcome::Error;
    }
    // Where there is no Trash, the old copy stays beside the new one.
    QFile::moveToTrash(retired);
    return InstallOutcome::Ok;
}

} // namespace tovicut
