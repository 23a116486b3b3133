/*
 * Decides how one audio track is encoded, and describes that choice in a line of status. The
 * constructor settles the container, source and encoder, and the other methods only read them.
 * `writtenSampleRate`, `writtenChannels` and `writtenBitrate` each return 0 for "write nothing and
 * leave it to ffmpeg". Both `options` and `status` ask these three, so the arguments and the text
 * shown to the user stay in step; a new rule belongs in them rather than in either caller.
 */
#include "commandline/audio_stream.h"

#include "base/numbers.h"
#include "base/text.h"
#include "model/stored_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tovicut {
namespace {

struct ChannelLayout {
    const char* name;
    int channels;
    const char* matrix = nullptr;
};

constexpr ChannelLayout channelLayouts[] = {
    {"Mono", 1},
    {"Stereo", 2},
    {"Dolby Surround", 2, "dolby"},
    {"Dolby Pro Logic II", 2, "dplii"},
    {"4.0", 4},
    {"5.0", 5},
    {"5.1", 6},
    {"7", 7},
    {"7.1", 8},
};

// The result points into the constant table, so it stays valid. It is null for a name without a
// row, and callers take that as no chosen layout.
const ChannelLayout* layoutNamed(const QString& name)
{
    const auto* found =
        std::ranges::find_if(channelLayouts, [&](const ChannelLayout& layout) { return sameText(name, layout.name); });
    return found == std::end(channelLayouts) ? nullptr : found;
}

struct AacProfile {
    const char* name;
    bool builtIn; ///< Given one of the others, ffmpeg's own encoder writes a stream that cannot be decoded
};

/// The rows of the profile menu that follow "Auto".
constexpr std::array<AacProfile, 7> aacProfiles{{{"aac_main", true},
                                                 {"aac_low", true},
                                                 {"aac_ssr", false},
                                                 {"aac_ltp", true},
                                                 {"aac_he", false},
                                                 {"aac_ld", false},
                                                 {"aac_eld", false}}};

/// The rows of the stereo coding menu that follow "Disabled".
constexpr std::array midSideModes{"auto", "0", "1"};

/// The next of the few rates that MP2 has.
int mp2Bitrate(double wanted, int sampleRate)
{
    constexpr std::array rates{32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    const int highest = sampleRate > 0 && sampleRate < 32000 ? 160 : rates.back();
    // Capping at `highest`, itself one of the rates, ensures that the search finds an entry and
    // never yields the end. The list has to stay ascending. A wanted 100 gives 112, 400 gives 384,
    // and 200 at 24000 Hz gives 160; 0 or less gives the highest.
    return *std::ranges::lower_bound(rates, wanted > 0 ? std::min<double>(wanted, highest) : highest);
}

} // namespace

// Initialisers run in the order in which the class declares its members, so `m_record`,
// `m_container`, `m_advanced` and `m_source` must be declared before those that read them.
// `m_advanced` points into the job, which therefore has to outlive this object. A track saved
// separately gets an empty container, so the rules for VOB, GXF and FLV pass it by.
AudioStream::AudioStream(const BuildState& build, AudioObject record, Position position)
    : m_record(std::move(record)),
      m_advanced(&build.job.EncodeAdvancedObject),
      m_container(m_record.EncodeAudioSaveSeperate ? QString() : build.job.EncodeContainer),
      m_source(audioSourceOf(build.job, m_record)),
      m_encoder(audioEncoderOf(m_record.codec, m_container, *m_advanced, build.context.capabilities)),
      m_downmixed(position == Position::First && sameText(m_record.codec, "AAC")
                  && sameText(m_record.channels, Stored::Original) && isAnyOf(m_source.channels, {"7", "7.1"}))
{
}

// The rate to reckon with, even where no option is written for it; the bitrate rules depend on it.
int AudioStream::sampleRate() const
{
    if (const int written = writtenSampleRate(); written > 0)
        return written;
    return sameText(m_container, "VOB") ? 48000 : leadingInt(m_source.sampleRate);
}

bool AudioStream::isFlashSpeex() const
{
    return sameText(m_container, "FLV") && sameText(m_record.codec, "SPEEX");
}

bool AudioStream::isMonoOnly() const
{
    // GXF holds 48 kHz mono tracks alone.
    return isFlashSpeex() || sameText(m_container, "GXF");
}

// What the container dictates comes before the user's choice, and that choice before the Flash
// rates.
int AudioStream::writtenSampleRate() const
{
    if (isFlashSpeex())
        return 16000;
    if (sameText(m_container, "GXF"))
        return 48000;
    if (const int chosen = leadingInt(m_record.sampelrate); chosen > 0)
        return chosen;

    const bool flashRatesOnly =
        m_encoder.name == "adpcm_swf" || (sameText(m_container, "FLV") && m_encoder.name.startsWith("pcm_"));
    const int source = leadingInt(m_source.sampleRate);
    // A source of 48000 is brought to 44100, while one of 22050 gives 0 and keeps its rate.
    return flashRatesOnly && source != 11025 && source != 22050 && source != 44100 ? 44100 : 0;
}

int AudioStream::writtenChannels() const
{
    if (isMonoOnly())
        return 1;
    // ffmpeg's own Vorbis encoder writes stereo alone.
    if (m_encoder.name == "vorbis")
        return 2;
    if (m_downmixed)
        return 6;
    const ChannelLayout* layout = layoutNamed(m_record.channels);
    return layout ? layout->channels : 0;
}

double AudioStream::writtenBitrate() const
{
    if (!bitrateUnreachedBecause(m_container).isEmpty())
        return 0;
    // A DTS choice is raised to the least that the encoder accepts: 192 for stereo becomes 320.
    if (const double chosen = leadingNumber(m_record.bitrate); chosen > 0)
        return m_encoder.name == "dca" ? std::max(chosen, lowestDtsBitrate()) : chosen;

    // The user's choice is ffmpeg's to refuse, but the source's bitrate must not fail a job. Nor must the 448k that the
    // target of a VOB brings along.
    const bool isVob = sameText(m_container, "VOB");
    const double source = m_source.bitrate > 500 ? 320 : m_source.bitrate;
    // MP2 needs one of its fixed rates, so a source of 100 gives 112. With the source's bitrate
    // unknown only a VOB gets a rate, which is then the highest.
    if (m_encoder.name == "mp2")
        return source > 0 || isVob ? mp2Bitrate(source, sampleRate()) : 0;
    if (m_encoder.name == "dca")
        return isVob ? 768 : 0;
    if (m_encoder.name == "libvorbis") {
        // With no channel count written the source's layout decides. The source's bitrate is
        // passed on only for more than one channel at 44100 to 48000 Hz; otherwise libvorbis
        // chooses.
        const bool mono = writtenChannels() == 1 || (writtenChannels() == 0 && m_source.channels == "MONO");
        return mono || sampleRate() < 44100 || sampleRate() > 48000 ? 0 : source;
    }
    return source;
}

double AudioStream::lowestDtsBitrate() const
{
    // Found by trying: ffmpeg's encoder refuses less, and the bitrate menus start far lower.
    const int channels = writtenChannels();
    // An unknown source layout counts as no surround, and so gets the lower floor.
    const bool surround = channels > 2 || (channels == 0 && !isAnyOf(m_source.channels, {"", "MONO", "STEREO"}));
    return surround ? 768 : 320;
}

QStringList AudioStream::aacOptions(const QString& specifier) const
{
    const bool builtIn = m_encoder.name == "aac";
    if (!builtIn && m_encoder.name != "libfdk_aac")
        return {};

    QStringList options;
    if (const int row = m_advanced->EncodeOption_AudioAACProfile; row >= 1 && row <= std::ssize(aacProfiles)) {
        const AacProfile& profile = aacProfiles.at(row - 1);
        // A profile that the built-in encoder cannot write is left out here, and `aacFallback`
        // tells the user.
        if (profile.builtIn || !builtIn)
            options << "-profile" + specifier << profile.name;
        // Looks at what was written rather than at the row, so the built-in encoder, which is
        // never given this profile, does not get the option either.
        if (options.contains("aac_he") && m_advanced->EncodeOption_AudioAACImprovedEH)
            options << "-afterburner" + specifier << "1";
    }
    const int stereoRow = m_advanced->EncodeOption_AudioAACStereoEncoding;
    // Row 0 is "Disabled" and writes nothing; row 1 gives "auto", row 2 "0" and row 3 "1".
    if (builtIn && stereoRow >= 1 && stereoRow <= std::ssize(midSideModes))
        options << "-aac_ms" + specifier << midSideModes.at(stereoRow - 1);
    return options;
}

// `index` is the track's place among the output's audio streams: 1 gives "-c:a:1". A copied track
// returns early, before any option that needs an encoder, and its language is not written either.
QStringList AudioStream::options(std::size_t index) const
{
    const QString specifier = ":a:" + QString::number(index);
    QStringList options{"-c" + specifier, m_encoder.name};
    if (m_encoder.copies())
        return options;

    if (m_encoder.name == "aac")
        options << "-cutoff" + specifier << "15000";
    if (!m_encoder.sampleFormat.isEmpty())
        options << "-sample_fmt" + specifier << m_encoder.sampleFormat;
    if (const double bitrate = writtenBitrate(); bitrate > 0)
        options << "-b" + specifier << numberText(bitrate) + 'k';
    if (const int rate = writtenSampleRate(); rate > 0)
        options << "-ar" + specifier << QString::number(rate);
    if (const int channels = writtenChannels(); channels > 0)
        options << "-ac" + specifier << QString::number(channels);
    if (const ChannelLayout* layout = layoutNamed(m_record.channels); layout && layout->matrix)
        options << "-matrix_encoding" << layout->matrix;
    if (const QString language = textBetween(m_record.language, "[", "]"); !language.isEmpty())
        options << "-metadata:s" + specifier << "language=" + language;
    return options + aacOptions(specifier);
}

QString AudioStream::status() const
{
    // A container that holds one kind of sound alone converts what was to be copied.
    const bool copyConverted = sameText(m_record.codec, Stored::PassThru) && !m_encoder.copies();
    QString line = "Audio : " + m_record.codec;
    if (copyConverted)
        line = QString("Audio : %1 (%2 holds no other)").arg(m_encoder.name.toUpper(), m_container);
    if (!m_encoder.copies()) {
        // PCM has the rate that its samples make, and nothing written leaves the rate to ffmpeg.
        if (const double bitrate = writtenBitrate(); bitrate > 0 && !m_encoder.name.startsWith("pcm_"))
            line += "  " + numberText(bitrate) + "kbs";
        const int rate = writtenSampleRate();
        // With no rate written, the source's own text is shown as it stands.
        line += "  " + (rate > 0 ? QString::number(rate) + " HZ" : m_source.sampleRate);
        if (m_downmixed)
            line += "   5.1";
        else if (isMonoOnly())
            line += "  Mono";
        else if (m_encoder.name == "vorbis")
            line += "  Stereo";
        else
            line += "  " + (layoutNamed(m_record.channels) ? m_record.channels : m_source.channels);
    }
    line += aacFallback();
    return m_record.ExternalFile.isEmpty() ? line : line + " (External source file)";
}

QString AudioStream::aacFallback() const
{
    const bool builtIn = m_encoder.name == "aac";
    if (!builtIn && m_encoder.name != "libfdk_aac")
        return {};

    const int encoderRow = m_advanced->EncodeOption_AudioAACEncoder;
    QStringList dropped;
    if (encoderRow == fdkAacRow && builtIn)
        dropped << "this FFmpeg has no libfdk_aac";
    else if (encoderRow == 2 || encoderRow == 3)
        dropped << (encoderRow == 2 ? "LibFaac" : "LibVo-AACenc") + QString(" is gone from FFmpeg");
    if (const int row = m_advanced->EncodeOption_AudioAACProfile; row >= 1 && row <= std::ssize(aacProfiles)) {
        const AacProfile& profile = aacProfiles.at(row - 1);
        const QString name = QString(profile.name).toUpper().replace('_', '-');
        // Turning one side into a `QString` compares the characters; two plain pointers would
        // compare addresses.
        if (profile.name == QString("aac_ssr"))
            dropped << "no encoder writes " + name;
        else if (!profile.builtIn && builtIn)
            dropped << name + " needs libfdk_aac";
    }
    // Several reasons share one bracket: with libfdk_aac chosen but missing and the profile
    // aac_he, it reads "this FFmpeg has no libfdk_aac, AAC-HE needs libfdk_aac".
    return dropped.isEmpty() ? QString() : "  (built-in AAC: " + dropped.join(", ") + ')';
}

} // namespace tovicut
