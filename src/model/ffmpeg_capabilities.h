#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace tovicut {

/// What an ffmpeg executable says of itself.
struct FFmpegCapabilities {
    bool TooOld = false; ///< Also set when it cannot be run
    int majorVersion = 0;

    bool LibXvid = false;
    bool LibVorbis = false;
    bool LibTheora = false;
    bool LibMp3Lame = false;
    bool LibVpx = false;
    bool LibFaac = false;
    bool LibVoAacEnc = false;
    bool LibFdkAac = false;
    bool LibAss = false;

    // The names that "-encoders", "-muxers" and "-filters" list. A list that could not be read lacks nothing.
    std::optional<QSet<QString>> encoders;
    std::optional<QSet<QString>> muxers;
    std::optional<QSet<QString>> filters;

    [[nodiscard]] bool hasEncoder(const QString& name) const { return has(encoders, name); }
    [[nodiscard]] bool hasMuxer(const QString& name) const { return has(muxers, name); }
    [[nodiscard]] bool hasFilter(const QString& name) const { return has(filters, name); }

    bool operator==(const FFmpegCapabilities&) const = default;

private:
    static bool has(const std::optional<QSet<QString>>& list, const QString& name)
    {
        return !list || list->contains(name);
    }
};

} // namespace tovicut
