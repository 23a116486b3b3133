#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace tovicut {

/// A file held open by its descriptor, which closes with this object. What was judged of the file when it was opened
/// is what is read and written through it, whatever is put at its name later.
class OpenedFile {
public:
    /// Not valid.
    OpenedFile() = default;
    ~OpenedFile();
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    /// `name` in the folder open at `folder`, or the path `name` where `folder` is AT_FDCWD, for reading. A link is not
    /// followed, and a pipe or a device is not waited for: only a regular file is opened, as whoever may write the
    /// folder may have put anything at the name.
    [[nodiscard]] static OpenedFile regular(int folder, const QByteArray& name);

    /// A new file of this name in the folder open at `folder`, for writing, with `mode` less the umask. Not valid where
    /// anything has the name, a link included.
    [[nodiscard]] static OpenedFile created(int folder, const QByteArray& name, mode_t mode);

    [[nodiscard]] bool isValid() const { return m_descriptor >= 0; }
    [[nodiscard]] int descriptor() const { return m_descriptor; }

private:
    explicit OpenedFile(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor = -1;
};

} // namespace tovicut
