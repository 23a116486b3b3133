#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovicut {

/// What "ffmpeg -h encoder=NAME" says that an encoder takes. An empty list is one that the encoder does not state: it
/// takes any value of that kind, as far as ffmpeg tells.
struct EncoderFormats {
    QList<int> sampleRates;
    QList<int> channelCounts;   ///< Of the layouts that it lists; ffmpeg picks a layout of the count that is asked for
    QStringList channelLayouts; ///< As it lists them: "5.1(side)"
    QStringList pixelFormats;
    /// The only frame rates that it codes, as it lists them: "30000/1001". ffmpeg gives its frames the nearest of them,
    /// whatever rate is asked for. Empty where it takes any.
    QStringList frameRates;

    [[nodiscard]] bool takesSampleRate(int rate) const { return sampleRates.isEmpty() || sampleRates.contains(rate); }
    [[nodiscard]] bool takesChannels(int count) const
    {
        return channelCounts.isEmpty() || channelCounts.contains(count);
    }
    [[nodiscard]] bool takesPixelFormat(const QString& format) const
    {
        return pixelFormats.isEmpty() || pixelFormats.contains(format);
    }

    bool operator==(const EncoderFormats&) const = default;
};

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

    /// For the encoders that the formats use, as far as this ffmpeg has them.
    QHash<QString, EncoderFormats> encoderFormats;

    [[nodiscard]] bool hasEncoder(const QString& name) const { return has(encoders, name); }
    [[nodiscard]] bool hasMuxer(const QString& name) const { return has(muxers, name); }
    [[nodiscard]] bool hasFilter(const QString& name) const { return has(filters, name); }
    /// Takes anything for an encoder that was not asked about.
    [[nodiscard]] EncoderFormats formatsOf(const QString& encoder) const { return encoderFormats.value(encoder); }

    bool operator==(const FFmpegCapabilities&) const = default;

private:
    static bool has(const std::optional<QSet<QString>>& list, const QString& name)
    {
        return !list || list->contains(name);
    }
};

} // namespace tovicut
