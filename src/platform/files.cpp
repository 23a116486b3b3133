#include "platform/files.h"

#include "platform/held_folder.h"
#include "platform/name_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace tovicut {

std::optional<QByteArray> readSmallFile(const QString& path)
{
    constexpr qint64 largestSize = 32'000'000;

    // What is compiled in, as Qt names it, is no file on disk.
    if (path.startsWith(':')) {
        QFile resource(path);
        if (resource.size() > largestSize || !resource.open(QIODevice::ReadOnly))
            return std::nullopt;
        return resource.readAll();
    }
    // Opening anything but a regular file, a pipe for one, could block for ever: it is opened without waiting, and
    // read only where it is one.
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return std::nullopt;
    struct stat info {};
    QFile file;
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largestSize
        || !file.open(opened, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened);
        return std::nullopt;
    }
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

namespace {

/// Where a link leads, as a path of its own.
std::optional<QByteArray> linkTarget(const QByteArray& link)
{
    QByteArray target(4096, '\0');
    const ssize_t size = ::readlink(link.constData(), target.data(), static_cast<size_t>(target.size()));
    if (size <= 0 || size >= target.size())
        return std::nullopt;
    target.truncate(size);
    return target.startsWith('/') ? target : link.first(link.lastIndexOf('/') + 1) + target;
}

/// The name that a write replaces: where `path` is a link to a regular file, that file's own name, and else `path`
/// itself. Nothing when the name, or what it leads to, is no regular file. A link that leads nowhere is replaced
/// itself, so that nothing is made where it points, and so is a link that someone else has made: whoever may write the
/// folder could have put it there, to have a file of this user's that it leads to written over.
std::optional<QByteArray> nameToReplace(const QByteArray& path)
{
    constexpr int mostLinks = 40;
    QByteArray name = path;
    for (int step = 0; step <= mostLinks; ++step) {
        struct stat entry {};
        if (::lstat(name.constData(), &entry) != 0)
            return errno == ENOENT ? std::optional(name) : std::nullopt;
        if (S_ISREG(entry.st_mode))
            return name;
        if (!S_ISLNK(entry.st_mode))
            return std::nullopt;
        if (entry.st_uid != ::geteuid() && entry.st_uid != 0)
            return name;
        struct stat target {};
        if (::stat(name.constData(), &target) != 0)
            return errno == ENOENT ? std::optional(name) : std::nullopt;
        const auto next = linkTarget(name);
        if (!S_ISREG(target.st_mode) || !next)
            return std::nullopt;
        name = *next;
    }
    return std::nullopt;
}

/// Writes a new file beside `name` that only this user may open, and renames it into place, both through the folder as
/// it was opened: whoever may write a folder on the way may swap it for a link to another folder meanwhile. The rename
/// replaces the entry and never follows a link that was put there meanwhile.
bool replaceWhole(const QByteArray& name, const QByteArray& bytes)
{
    const qsizetype slash = name.lastIndexOf('/');
    const int folder = openFolderAsChosen(slash <= 0 ? QByteArray("/") : name.first(slash));
    if (folder < 0)
        return false;
    const QByteArray base = name.sliced(slash + 1);
    struct stat earlier {};
    const bool existed =
        ::fstatat(folder, base.constData(), &earlier, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(earlier.st_mode);
    QByteArray temporary;
    int file = -1;
    constexpr int mostTries = 100;
    for (int attempt = 0; file < 0 && attempt < mostTries; ++attempt) {
        temporary = base + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        file = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0) {
        ::close(folder);
        return false;
    }
    // As a new file would be, or as the file that it replaces was.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = existed ? earlier.st_mode & 07777 : 0666 & ~mask;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += step;
    }
    const bool isWhole = written == bytes.size() && ::fchmod(file, mode) == 0 && ::fsync(file) == 0;
    const bool isPlaced =
        ::close(file) == 0 && isWhole && ::renameat(folder, temporary.constData(), folder, base.constData()) == 0;
    if (!isPlaced)
        ::unlinkat(folder, temporary.constData(), 0);
    ::close(folder);
    return isPlaced;
}

} // namespace

bool writeFileSafely(const QString& path, const QByteArray& bytes)
{
    // The name is judged once, and the rename writes where it was judged: a link swapped in after the look is
    // replaced itself, and no file that it leads to is written.
    const auto name = nameToReplace(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
    return name && makePrivateFolders(name->first(std::max<qsizetype>(name->lastIndexOf('/'), 1)))
           && replaceWhole(*name, bytes);
}

bool isReplaceable(const QString& path)
{
    return nameToReplace(QFile::encodeName(QFileInfo(path).absoluteFilePath())).has_value();
}

bool makePrivatePath(const QString& folder)
{
    return makePrivateFolders(QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())));
}

bool isNameOnDisk(const QString& path)
{
    return holdsName(bytesOfNameText(path));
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

bool isOnLocalDisk(const QString& path)
{
    // The kinds of file system that keep their data on a disk or in memory of this machine, by the magic numbers of
    // linux/magic.h. Any other, a network's or one in user space, may hang.
    static constexpr std::array<unsigned long, 12> local{
        0xEF53,     // ext2, ext3, ext4
        0x58465342, // XFS
        0x9123683E, // Btrfs
        0xF2F52010, // F2FS
        0x2FC12FC1, // ZFS
        0x01021994, // tmpfs
        0x794C7630, // overlay
        0x4D44,     // FAT
        0x2011BAB0, // exFAT
        0x7366746E, // NTFS
        0x3153464A, // JFS
        0x52654973, // ReiserFS
    };
    struct statfs system {};
    if (::statfs(QFile::encodeName(path).constData(), &system) != 0)
        return false;
    return std::ranges::find(local, static_cast<unsigned long>(system.f_type)) != local.end();
}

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
