#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tovicut {

/// Where a reader of a file's structure takes its bytes from: the file itself, or memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    [[nodiscard]] virtual std::int64_t size() const = 0;
    /// Reads up to `into.size()` bytes from `offset` on, and returns how many it read; fewer only at the end, or where
    /// the file cannot be read.
    virtual std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> into) = 0;
};

/// A regular file, opened without following a link at its name, and read without changing it.
class FileBytes final : public ByteSource {
public:
    explicit FileBytes(const QString& path);
    ~FileBytes() override;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    /// Whether the file could be opened, and is a regular file.
    [[nodiscard]] bool isOpen() const { return m_file >= 0; }
    [[nodiscard]] std::int64_t size() const override { return m_size; }
    std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override;

private:
    int m_file = -1;
    std::int64_t m_size = 0;
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    [[nodiscard]] std::int64_t size() const override { return static_cast<std::int64_t>(m_bytes.size()); }
    std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override;

private:
    std::span<const std::uint8_t> m_bytes;
};

/// An unsigned number of 1 to 8 bytes, the least significant first, as RIFF and ASF store them.
[[nodiscard]] constexpr std::uint64_t littleEndianOf(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
        value = (value << 8) | *byte;
    return value;
}

/// Reads the bytes that describe a file's structure here and there, never beyond its end, and keeps a little of what
/// lies after each of its last few reads, so that the headers of small pieces that follow one another cost one read of
/// the source, even where the reader goes back and forth between a few tables, as an MP4's sizes and places of its
/// samples. A reader of structure asks many times; `reads` says how often it reached the source.
class ByteReader {
public:
    explicit ByteReader(ByteSource& source) : m_source(source), m_size(source.size()) {}

    [[nodiscard]] std::int64_t size() const { return m_size; }
    /// Whether `length` bytes from `offset` on lie within the file.
    [[nodiscard]] bool holds(std::int64_t offset, std::int64_t length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }

    /// All of `into` from `offset` on, or false where the file ends before or cannot be read.
    [[nodiscard]] bool read(std::int64_t offset, std::span<std::uint8_t> into);
    /// An unsigned number of 1 to 8 bytes, the most significant first.
    [[nodiscard]] std::optional<std::uint64_t> bigEndian(std::int64_t offset, int bytes);
    /// An unsigned number of 1 to 8 bytes, the least significant first.
    [[nodiscard]] std::optional<std::uint64_t> littleEndian(std::int64_t offset, int bytes);

    [[nodiscard]] std::int64_t reads() const { return m_reads; }

private:
    /// What one read of the source takes beyond what was asked: a few headers and the small pieces between them.
    static constexpr std::int64_t windowSize = 4 * 1024;

    /// As many as the tables that a reader of structure walks side by side.
    static constexpr std::size_t windows = 4;

    struct Window {
        std::array<std::uint8_t, windowSize> bytes{};
        std::int64_t start = 0;
        std::int64_t length = 0;
        std::int64_t lastUsed = 0;
    };

    ByteSource& m_source;
    std::int64_t m_size;
    std::array<Window, windows> m_windows{};
    std::int64_t m_uses = 0;
    std::int64_t m_reads = 0;
};

} // namespace tovicut
