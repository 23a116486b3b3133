#include "platform/held_folder.h"

#include "platform/made_folders.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace tovicut {
namespace {

QByteArray randomCharacters()
{
    static constexpr char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray chosen;
    for (int index = 0; index < 6; ++index)
        chosen += characters[QRandomGenerator::system()->bounded(static_cast<int>(sizeof characters) - 1)];
    return chosen;
}

bool isSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// The names in the folder open at `folder`, read through a descriptor of their own.
QByteArrayList namesThrough(int folder)
{
    QByteArrayList names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (entries == nullptr) {
        if (listing >= 0)
            ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name = entry->d_name;
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(entries);
    return names;
}

/// A folder that this user alone may enter, and that holds nothing yet.
bool isFreshAndOurs(int folder)
{
    struct stat info {};
    return ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && namesThrough(folder).isEmpty();
}

/// Whether no one but this user and the superuser can change what `path` names: every folder on the way is theirs,
/// and written by no one else, unless it is sticky, where only the owner of an entry may rename it.
bool isNamedByUsAlone(const QByteArray& path)
{
    // A link on the way could be changed by whoever may write the folder that holds it.
    char* const resolved = ::realpath(path.constData(), nullptr);
    const bool isCanonical = resolved != nullptr && path == resolved;
    ::free(resolved);
    if (!isCanonical)
        return false;
    const auto isTrusted = [](const struct stat& entry) { return entry.st_uid == 0 || entry.st_uid == ::geteuid(); };
    // Whoever else may write a folder may rename what is in it, unless it is sticky.
    const auto othersMayRenameIn = [](const struct stat& folder) {
        return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0;
    };
    struct stat above {};
    if (::lstat("/", &above) != 0 || !isTrusted(above))
        return false;
    for (qsizetype from = 1; from < path.size();) {
        const qsizetype slash = path.indexOf('/', from);
        struct stat entry {};
        if (::lstat((slash < 0 ? path : path.first(slash)).constData(), &entry) != 0 || !isTrusted(entry)
            || othersMayRenameIn(above))
            return false;
        above = entry;
        from = slash < 0 ? path.size() : slash + 1;
    }
    return true;
}

/// How this program and its children name the folder open at `folder`: through the descriptor, and without /proc, by
/// the folder's path, where no one else can change what it names; else nothing, and the folder is not to be written.
std::optional<QByteArray> reachOf(int folder, const QByteArray& path)
{
    if (std::optional<QByteArray> reach = reachOfDescriptor(folder))
        return reach;
    if (isNamedByUsAlone(path))
        return path;
    return std::nullopt;
}

QByteArray withoutEndingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

/// The output folders held since they were chosen, by their paths as they were then. The program's one table of them,
/// as the folders are chosen in one place and written in many.
QHash<QByteArray, int>& heldOutputFolders()
{
    static QHash<QByteArray, int> held;
    return held;
}

/// A link that someone other than this user and the superuser has made: whoever made it may point it anywhere, at a
/// folder of this user's too.
bool isOthersLink(const struct stat& entry)
{
    return S_ISLNK(entry.st_mode) && entry.st_uid != ::geteuid() && entry.st_uid != 0;
}

struct WalkedFolder {
    int descriptor = -1;           ///< O_PATH, or -1
    bool passesOthersLink = false; ///< Why it is -1, where that is why
    int error = 0;                 ///< Else why, as `errno` tells it
};

/// Opens the folder that the names `rest` lead to from the folder open at `current`, which it takes, one name at a
/// time, each without following a link, so that what is judged on the way is what is opened: a look by path and an
/// open by path may each meet a different entry, as whoever may write a folder on the way may swap its entries between
/// the two. A link of this user's or the superuser's is read and followed from the folder that holds it; one of anyone
/// else's is not followed at all. Where `endsInFile`, the last name may be anything but a folder, too.
WalkedFolder walkFrom(int current, QByteArrayList rest, bool endsInFile)
{
    constexpr int mostLinks = 40;
    int links = 0;
    while (current >= 0 && !rest.isEmpty()) {
        const QByteArray name = rest.takeFirst();
        if (name.isEmpty() || name == ".")
            continue;
        const int next = ::openat(current, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat entry {};
        if (next < 0 || ::fstat(next, &entry) != 0) {
            const int error = errno;
            if (next >= 0)
                ::close(next);
            ::close(current);
            return {.error = error};
        }
        if (S_ISDIR(entry.st_mode)) {
            ::close(std::exchange(current, next));
            continue;
        }
        if (endsInFile && !S_ISLNK(entry.st_mode)
            && std::ranges::all_of(rest, [](const QByteArray& later) { return later.isEmpty() || later == "."; })) {
            ::close(current);
            return {.descriptor = next};
        }
        QByteArray target(4096, '\0');
        const ssize_t size = S_ISLNK(entry.st_mode) && !isOthersLink(entry) && ++links <= mostLinks
                                 ? ::readlinkat(next, "", target.data(), static_cast<size_t>(target.size()))
                                 : -1;
        ::close(next);
        if (size <= 0 || size >= target.size()) {
            ::close(current);
            return {.passesOthersLink = isOthersLink(entry), .error = S_ISLNK(entry.st_mode) ? ELOOP : ENOTDIR};
        }
        target.truncate(size);
        if (target.startsWith('/')) {
            ::close(current);
            current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        rest = target.split('/') + rest;
    }
    return {.descriptor = current};
}

WalkedFolder walkToFolder(const QByteArray& path)
{
    return walkFrom(::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC), path.split('/'), false);
}

/// The folder held since it was chosen as an output folder, as a descriptor of its own; -1 where it is not held.
int heldParent(const QByteArray& path)
{
    const int held = heldOutputFolders().value(withoutEndingSlashes(path), -1);
    return held < 0 ? -1 : ::fcntl(held, F_DUPFD_CLOEXEC, 0);
}

} // namespace

void holdOutputFolder(const QString& folder)
{
    // Each is one descriptor for the program's life: a person chooses only so many.
    constexpr qsizetype mostHeld = 64;
    const QByteArray path = withoutEndingSlashes(QFile::encodeName(folder));
    QHash<QByteArray, int>& held = heldOutputFolders();
    if (!path.startsWith('/') || held.contains(path) || held.size() >= mostHeld || isNamedByUsAlone(path))
        return;
    if (const int opened = walkToFolder(path).descriptor; opened >= 0)
        held.insert(path, opened);
}

std::optional<QByteArray> reachOfDescriptor(int descriptor)
{
    struct stat held {};
    if (::fstat(descriptor, &held) != 0)
        return std::nullopt;
    const auto leadsToIt = [&held](const QByteArray& reach) {
        struct stat through {};
        return ::stat(reach.constData(), &through) == 0 && isSameFile(through, held);
    };
    const QByteArray number = QByteArray::number(descriptor);
    if (const QByteArray reach = "/proc/" + QByteArray::number(::getpid()) + "/fd/" + number;
        ::prctl(PR_GET_DUMPABLE) == 1 && leadsToIt(reach))
        return reach;
    // A process may always enter its own entry, and the children have the descriptor under the same number.
    if (const QByteArray reach = "/proc/self/fd/" + number; leadsToIt(reach)) {
        const int flags = ::fcntl(descriptor, F_GETFD);
        if (flags >= 0 && ::fcntl(descriptor, F_SETFD, flags & ~FD_CLOEXEC) == 0)
            return reach;
    }
    return std::nullopt;
}

int openFolderAsChosen(const QByteArray& path)
{
    const int held = heldParent(path);
    return held >= 0 ? held : walkToFolder(withoutEndingSlashes(path)).descriptor;
}

EntryAsChosen openEntryAsChosen(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.sliced(slash + 1);
    if (slash < 0 || name.isEmpty() || name == "." || name == "..")
        return {.error = EINVAL};
    const int held = heldParent(slash == 0 ? QByteArray("/") : path.first(slash));
    const WalkedFolder walked = held >= 0
                                    ? walkFrom(held, {name}, true)
                                    : walkFrom(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), path.split('/'), true);
    return {.descriptor = walked.descriptor, .passesOthersLink = walked.passesOthersLink, .error = walked.error};
}

EntryAsChosen openEntryIn(int folder, const QByteArray& name)
{
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return {.error = EINVAL};
    const WalkedFolder walked = walkFrom(::fcntl(folder, F_DUPFD_CLOEXEC, 0), {name}, true);
    return {.descriptor = walked.descriptor, .passesOthersLink = walked.passesOthersLink, .error = walked.error};
}

bool holdsName(const QByteArray& path)
{
    if (path.isEmpty())
        return false;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.sliced(slash + 1);
    const QByteArray folderPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.first(slash);
    const int folder = openFolderAsChosen(folderPath);
    if (folder < 0)
        return false;
    struct stat entry {};
    const bool holds = ::fstatat(folder, name.isEmpty() ? "." : name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(folder);
    return holds;
}

QByteArrayList namesInFolderAsChosen(const QByteArray& path)
{
    const int folder = openFolderAsChosen(path);
    if (folder < 0)
        return {};
    QByteArrayList names = namesThrough(folder);
    ::close(folder);
    return names;
}

HeldFolder::HeldFolder(const QByteArray& parent, const QByteArray& stem)
{
    m_parent = heldParent(parent);
    if (m_parent < 0) {
        const WalkedFolder walked = walkToFolder(withoutEndingSlashes(parent));
        if (walked.passesOthersLink) {
            m_problem = QString("Tovicut does not write into %1: someone else has put a link on the way to it.")
                            .arg(QFile::decodeName(parent));
            return;
        }
        m_parent = walked.descriptor;
        // Written in place, a file would be written through whatever stands at the folder's name by the time that it
        // is opened, a link to a folder of this user's included, which whoever may write the folder above may swap in
        // and out as often as they like.
        if (m_parent < 0) {
            m_problem = QString("Tovicut cannot write into %1: %2.")
                            .arg(QFile::decodeName(parent), QString::fromLocal8Bit(::strerror(walked.error)));
            return;
        }
    }
    constexpr int mostTries = 100;
    for (int attempt = 0; attempt < mostTries; ++attempt) {
        const QByteArray name = stem + randomCharacters();
        if (::mkdirat(m_parent, name.constData(), S_IRWXU) != 0) {
            if (errno == EEXIST)
                continue;
            // A file there could then be written only through what is at its name already, a link included, which
            // whoever may write the folder, or owns it, may have put there.
            m_problem = QString("Tovicut cannot write into %1: %2.")
                            .arg(QFile::decodeName(parent), QString::fromLocal8Bit(::strerror(errno)));
            break;
        }
        // Anyone who may write the parent may have put a folder of theirs, or one of ours, at the name meanwhile: the
        // folder opened must be this user's alone and empty, as only a fresh one is.
        const int folder = ::openat(m_parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0 && isFreshAndOurs(folder)) {
            const QByteArray path = (parent.endsWith('/') ? parent : parent + '/') + name;
            if (const std::optional<QByteArray> reach = reachOf(folder, path)) {
                m_folder = folder;
                m_path = path;
                m_reach = *reach;
                noteMadeFolder(m_path, m_folder);
                return;
            }
            ::unlinkat(m_parent, name.constData(), AT_REMOVEDIR);
            ::close(folder);
            m_problem = QString("Tovicut does not write into %1: others may change what that name leads to, and "
                                "without /proc this system gives no way to hold a folder of its own there.")
                            .arg(QFile::decodeName(parent));
            break;
        }
        if (folder >= 0) {
            // A folder of this user's alone that only a file system without owners gives to everyone is removed; one
            // that is someone else's, or holds something, is left alone.
            struct stat info {};
            const bool isOwnerless =
                ::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && namesThrough(folder).isEmpty();
            ::close(folder);
            if (isOwnerless) {
                ::unlinkat(m_parent, name.constData(), AT_REMOVEDIR);
                break;
            }
        }
    }
    ::close(std::exchange(m_parent, -1));
}

HeldFolder::~HeldFolder()
{
    remove();
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {})),
      m_parent(std::exchange(other.m_parent, -1)),
      m_folder(std::exchange(other.m_folder, -1)),
      m_reach(std::exchange(other.m_reach, {})),
      m_problem(std::exchange(other.m_problem, {}))
{
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    if (this != &other) {
        remove();
        m_path = std::exchange(other.m_path, {});
        m_parent = std::exchange(other.m_parent, -1);
        m_folder = std::exchange(other.m_folder, -1);
        m_reach = std::exchange(other.m_reach, {});
        m_problem = std::exchange(other.m_problem, {});
    }
    return *this;
}

QByteArray HeldFolder::pathOf(const QByteArray& name) const
{
    return m_reach + '/' + name;
}

bool HeldFolder::holds(const QByteArray& name) const
{
    struct stat entry {};
    return isValid() && ::fstatat(m_folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
}

QByteArrayList HeldFolder::names() const
{
    return isValid() ? namesThrough(m_folder) : QByteArrayList();
}

OpenedFile HeldFolder::openFile(const QByteArray& name) const
{
    return isValid() ? OpenedFile::regular(m_folder, name) : OpenedFile();
}

OpenedFile HeldFolder::createFile(const QByteArray& name, mode_t mode) const
{
    return isValid() ? OpenedFile::created(m_folder, name, mode) : OpenedFile();
}

bool HeldFolder::moveOut(const QByteArray& name, const QByteArray& target) const
{
    return isValid() && ::renameat(m_folder, name.constData(), m_parent, target.constData()) == 0;
}

bool HeldFolder::moveOutAsNew(const QByteArray& name, const QByteArray& target) const
{
    if (!isValid())
        return false;
    if (::renameat2(m_folder, name.constData(), m_parent, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot rename so still makes a second name only where none is.
    if (::linkat(m_folder, name.constData(), m_parent, target.constData(), 0) != 0)
        return false;
    ::unlinkat(m_folder, name.constData(), 0);
    return true;
}

void HeldFolder::remove()
{
    if (!isValid())
        return;
    // The folder goes before its lock does, so that no start takes it for one left behind while it still holds
    // something.
    removeFolderThrough(m_parent, m_path.sliced(m_path.lastIndexOf('/') + 1), m_folder);
    ::close(std::exchange(m_folder, -1));
    ::close(std::exchange(m_parent, -1));
    m_path.clear();
    m_reach.clear();
}

void removeContents(int folder)
{
    for (const QByteArray& name : namesThrough(folder)) {
        if (::unlinkat(folder, name.constData(), 0) == 0 || (errno != EISDIR && errno != EPERM))
            continue;
        if (const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            inner >= 0) {
            removeContents(inner);
            ::close(inner);
        }
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
}

bool removeFolderThrough(int parent, const QByteArray& name, int folder)
{
    removeContents(folder);
    struct stat held {};
    if (::fstat(folder, &held) != 0)
        return false;
    // Whoever may write the parent may have renamed the folder and put another at its name: only an empty folder can
    // go by its name, so what may slip in between the look and the removal loses nothing.
    struct stat named {};
    if (::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(named.st_mode)
        || !isSameFile(named, held))
        return false;
    return ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace tovicut
