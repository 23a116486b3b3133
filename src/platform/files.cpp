#include "platform/files.h"

#include "platform/name_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tovicut {

std::optional<QByteArray> readSmallFile(const QString& path)
{
    constexpr qint64 largestSize = 32'000'000;

    // Opening anything but a regular file, a pipe for one, could block for ever.
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > largestSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

namespace {

bool makePrivateFolders(const QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const qsizetype slash = path.lastIndexOf('/');
    if (errno != ENOENT || slash < 0 || (slash > 0 && !makePrivateFolders(path.first(slash))))
        return false;
    return ::mkdir(path.constData(), S_IRWXU) == 0 || errno == EEXIST;
}

} // namespace

bool writeFileSafely(const QString& path, const QByteArray& bytes)
{
    // A save file replaces what a link leads to, and would turn a device that a link names into a plain file.
    QSaveFile file(path);
    return isReplaceable(path) && makePrivatePath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size() && file.commit();
}

bool isReplaceable(const QString& path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) == 0)
        return S_ISREG(target.st_mode);
    return errno == ENOENT;
}

bool makePrivatePath(const QString& folder)
{
    return makePrivateFolders(QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())));
}

bool isNameOnDisk(const QString& path)
{
    struct stat entry {};
    return ::lstat(bytesOfNameText(path).constData(), &entry) == 0;
}

bool isPrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    return (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::chmod(name.constData(), S_IRWXU) == 0;
}

namespace {

/// `stem` + `ending`, with the stem's own name shortened to fit: a source's name may already fill the bytes of a file's
/// name, and its output's number or extension would not fit.
QString fittedName(const QString& stem, const QString& ending)
{
    const qsizetype nameStart = stem.lastIndexOf('/') + 1;
    return stem.first(nameStart) + nameWithinLimit(stem.sliced(nameStart), ending);
}

} // namespace

QString firstFreeName(const QString& stem, const QString& extension, const std::function<bool(const QString&)>& isTaken,
                      LongStem longStem)
{
    const auto nameOf = [&](const QString& ending) {
        return longStem == LongStem::Shortened ? fittedName(stem, ending) : stem + ending;
    };
    QString name = nameOf(extension);
    for (int number = 0; isTaken(name); ++number)
        name = nameOf('_' + QString::number(number) + extension);
    return name;
}

QString withExtension(const QString& path, const QString& extension, const QStringList& known)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    const QString typed = dot > 0 ? name.mid(dot + 1) : QString();
    const bool isExtension = dot > 0
                             && (typed.isEmpty() || typed.compare(extension.mid(1), Qt::CaseInsensitive) == 0
                                 || known.contains(typed, Qt::CaseInsensitive));
    return path.chopped(isExtension ? name.size() - dot : 0) + extension;
}

} // namespace tovicut
