/*
 * Opens a file by a folder descriptor and a name, and hands the descriptor to a movable owner that
 * closes it once, with -1 for none. A failed open gives an object that is not valid and no error,
 * so isValid() must be asked before the descriptor is used.
 */
#include "platform/opened_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tovicut {

OpenedFile::~OpenedFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept
{
    // Moved onto itself, the object would close its descriptor and then keep the dead number.
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

OpenedFile OpenedFile::regular(int folder, const QByteArray& name)
{
    OpenedFile opened(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    // The kind is asked of the descriptor, not of the name, so it is that of the file opened. On
    // this early return the destructor of `opened` closes it.
    if (!opened.isValid() || ::fstat(opened.m_descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // Reads of a regular file never wait on a writer; the flag only kept the open from waiting on one.
    const int flags = ::fcntl(opened.m_descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(opened.m_descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return opened;
}

OpenedFile OpenedFile::created(int folder, const QByteArray& name, mode_t mode)
{
    return OpenedFile(
        ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
}

} // namespace tovicut
