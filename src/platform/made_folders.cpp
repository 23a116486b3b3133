#include "platform/made_folders.h"

#include "platform/files.h"
#include "platform/held_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

/// Which folder a descriptor holds: its device and inode, and the moment that it was made where the file system tells
/// it. An inode that is freed may be given to the next folder made: only the moment tells that one from the first.
struct Identity {
    qulonglong device = 0;
    qulonglong inode = 0;
    qulonglong born = 0; ///< Nanoseconds since the epoch; 0 where the file system does not say

    /// Whether `now` is the folder that this was taken of.
    [[nodiscard]] bool isOf(const Identity& now) const
    {
        return device == now.device && inode == now.inode && (born == 0 || now.born == 0 || born == now.born);
    }
};

std::optional<Identity> identityOf(int descriptor)
{
    struct statx info {};
    if (::statx(descriptor, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    const qulonglong born =
        (info.stx_mask & STATX_BTIME) != 0
            ? static_cast<qulonglong>(info.stx_btime.tv_sec) * 1'000'000'000 + info.stx_btime.tv_nsec
            : 0;
    return Identity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino, born};
}

/// A line of the list: the folder's device, inode and moment of making, and its path. A list written before these were
/// kept holds paths alone, or no moment.
struct Entry {
    QByteArray folder;
    std::optional<Identity> identity;
};

QByteArray lineOf(const QByteArray& folder, const std::optional<Identity>& identity)
{
    if (!identity)
        return folder + '\n';
    return QByteArray::number(identity->device) + ' ' + QByteArray::number(identity->inode) + ' '
           + QByteArray::number(identity->born) + ' ' + folder + '\n';
}

Entry entryOf(const QByteArray& line)
{
    // Paths are absolute, so the numbers in front end at the first word that begins with a slash: the device and the
    // inode, and the moment of making where a line has it.
    QList<qulonglong> numbers;
    qsizetype at = 0;
    while (at < line.size() && line[at] != '/' && numbers.size() < 3) {
        const qsizetype space = line.indexOf(' ', at);
        bool isNumber = false;
        numbers << (space < 0 ? 0 : line.sliced(at, space - at).toULongLong(&isNumber));
        if (!isNumber)
            return {line, std::nullopt};
        at = space + 1;
    }
    if (at >= line.size() || line[at] != '/' || numbers.size() < 2)
        return {line, std::nullopt};
    return {line.sliced(at), Identity{numbers[0], numbers[1], numbers.value(2)}};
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
    const std::optional<Identity> now = identityOf(opened);
    const bool isThatFolder = entry.identity ? now && entry.identity->isOf(*now) : keepsNames(parent);
    struct stat info {};
    const bool isOurs = isThatFolder && ::fstat(opened, &info) == 0 && info.st_uid == ::geteuid()
                        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && isNamedAsMade(name);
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
                kept += lineOf(entry.folder, entry.identity);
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
    const std::optional<Identity> identity = identityOf(descriptor);
    if (!identity || ::flock(descriptor, LOCK_SH | LOCK_NB) != 0)
        return;
    // A line break in a folder's name would make two lines of it.
    const QString path = listPath();
    if (folder.contains('\n') || !makePrivatePath(QFileInfo(path).absolutePath()))
        return;
    if (QFileInfo(path).size() > largestList)
        rewriteList(false);
    const List list = openList(O_WRONLY | O_APPEND | O_CREAT);
    if (list.descriptor >= 0) {
        const QByteArray line = lineOf(folder, identity);
        std::ignore = ::write(list.descriptor, line.constData(), static_cast<size_t>(line.size()));
        ::close(list.descriptor);
    }
}

LeftFolders removeLeftFolders()
{
    return rewriteList(true);
}

} // namespace tovicut
