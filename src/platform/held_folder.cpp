#include "platform/held_folder.h"

#include "platform/made_folders.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

/// How this program and its children name the folder open at `folder`: the children inherit no descriptor of ours, so
/// it is this process's own entry in /proc, not /proc/self, which they may enter while its user may inspect this
/// process. Where that does not lead to the folder itself, as with no /proc, the folder's path.
QByteArray reachOf(int folder, const QByteArray& path)
{
    const QByteArray reach = "/proc/" + QByteArray::number(::getpid()) + "/fd/" + QByteArray::number(folder);
    struct stat through {};
    struct stat held {};
    const bool isReached = ::prctl(PR_GET_DUMPABLE) == 1 && ::stat(reach.constData(), &through) == 0
                           && ::fstat(folder, &held) == 0 && isSameFile(through, held);
    return isReached ? reach : path;
}

} // namespace

HeldFolder::HeldFolder(const QByteArray& parent, const QByteArray& stem)
{
    m_parent = ::open(parent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_parent < 0)
        return;
    constexpr int mostTries = 100;
    for (int attempt = 0; attempt < mostTries; ++attempt) {
        const QByteArray name = stem + randomCharacters();
        if (::mkdirat(m_parent, name.constData(), S_IRWXU) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // Anyone who may write the parent may have put a folder of theirs, or one of ours, at the name meanwhile: the
        // folder opened must be this user's alone and empty, as only a fresh one is.
        const int folder = ::openat(m_parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder >= 0 && isFreshAndOurs(folder)) {
            m_folder = folder;
            m_path = (parent.endsWith('/') ? parent : parent + '/') + name;
            m_reach = reachOf(m_folder, m_path);
            noteMadeFolder(m_path, m_folder);
            return;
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
      m_reach(std::exchange(other.m_reach, {}))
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

bool HeldFolder::moveOut(const QByteArray& name, const QByteArray& target) const
{
    return isValid() && ::renameat(m_folder, name.constData(), m_parent, target.constData()) == 0;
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
