/*
 * Serves small reads at scattered offsets from a descriptor or a span of memory, keeping recent
 * stretches in a few windows. The number readers go through `read`, which checks the range first,
 * then looks in the windows, and only then asks the source. A source reports trouble as a short
 * count, which `read` turns into false.
 */
#include "media/byte_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {

FileBytes::FileBytes(const QString& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer where the name is a FIFO; the type is
    // then checked on the descriptor, so it is that of the file actually opened.
    m_file = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat status {};
    if (m_file >= 0 && (::fstat(m_file, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(m_file);
        m_file = -1;
    }
    m_size = m_file >= 0 ? status.st_size : 0;
}

FileBytes::~FileBytes()
{
    if (m_file >= 0)
        ::close(m_file);
}

std::int64_t FileBytes::readAt(std::int64_t offset, std::span<std::uint8_t> into)
{
    std::int64_t done = 0;
    while (m_file >= 0 && done < static_cast<std::int64_t>(into.size())) {
        const ssize_t got = ::pread(m_file, into.data() + done, into.size() - done, offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

std::int64_t MemoryBytes::readAt(std::int64_t offset, std::span<std::uint8_t> into)
{
    if (offset < 0 || offset >= size())
        return 0;
    const auto length = std::min<std::int64_t>(static_cast<std::int64_t>(into.size()), size() - offset);
    std::memcpy(into.data(), m_bytes.data() + offset, length);
    return length;
}

bool ByteReader::read(std::int64_t offset, std::span<std::uint8_t> into)
{
    const auto length = static_cast<std::int64_t>(into.size());
    if (!holds(offset, length))
        return false;
    ++m_uses;
    for (Window& window : m_windows) {
        // Subtracting avoids a sum that could overflow. A request must fit one window whole: with
        // start 1000 and length 4096, 8 bytes at 5090 find 6 left and miss.
        if (offset >= window.start && length <= window.length - (offset - window.start)) {
            window.lastUsed = m_uses;
            std::memcpy(into.data(), window.bytes.data() + (offset - window.start), length);
            return true;
        }
    }
    ++m_reads;
    if (length > windowSize)
        return m_source.readAt(offset, into) == length;
    // An unfilled window has `lastUsed` 0 while `m_uses` is at least 1 here, so empty ones are
    // taken before a filled one is given up.
    Window& window = *std::ranges::min_element(m_windows, {}, &Window::lastUsed);
    window.start = offset;
    window.length = m_source.readAt(offset, window.bytes);
    window.lastUsed = m_uses;
    if (window.length < length)
        return false;
    std::memcpy(into.data(), window.bytes.data(), length);
    return true;
}

std::optional<std::uint64_t> ByteReader::bigEndian(std::int64_t offset, int bytes)
{
    std::array<std::uint8_t, 8> buffer{};
    // The count is checked before `first(bytes)`, which must not exceed the buffer's 8.
    if (bytes < 1 || bytes > 8 || !read(offset, std::span(buffer).first(bytes)))
        return std::nullopt;
    std::uint64_t value = 0;
    for (int index = 0; index < bytes; ++index)
        value = (value << 8) | buffer[index];
    return value;
}

std::optional<std::uint64_t> ByteReader::littleEndian(std::int64_t offset, int bytes)
{
    std::array<std::uint8_t, 8> buffer{};
    if (bytes < 1 || bytes > 8 || !read(offset, std::span(buffer).first(bytes)))
        return std::nullopt;
    return littleEndianOf(std::span(buffer).first(bytes));
}

} // namespace tovicut
