/*
 * Finds the playing time in an ASF header. One function walks the header's objects to the file
 * properties, the other reads two numbers at fixed places in them. A failed read gives nothing
 * rather than a guess.
 */
#include "media/asf_header.h"

#include <array>

namespace tovicut {

std::optional<std::int64_t> asfFilePropertiesAt(ByteReader& bytes)
{
    constexpr std::array<std::uint8_t, 16> headerObject{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                        0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    constexpr std::array<std::uint8_t, 16> fileProperties{0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                          0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
    std::array<std::uint8_t, 16> guid{};
    if (!bytes.read(0, guid) || guid != headerObject)
        return std::nullopt;
    const auto objects = bytes.littleEndian(24, 4);
    constexpr std::int64_t firstObject = 30;
    std::int64_t offset = firstObject;
    // The count comes from the file, so the walk also stops after 64 objects.
    for (std::uint64_t index = 0; objects && index < *objects && index < 64; ++index) {
        // An object's size includes its own 24 bytes of GUID and size, so a smaller one is
        // malformed. One of 104 bytes at 30 puts the next at 134.
        const auto size = bytes.littleEndian(offset + 16, 8);
        if (!bytes.read(offset, guid) || !size || *size < 24)
            return std::nullopt;
        if (guid == fileProperties)
            return offset;
        offset += static_cast<std::int64_t>(*size);
    }
    return std::nullopt;
}

std::optional<double> asfPlayedSeconds(ByteSource& source)
{
    ByteReader bytes(source);
    const auto properties = asfFilePropertiesAt(bytes);
    if (!properties)
        return std::nullopt;
    // In hundreds of nanoseconds, and the preroll in milliseconds.
    const auto played = bytes.littleEndian(*properties + 64, 8);
    const auto preroll = bytes.littleEndian(*properties + 80, 8);
    if (!played || !preroll || *played == 0)
        return std::nullopt;
    // For example, 630,000,000 and 3,000 give 63 - 3 = 60 seconds.
    const double seconds = static_cast<double>(*played) / 1e7 - static_cast<double>(*preroll) / 1e3;
    return seconds > 0 ? std::optional(seconds) : std::nullopt;
}

} // namespace tovicut
