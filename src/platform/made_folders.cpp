#include "platform/made_folders.h"

#include "platform/files.h"
#include "platform/held_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <tuple>
#include <utility>

namespace tovicut {
namespace {

/// One line for each folder, beside what the program keeps of its own.
QString listPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/made-folders";
}

/// A list that grows past this is cleared of the folders that have gone, as a folder is noted.
constexpr qint64 largestList = 64 << 10;

/// The list, opened without waiting and only where it is a regular file: a pipe at its name would hold whoever opens
/// or reads it for ever.
struct List {
    int descriptor = -1;
    bool isNoFile = false; ///< Something other than a regular file has the name
};

List openList(int flags)
{
    const int opened = ::open(QFile::encodeName(listPath()).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
    if (opened < 0)
        return {.isNoFile = errno != ENOENT};
    struct stat info {};
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        return {.isNoFile = true};
    }
    return {.descriptor = opened};
}

/// The folders of runs are named "tovicut-" or ".tovicut-" and six characters that were chosen at random.
bool isNamedAsMade(const QByteArray& name)
{
    const qsizetype stem = name.startsWith('.') ? 1 : 0;
    return name.size() == stem + 14 && name.sliced(stem).startsWith("tovicut-");
}

/// A line of the list: the folder's device and inode, and its path. A list written before they were kept holds paths
/// alone.
struct Entry {
    QByteArray folder;
    std::optional<std::pair<dev_t, ino_t>> identity;
};

QByteArray lineOf(const QByteArray& folder, const struct stat& info)
{
    return QByteArray::number(static_cast<qulonglong>(info.st_dev)) + ' '
           + QByteArray::number(static_cast<qulonglong>(info.st_ino)) + ' ' + folder + '\n';
}

Entry entryOf(const QByteArray& line)
{
    // Paths are absolute, so a line that begins with a digit has the numbers in front.
    const qsizetype first = line.indexOf(' ');
    const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
    bool isDevice = false;
    bool isInode = false;
    const qulonglong device = first < 0 ? 0 : line.first(first).toULongLong(&isDevice);
    const qulonglong inode = second < 0 ? 0 : line.sliced(first + 1, second - first - 1).toULongLong(&isInode);
    if (line.startsWith('/') || !isDevice || !isInode)
        return {line, std::nullopt};
    return {line.sliced(second + 1), std::pair(static_cast<dev_t>(device), static_cast<ino_t>(inode))};
}

QByteArray lineOf(const Entry& entry)
{
    if (!entry.identity)
        return entry.folder + '\n';
    struct stat info {};
    info.st_dev = entry.identity->first;
    info.st_ino = entry.identity->second;
    return lineOf(entry.folder, info);
}

/// Where an entry of the list cannot tell which folder it was, only a parent that no one else may rename anything in
/// (one that only its owner, this user or the system, may write, or one with the sticky bit) keeps its name for it.
bool keepsNames(int parent)
{
    struct stat info {};
    return ::fstat(parent, &info) == 0 && (info.st_uid == ::geteuid() || info.st_uid == 0)
           && ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
}

enum class Left { Gone, Held, Removed, NotOurs };

Left settle(const Entry& entry, bool removesUnheld)
{
    const qsizetype slash = entry.folder.lastIndexOf('/');
    const QByteArray name = entry.folder.sliced(slash + 1);
    const int parent =
        ::open(slash <= 0 ? "/" : entry.folder.first(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno == ENOENT ? Left::Gone : Left::NotOurs;
    const int opened = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        const int error = errno;
        ::close(parent);
        return error == ENOENT ? Left::Gone : Left::NotOurs;
    }
    struct stat info {};
    const bool isThatFolder = entry.identity ? ::fstat(opened, &info) == 0 && info.st_dev == entry.identity->first
                                                   && info.st_ino == entry.identity->second
                                             : keepsNames(parent) && ::fstat(opened, &info) == 0;
    const bool isOurs =
        isThatFolder && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && isNamedAsMade(name);
    Left left = Left::NotOurs;
    if (isOurs && (!removesUnheld || ::flock(opened, LOCK_EX | LOCK_NB) != 0)) {
        left = Left::Held;
    } else if (isOurs) {
        // Only this user may enter the folder, so nothing in it is anyone else's. It is emptied through what holds it,
        // and its name goes only while it is still this folder's.
        removeFolderThrough(parent, name, opened);
        left = Left::Removed;
    }
    ::close(opened);
    ::close(parent);
    return left;
}

/// Keeps the folders that are still there and held, removes the others where `removesUnheld`, and returns how many
/// were removed.
LeftFolders rewriteList(bool removesUnheld)
{
    const List list = openList(O_RDWR);
    if (list.descriptor < 0) {
        if (!list.isNoFile)
            return {};
        return {
            .problem = UserMessage{
                QString("Tovicut cannot read its list of the folders that its conversions make: %1 is not a file.")
                    .arg(listPath()),
                "Remove it: until then, what a conversion leaves when Tovicut is ended at once stays where it is."}};
    }
    // Every program of this user shares the list; one rewrites it at a time.
    ::flock(list.descriptor, LOCK_EX);
    QFile file;
    QByteArray kept;
    LeftFolders left;
    if (file.open(list.descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const Entry entry = entryOf(line);
            const Left settled = settle(entry, removesUnheld);
            left.removed += settled == Left::Removed ? 1 : 0;
            if (settled == Left::Held)
                kept += lineOf(entry);
        }
    }
    std::ignore = ::ftruncate(list.descriptor, 0);
    std::ignore = ::pwrite(list.descriptor, kept.constData(), static_cast<size_t>(kept.size()), 0);
    ::close(list.descriptor);
    return left;
}

} // namespace

void noteMadeFolder(const QByteArray& folder, int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || ::flock(descriptor, LOCK_SH | LOCK_NB) != 0)
        return;
    // A line break in a folder's name would make two lines of it.
    const QString path = listPath();
    if (folder.contains('\n') || !makePrivatePath(QFileInfo(path).absolutePath()))
        return;
    if (QFileInfo(path).size() > largestList)
        rewriteList(false);
    const List list = openList(O_WRONLY | O_APPEND | O_CREAT);
    if (list.descriptor >= 0) {
        const QByteArray line = lineOf(folder, info);
        std::ignore = ::write(list.descriptor, line.constData(), static_cast<size_t>(line.size()));
        ::close(list.descriptor);
    }
}

LeftFolders removeLeftFolders()
{
    return rewriteList(true);
}

} // namespace tovicut
