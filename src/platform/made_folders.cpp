#include "platform/made_folders.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <tuple>

namespace tovicut {
namespace {

/// One line for each folder, beside what the program keeps of its own.
QString listPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/made-folders";
}

/// A list that grows past this is cleared of the folders that have gone, as a folder is noted.
constexpr qint64 largestList = 64 << 10;

/// The folders of runs are named "tovicut-" or ".tovicut-" and six characters that `mkdtemp` chose.
bool isNamedAsMade(const QByteArray& folder)
{
    const QByteArray name = folder.sliced(folder.lastIndexOf('/') + 1);
    const qsizetype stem = name.startsWith('.') ? 1 : 0;
    return name.size() == stem + 14 && name.sliced(stem).startsWith("tovicut-");
}

enum class Left { Gone, Held, Removed, NotOurs };

Left settle(const QByteArray& folder)
{
    const int opened = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0)
        return errno == ENOENT ? Left::Gone : Left::NotOurs;
    struct stat info {};
    const bool isOurs = ::fstat(opened, &info) == 0 && info.st_uid == ::geteuid()
                        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && isNamedAsMade(folder);
    if (!isOurs) {
        ::close(opened);
        return Left::NotOurs;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        ::close(opened);
        return Left::Held;
    }
    // Only this user may enter the folder, so nothing in it is anyone else's. Links in it are removed, not followed.
    std::error_code ignored;
    std::filesystem::remove_all(folder.toStdString(), ignored);
    ::close(opened);
    return Left::Removed;
}

/// Keeps the folders that the test says, and returns how many were removed.
int rewriteList(bool removeUnheld)
{
    const QByteArray path = QFile::encodeName(listPath());
    const int list = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (list < 0)
        return 0;
    // Every program of this user shares the list; one rewrites it at a time.
    ::flock(list, LOCK_EX);
    QFile file;
    QByteArray kept;
    int removed = 0;
    if (file.open(list, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        for (const QByteArray& folder : file.readAll().split('\n')) {
            if (folder.isEmpty())
                continue;
            struct stat info {};
            const bool isThere = ::lstat(folder.constData(), &info) == 0;
            const Left left = !isThere ? Left::Gone : removeUnheld ? settle(folder) : Left::Held;
            removed += left == Left::Removed ? 1 : 0;
            if (left == Left::Held)
                kept += folder + '\n';
        }
    }
    std::ignore = ::ftruncate(list, 0);
    std::ignore = ::pwrite(list, kept.constData(), static_cast<size_t>(kept.size()), 0);
    ::close(list);
    return removed;
}

} // namespace

int noteMadeFolder(const QByteArray& folder)
{
    const int held = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0 || ::flock(held, LOCK_SH | LOCK_NB) != 0) {
        if (held >= 0)
            ::close(held);
        return -1;
    }
    // A line break in a folder's name would make two lines of it.
    const QString path = listPath();
    if (folder.contains('\n') || !makePrivatePath(QFileInfo(path).absolutePath()))
        return held;
    if (QFileInfo(path).size() > largestList)
        rewriteList(false);
    const int list = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (list >= 0) {
        const QByteArray line = folder + '\n';
        std::ignore = ::write(list, line.constData(), static_cast<size_t>(line.size()));
        ::close(list);
    }
    return held;
}

void releaseMadeFolder(int descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
}

int removeLeftFolders()
{
    return rewriteList(true);
}

} // namespace tovicut
