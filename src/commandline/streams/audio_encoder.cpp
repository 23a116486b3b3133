#include "commandline/streams/audio_encoder.h"

#include "base/text.h"
#include "model/stored_text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace tovicut {
namespace {

// Rows of the Vorbis encoder menu.
constexpr int builtInVorbis = 1;
constexpr int libraryVorbis = 2;

/// The MPEG containers have PCM formats of their own. They refuse the plain one, or store it as unreadable data.
std::optional<AudioEncoder> containerPcm(const QString& codec, const QString& container)
{
    if (!isAnyOf(codec, {"PCM_S16LE", "PCM_S24LE"}))
        return std::nullopt;

    const QString format = sameText(codec, "PCM_S16LE") ? "s16" : "s32";
    if (isAnyOf(container, {"MPEG", "MPEG PS", "VOB"}))
        return AudioEncoder{"pcm_dvd", format};
    if (sameText(container, "MPEG TS"))
        return AudioEncoder{"s302m", format, true};
    if (sameText(container, "AVCHD"))
        return AudioEncoder{"pcm_bluray", format};
    return std::nullopt;
}

/// GXF takes 16-bit PCM alone, and its muxer gives up half-way through a copy of anything else.
std::optional<AudioEncoder> onlyPcm(const QString& container)
{
    return sameText(container, "GXF") ? std::optional(AudioEncoder{"pcm_s16le"}) : std::nullopt;
}

QString encoderName(const QString& codec, const AdvancedObject& advanced, const FFmpegCapabilities& capabilities)
{
    if (sameText(codec, "AAC") && advanced.EncodeOption_AudioAACEncoder == fdkAacRow && capabilities.LibFdkAac)
        return "libfdk_aac";
    if (isAnyOf(codec, {"OGG", "VORBIS"})) {
        const int choice = advanced.EncodeOption_AudioVorbisEncoder;
        return choice == libraryVorbis || (choice != builtInVorbis && capabilities.LibVorbis) ? "libvorbis" : "vorbis";
    }

    static constexpr std::pair<const char*, const char*> renamed[] = {
        {Stored::PassThru, "copy"},
        {"MP3", "libmp3lame"},
        {"DTS", "dca"},
        {"SMPTE 302M", "s302m"},
        // ffmpeg's own Opus encoder is experimental, and refused without "-strict experimental".
        {"OPUS", "libopus"}};
    for (const auto& [shown, encoder] : renamed) {
        if (sameText(codec, shown))
            return encoder;
    }
    return codec.toLower();
}

} // namespace

bool AudioEncoder::keepsEveryBand() const
{
    return name.startsWith("pcm_") || isAnyOf(name, {"s302m", "flac", "alac"});
}

AudioEncoder audioEncoderOf(const QString& codec, const QString& container, const AdvancedObject& advanced,
                            const FFmpegCapabilities& capabilities)
{
    const QString name = encoderName(codec, advanced, capabilities);
    if (const std::optional<AudioEncoder> pcm = onlyPcm(container))
        return *pcm;
    return containerPcm(codec, container)
        .value_or(AudioEncoder{name, {}, isAnyOf(name, {"aac", "libfdk_aac", "dca", "s302m", "vorbis"})});
}

QString bitrateUnreachedBecause(const QString& container, const AudioEncoder& encoder)
{
    if (sameText(container, "MXF"))
        return "MXF holds its sound as PCM, whose rate follows from its samples.";
    if (encoder.name.startsWith("pcm_") || encoder.name == "s302m")
        return "PCM's bitrate follows from its sample rate and channels.";
    if (isAnyOf(encoder.name, {"alac", "flac"}))
        return QString("%1 is lossless, and takes no bitrate.").arg(encoder.name.toUpper());
    return {};
}

SeparateFileFormat separateFileFormat(const AudioEncoder& encoder, const AudioSource& source)
{
    // Encoders, and the codecs of copied streams.
    static constexpr std::pair<const char*, const char*> extensions[] = {
        {"ac3", ".ac3"},        {"eac3", ".ac3"},      {"dca", ".wav"},       {"dts", ".wav"},   {"aac", ".m4a"},
        {"libfdk_aac", ".m4a"}, {"alac", ".m4a"},      {"flac", ".flac"},     {"mp2", ".mp2"},   {"mp3", ".mp3"},
        {"libmp3lame", ".mp3"}, {"vorbis", ".ogg"},    {"libvorbis", ".ogg"}, {"wmav1", ".wma"}, {"wmav2", ".wma"},
        {"pcm_s16le", ".wav"},  {"pcm_s24le", ".wav"}, {"s302m", ".ts"},
    };
    const QString name = encoder.copies() ? source.codec.section(' ', 0, 0) : encoder.name;
    const auto row = std::ranges::find_if(extensions, [&](const auto& each) { return sameText(name, each.first); });
    if (row == std::end(extensions))
        return {".mka"};

    // From ffmpeg 7 on, the muxer that ".ac3" chooses refuses E-AC-3, which its own muxer writes in the same form.
    if (sameText(name, "eac3"))
        return {row->second, "eac3"};
    return {row->second};
}

} // namespace tovicut
