#include "commandline/streams/audio_stream.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/format_limits.h"
#include "commandline/streams/channel_layouts.h"
#include "media/ffmpeg_check.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tovicut {
namespace {

/// The samples of a frame of WMA version 1 or 2 at the rate, as ffmpeg's encoder sizes it; a rate that is not known is
/// taken for one of the usual rates above 32 kHz.
int wmaFrameSamples(const QString& encoder, int sampleRate)
{
    constexpr int lowest = 16000;
    constexpr int low = 22050;
    constexpr int lowForTheFirst = 32000;
    if (sampleRate > 0 && sampleRate <= lowest)
        return 512;
    if (sampleRate > 0 && (sampleRate <= low || (encoder == "wmav1" && sampleRate <= lowForTheFirst)))
        return 1024;
    return 2048;
}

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

const ChannelLayout* layoutNamed(const QString& name)
{
    const auto* found =
        std::ranges::find_if(channelLayouts, [&](const ChannelLayout& layout) { return sameText(name, layout.name); });
    return found == std::end(channelLayouts) ? nullptr : found;
}

/// The layout that ffmpeg 7 gives as many channels as a file leaves without names, where a muxer has to name them: the
/// usual one up to eight, then the first of its list of each count. Empty for a count of which it has none, as nine.
QString guessedLayoutOf(int channels)
{
    static const QHash<int, QString> beyondEight{
        {10, "5.1.4"}, {12, "7.1.4"}, {14, "9.1.4"}, {16, "hexadecagonal"}, {24, "22.2"}};
    return channels <= 8 ? usualLayoutOf(channels) : beyondEight.value(channels);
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

/// The bitrate that each channel needs of AAC for a band of 15 kHz, in kbit/s: at 12, some of sixteen fall silent, and
/// at 24 the encoder joins the sides of 7.1 above some frequency into one.
constexpr double aacBitratePerChannel = 32;

/// The next of the few rates that MP2 has.
int mp2Bitrate(double wanted, int sampleRate)
{
    constexpr std::array rates{32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
    const int highest = sampleRate > 0 && sampleRate < 32000 ? 160 : rates.back();
    return *std::ranges::lower_bound(rates, wanted > 0 ? std::min<double>(wanted, highest) : highest);
}

/// What an "Original" that the muxer or the encoder cannot take becomes: the nearest that it can. Where it takes one
/// value alone, that is written whatever the source's.
int adapted(const Fit& fit, int source)
{
    if (fit.only && fit.only->size() == 1)
        return fit.only->first();
    return source > 0 && !fit.takes(source) ? fit.nearest(source) : 0;
}

/// What an "Original" count of channels that the output cannot take becomes: the most that it takes below it, since
/// more would only add silent channels, or else its fewest.
int fewerChannels(const Fit& fit, int source)
{
    if (source <= 0 || fit.takes(source) || !fit.only || fit.only->isEmpty())
        return adapted(fit, source);
    QList<int> below = *fit.only;
    below.removeIf([&](int count) { return count > source; });
    return below.isEmpty() ? *std::ranges::min_element(*fit.only) : *std::ranges::max_element(below);
}

/// The first of the job's filters that takes and gives stereo alone, by its name for the notes: the sound is folded
/// into stereo ahead of it. Empty where there is none.
QString stereoFilterOf(const batchObject& job)
{
    for (const FilterObject& filter : job.EncodeFilterObjects) {
        const std::optional<FilterKind> kind = kindOf(filter);
        if (kind == FilterKind::Earwax && filter.Earwax)
            return "Earwax";
        if (kind == FilterKind::Binaural)
            return "The binaural filter";
    }
    return {};
}

/// The sound that reaches the encoder, after the job's own filters: Earwax gives 44.1 kHz stereo, and the binaural
/// filter stereo, in ffmpeg's order, as the fold ahead of them leaves it.
AudioSource filtered(AudioSource source, const batchObject& job)
{
    if (!stereoFilterOf(job).isEmpty()) {
        source.channels = "STEREO";
        source.reordering.clear();
        source.namesLayout = false;
    }
    for (const FilterObject& filter : job.EncodeFilterObjects) {
        if (kindOf(filter) == FilterKind::Earwax && filter.Earwax)
            source.sampleRate = "44100 HZ";
    }
    return source;
}

/// The layouts that the destination keeps as they are, where they were measured.
std::optional<QStringList> layoutsKept(const SoundDestination& destination, const FFmpegCapabilities& ffmpeg)
{
    const QString& encoder = destination.encoder.name;
    if (encoder.isEmpty() || encoder == "copy" || !catalog::encodersTriedIn(destination.muxer).contains(encoder))
        return std::nullopt;
    const QStringList tried = catalog::measuredLayoutCandidates();
    if (tried.isEmpty())
        return std::nullopt;
    QStringList kept = catalog::measuredLayouts(destination.muxer, encoder, ffmpeg.majorVersion).value_or(tried);
    // A layout that reads back as itself from the start may still fail a player that starts later.
    if (const std::optional<QStringList> named = layoutsNamedThroughout(destination))
        kept.removeIf([&](const QString& layout) { return !named->contains(layout); });
    return kept;
}

/// How a layout is named in the status and its notes: as the channel menu names the usual ones, else as ffmpeg does.
QString shownLayout(const QString& layout)
{
    const int count = channelCountOfLayout(layout);
    if (speakersOf(layout).isEmpty() && count > 2)
        return QString("%1 channels").arg(count);
    const bool usual = isAnyOf(layout, {"mono", "stereo", "5.1", "7.1"}) || layout.endsWith('c');
    return usual && count > 0 ? channelsName(count) : layout;
}

/// Where a sound of another file is typed to begin, where that is after the part of the source that a job read
/// whole ends; 0 for every other sound.
double beginsAfterTheEnd(const AudioObject& record, const OutputClock& clock)
{
    const std::optional<double> offset = typedSeconds(record.AudioItOffset);
    if (record.ExternalFile.isEmpty() || !offset || clock.range || clock.seconds <= 0 || *offset < clock.seconds)
        return 0;
    return *offset;
}

/// Whether a copy of the source's sound is to begin at the trim's start. A seek before the source reads each stream
/// from where the picture's key frame before the trim lets it, and ffmpeg copies every packet of sound read from there,
/// stamped before 0: AVI plays them all one after another, the sound a second early throughout where the key frame was
/// a second before, and most other muxers move every stream on by them, so that the encoded picture begins late. Only
/// where the output begins at the trim, with the picture encoded or with none, are they left out; a copied picture
/// begins at its key frame, and its sound with it. The MP4 family keeps them behind an edit list that plays from the
/// trim, as it should.
bool copiesFromTheTrim(const BuildState& build, const AudioObject& record, const QString& muxer, bool besidePicture)
{
    return build.is<ConversionRequest>() && !build.TrimStartArgs.isEmpty() && record.ExternalFile.isEmpty()
           && !(besidePicture && build.VideoIsCopied) && !isAnyOf(muxer, {"mp4", "mov", "3gp", "3g2", "ipod", "psp"});
}

} // namespace

bool isChannelsRow(const QString& row)
{
    return sameText(row, Stored::Original) || layoutNamed(row);
}

AudioStream::AudioStream(const BuildState& build, AudioObject record, Position position, const batchObject* of)
    : m_record(std::move(record)),
      m_advanced(&build.job.EncodeAdvancedObject),
      m_container(m_record.EncodeAudioSaveSeperate ? QString() : build.job.EncodeContainer),
      m_unfiltered(audioSourceOf(of ? *of : build.job, m_record)),
      m_stereoFilter(stereoFilterOf(build.job)),
      m_source(filtered(m_unfiltered, build.job)),
      m_destination(soundDestinationOf(build.job, m_record, build.context.capabilities)),
      m_encoder(m_destination.encoder),
      m_sampleRates(sampleRatesFitting(m_destination, build.context.capabilities)),
      m_channelCounts(channelCountsFitting(m_destination, build.context.capabilities)),
      m_layouts(layoutsKept(m_destination, build.context.capabilities)),
      m_ffmpeg(&build.context.capabilities),
      m_downmixed(position == Position::First && sameText(m_record.codec, "AAC")
                  && sameText(m_record.channels, Stored::Original)
                  && isAnyOf(m_source.channels, {"7", "7.1", "8 CHANNELS"}) && !decoderMixesDown()),
      m_joined(build.is<ComplexFilterMergeRequest>()),
      m_changesFormat((of ? *of : build.job).SoundChainsOtherKinds),
      m_keepsSourceClock(build.clock.copiesTimestamps),
      m_besidePicture(build.video != nullptr && !m_record.EncodeAudioSaveSeperate),
      m_keepsTimesBelowZero(leadsWithSilence() && build.keepsTimesBelowZero(EarlyStream::SilentLead, m_besidePicture)),
      m_copiesFromTheTrim(copiesFromTheTrim(build, m_record, m_destination.muxer, m_besidePicture)),
      m_beginsAfterTheEnd(beginsAfterTheEnd(m_record, build.clock))
{
}

int AudioStream::sampleRate() const
{
    if (const int written = writtenSampleRate(); written > 0)
        return written;
    return sameText(m_container, "VOB") ? 48000 : leadingInt(m_source.sampleRate);
}

QString AudioStream::layout() const
{
    if (const QString written = writtenLayout(); !written.isEmpty())
        return written;
    // ffmpeg gives a count the layout of that many channels that the encoder takes best.
    if (const int written = writtenChannels(); written > 0)
        return QString::number(written) + 'c';
    return sourceLayout();
}

bool AudioStream::keepsOwnLayout() const
{
    return sameText(m_record.channels, Stored::Original) && !m_downmixed && !decoderMixesDown() && m_layouts
           && !sourceLayout().isEmpty();
}

bool AudioStream::decoderMixesDown() const
{
    // The rows of the decoding page that fold the sound: mono, stereo, and surround and 4.0, which ask for stereo.
    const int row = m_advanced->EncodeOption_DecodeRequestAudioChannels;
    return row >= 1 && row <= 4;
}

int AudioStream::foldedForDecoder() const
{
    // The decoders that take the request mix down as the stream was made to be: AC-3's and E-AC-3's by the stream's own
    // levels, TrueHD's and DTS's into the stream's own stereo where it holds one. What a decoder leaves of more
    // channels, as those that ignore the request give all, the resampler folds into what was asked, as it does a chosen
    // count, the LFE kept and every channel told.
    if (!decoderMixesDown())
        return 0;
    const int asked = channelsAskedOfDecoding();
    if (sourceChannels() <= asked)
        return 0;
    // A format that holds fewer, as GXF its tracks of mono, gets what it holds.
    return m_channelCounts.takes(asked) ? asked : fewerChannels(m_channelCounts, asked);
}

int AudioStream::channelsAskedOfDecoding() const
{
    return m_advanced->EncodeOption_DecodeRequestAudioChannels == 1 ? 1 : 2;
}

QString AudioStream::downmixAskedOfDecoder() const
{
    // The decoders that take "-downmix" on ffmpeg 5 and 7; every other one would leave it unused.
    static const QStringList mixingDecoders{"AC3", "EAC3", "TRUEHD", "MLP", "DTS"};
    if (m_encoder.copies() || foldedForDecoder() == 0 || !mixingDecoders.contains(m_unfiltered.codec))
        return {};
    return channelsAskedOfDecoding() == 1 ? "mono" : "stereo";
}

QString AudioStream::decoderName() const
{
    static const QHash<QString, QString> names{
        {"AC3", "AC-3"}, {"EAC3", "E-AC-3"}, {"TRUEHD", "TrueHD"}, {"MLP", "MLP"}, {"DTS", "DTS"}};
    return names.value(m_unfiltered.codec, m_unfiltered.codec);
}

QString AudioStream::decoderMixNote() const
{
    // The standard mix of AC-3 leaves the LFE out, as its decoder does.
    if (decoderGivesAskedChannels())
        return QString(", which %1's decoder mixes by the stream's own levels, without the LFE").arg(decoderName());
    return {};
}

QString AudioStream::ownMixLead() const
{
    const QString asked = downmixAskedOfDecoder();
    if (asked.isEmpty() || decoderGivesAskedChannels())
        return {};
    return QString("Where the stream holds a %1 of its own, %2's decoder gives it; else ").arg(asked, decoderName());
}

bool AudioStream::decoderGivesAskedChannels() const
{
    // Those of TrueHD and DTS give a stereo only where the stream holds one of its own, and otherwise every channel.
    return !downmixAskedOfDecoder().isEmpty() && isAnyOf(m_unfiltered.codec, {"AC3", "EAC3"})
           && foldedForDecoder() == channelsAskedOfDecoding();
}

bool AudioStream::layoutIsKept() const
{
    // Channels without names reach the encoder under the layout that ffmpeg guesses of their count, which takes a
    // fourth of six or eight as an LFE, and an encoder that is not lossless cuts that to its lowest tones: they are
    // kept as they are only where that guess has none, as hexadecagonal, its guess of sixteen.
    if (const QString source = sourceLayout(); speakersOf(source).isEmpty() && !m_encoder.keepsEveryBand()) {
        const int count = channelCountOfLayout(source);
        const QStringList guessed = speakersOf(count == 16 ? QString("hexadecagonal") : usualLayoutOf(count));
        if (guessed.isEmpty() || guessed.contains("LFE"))
            return false;
    }
    if (m_layouts->contains(sourceLayout()))
        return true;
    // What was not tried, as speakers above, goes to an encoder that does not take it as a layout that it does: AAC
    // fails half-way on a cube, and the count alone would fold it into the usual layout of that many. Beyond the most
    // channels that a layout of its names, the channels are counted, which keeps them apart without their names.
    const QString own = sourceLayout();
    const bool tried = catalog::measuredLayoutCandidates().contains(own);
    if (!tried && !speakersOf(own).isEmpty()) {
        const QStringList& taken = m_ffmpeg->formatsOf(m_encoder.name).channelLayouts;
        const bool takes = taken.isEmpty() ? m_encoder.keepsEveryBand() : taken.contains(own);
        int mostNamed = 0;
        for (const QString& layout : taken.isEmpty() ? *m_layouts : taken) {
            if (!speakersOf(layout).isEmpty())
                mostNamed = std::max(mostNamed, channelCountOfLayout(layout));
        }
        if (!takes && sourceChannels() <= mostNamed)
            return false;
    }
    // PCM takes any number of channels, as it does the sixteen that were measured; the others no more than that, and
    // those of their counts alone: AAC takes nine to fifteen channels in no layout.
    const int count = sourceChannels();
    return !tried && m_channelCounts.takes(count) && (m_encoder.keepsEveryBand() || count <= mostChannelsKept());
}

bool AudioStream::keepsEightOfSmpte() const
{
    // SMPTE 302M keeps eight channels apart in their order, which its reader names FL+FR+FC+LFE+BL+BR+DL+DR, and both
    // versions decode them whole from any point: a source of eight whose fourth is its LFE loses nothing there but the
    // names of the last pairs, where folding them into six merged two pairs.
    return m_encoder.name == "s302m" && keepsOwnLayout() && sourceChannels() == 8
           && speakersOf(sourceLayout()).value(3) == "LFE" && m_channelCounts.takes(8);
}

QString AudioStream::writtenLayout() const
{
    if (!keepsOwnLayout() || layoutIsKept() || keepsEightOfSmpte())
        return {};
    return nearestLayout(sourceLayout(), writableLayouts(), m_encoder.keepsEveryBand());
}

QStringList AudioStream::writableLayouts() const
{
    // A layout that reads back as itself may still be one that the encoder does not take, which it reaches as another
    // of its own that the muxer reads back under the same name: PCM of DVDs takes 5.1(side), which reads back as 5.1.
    QStringList writable = *m_layouts;
    if (const QStringList& own = m_ffmpeg->formatsOf(m_encoder.name).channelLayouts; !own.isEmpty())
        writable.removeIf([&](const QString& layout) { return !own.contains(layout); });
    return writable;
}

Downmix AudioStream::downmix() const
{
    const QString source = sourceLayout();
    if (m_encoder.copies() || source.isEmpty() || decoderGivesAskedChannels())
        return {};
    if (const QString written = writtenLayout(); !written.isEmpty())
        return downmixOf(source, written, mostChannelsKept(), m_encoder.keepsEveryBand());
    if (const int count = writtenChannels(); count > 0)
        return downmixOf(source, layoutOfCount(count), count, m_encoder.keepsEveryBand());
    return {};
}

QString AudioStream::layoutOfCount(int count) const
{
    // ffmpeg writes a count as its usual layout of that many channels, or, where the encoder lacks that one, as the
    // encoder's own of that count, into which its resampler would fold the source's channels: ALAC's 7.1 is 7.1(wide),
    // whose backs would take the sides of a 7.1 as well. Channels without names would leave the LFE of the usual
    // layout to silence, and crowd the others. Either way the layout of that count that keeps the channels apart best
    // is written instead.
    const QString usual = usualLayoutOf(count);
    const QStringList& own = m_ffmpeg->formatsOf(m_encoder.name).channelLayouts;
    const bool takesUsual = own.isEmpty() || own.contains(usual);
    const QString source = sourceLayout();
    // AAC's 5.1 of a 7.1 is the program's own rule, which the notes tell.
    const bool named = !speakersOf(source).isEmpty() || m_encoder.keepsEveryBand();
    if (source.isEmpty() || m_downmixed || (takesUsual && named))
        return usual;
    QStringList ofCount;
    if (takesUsual)
        ofCount << usual;
    for (const QString& layout : own.isEmpty() && m_layouts ? writableLayouts() : own) {
        if (channelCountOfLayout(layout) == count && !ofCount.contains(layout))
            ofCount << layout;
    }
    const QString nearest = nearestLayout(source, ofCount, m_encoder.keepsEveryBand());
    return nearest.isEmpty() ? usual : nearest;
}

int AudioStream::mostChannelsKept() const
{
    int most = 0;
    for (const QString& layout : *m_layouts)
        most = std::max(most, channelCountOfLayout(layout));
    return most;
}

QString AudioStream::sourceLayout() const
{
    return layoutOf(m_source);
}

int AudioStream::sourceChannels() const
{
    return channelsOfLayout(m_source.channels);
}

int AudioStream::channels() const
{
    if (const QString layout = writtenLayout(); !layout.isEmpty())
        return channelCountOfLayout(layout);
    const int written = writtenChannels();
    return written > 0 ? written : sourceChannels();
}

int AudioStream::writtenSampleRate() const
{
    if (const int chosen = chosenHertz(m_record.sampelrate); chosen > 0)
        return chosen;
    // The DVD target writes its own.
    return sameText(m_container, "VOB") ? 0 : adapted(m_sampleRates, leadingInt(m_source.sampleRate));
}

int AudioStream::writtenChannels() const
{
    if (const ChannelLayout* layout = layoutNamed(m_record.channels))
        return layout->channels;
    if (const int asked = foldedForDecoder(); asked > 0)
        return asked;
    if (m_downmixed)
        return 6;
    const int source = sourceChannels();
    // A layout that the output does not keep becomes the nearest by its channels' names. Channels without names can
    // only be counted, as many as the output holds.
    if ((keepsOwnLayout() && m_layouts->contains(sourceLayout())) || keepsEightOfSmpte())
        return 0;
    if (keepsOwnLayout() && !layoutIsKept()) {
        if (!writtenLayout().isEmpty())
            return 0;
        const int most = mostChannelsKept();
        int fitting = most > 0 && most < source ? most : source;
        while (fitting > 1 && !m_channelCounts.takes(fitting))
            --fitting;
        return fitting != source ? fitting : 0;
    }
    if (const int fitting = fewerChannels(m_channelCounts, source); fitting > 0)
        return fitting;
    // A layout that was not measured in this output gets the count, which ffmpeg gives the encoder's own layout of it,
    // unless the decoder is to mix it down. An encoder that takes every layout, as PCM, or this one, keeps it: the
    // count would fold speakers above and orders of the file's own into the usual layout of that many.
    // Channels without names stay so where the encoder keeps every band: the count would give the fourth of six or
    // eight the name of an LFE.
    const QStringList& taken = m_ffmpeg->formatsOf(m_encoder.name).channelLayouts;
    if (const QString own = sourceLayout();
        !own.isEmpty() && !speakersOf(own).isEmpty() && (taken.isEmpty() || taken.contains(own)))
        return 0;
    if (const QString own = sourceLayout();
        speakersOf(own).isEmpty() && channelCountOfLayout(own) > 0 && m_encoder.keepsEveryBand() && taken.isEmpty())
        return 0;
    return source > 2 && !decoderMixesDown() ? source : 0;
}

QString AudioStream::layoutReason(const QString& from) const
{
    const QString& codec = m_destination.codec;
    // A format of sound alone is named by its codec.
    const bool byCodec = m_destination.container.isEmpty() || sameText(m_destination.container, codec);
    if (channelCountOfLayout(from) > mostChannelsKept()) {
        if (!m_channelCounts.reason.isEmpty() && !m_channelCounts.takes(channelCountOfLayout(from)))
            return m_channelCounts.reason;
        return QString("%1 %2 at most %3 channels")
            .arg(byCodec ? codec : m_destination.container, byCodec ? "takes" : "holds")
            .arg(mostChannelsKept());
    }
    if (const int count = channelCountOfLayout(from);
        speakersOf(from).isEmpty() && count <= 8 && !m_encoder.keepsEveryBand())
        return QString("FFmpeg would take channels without names as %1, with an LFE").arg(usualLayoutOf(count));
    if (byCodec)
        return QString("%1 takes no %2").arg(codec, shownLayout(from));
    return QString("%1 holds no %2 of %3").arg(m_destination.container, shownLayout(from), codec);
}

QStringList AudioStream::notes() const
{
    QStringList notes;
    const int sourceRate = leadingInt(m_source.sampleRate);
    // The DVD target writes 48 kHz of its own.
    const bool isVob = sameText(m_container, "VOB");
    const QString rateReason = isVob ? QString("VOB holds 48 kHz only") : m_sampleRates.reason;
    if (const int rate = isVob ? sampleRate() : writtenSampleRate(); chosenHertz(m_record.sampelrate) <= 0
                                                                     && sourceRate > 0 && rate > 0 && rate != sourceRate
                                                                     && !rateReason.isEmpty()) {
        notes << QString("%1Hz becomes %2Hz: %3").arg(sourceRate).arg(rate).arg(rateReason);
    }
    if (!m_encoder.copies())
        notes += stereoFoldNotes();
    const int sourceCount = sourceChannels();
    if (!m_source.reordering.isEmpty() && !m_encoder.copies()) {
        notes << QString("The source's %1 channels, in an order of its own, are each written under its own name")
                     .arg(sourceCount);
    }
    if (m_source.namesLayout && !m_encoder.copies()) {
        notes << QString("The source's %1 channels, in an order of its own, are read as %2")
                     .arg(sourceCount)
                     .arg(shownLayout(sourceLayout()));
    }
    if (m_downmixed)
        notes << shownLayout(sourceLayout()) + " becomes 5.1: AAC keeps 5.1 at most unless 7.1 is chosen";
    const QString source = sourceLayout();
    if (const QString written = writtenLayout(); !written.isEmpty()) {
        notes << QString("%1 becomes %2: %3").arg(shownLayout(source), shownLayout(written), layoutReason(source));
    } else if (const int count = writtenChannels(); !layoutNamed(m_record.channels) && !m_downmixed && sourceCount > 0
                                                    && count > 0 && count != sourceCount) {
        const QString reason =
            foldedForDecoder() > 0 && count == channelsAskedOfDecoding()
                ? QString("the decoding settings ask for %1").arg(count == 1 ? "mono" : "stereo") + decoderMixNote()
            : keepsOwnLayout() ? layoutReason(source)
                               : m_channelCounts.reason;
        notes << QString("%1 becomes %2: %3")
                     .arg(shownLayout(source.isEmpty() ? QString::number(sourceCount) + 'c' : source),
                          channelsName(count), reason);
    }
    if (const int count = writtenChannels(); count > 0 && layoutOfCount(count) != usualLayoutOf(count)) {
        notes << QString("%1 channels are written as %2, which keeps them apart best")
                     .arg(count)
                     .arg(layoutOfCount(count));
    }
    // Where each channel that the output has no place for is heard.
    if (const QStringList moves = downmix().moves; !moves.isEmpty())
        notes << ownMixLead() + moves.join(", ");
    if (const QString lowered = loweringOf(downmix()); !lowered.isEmpty())
        notes << lowered;
    if (const QString band = narrowedBand(); !band.isEmpty())
        notes << band;
    if (const QString unnamed = unnamedChannels(); !unnamed.isEmpty())
        notes << unnamed;
    notes += aacFallback();
    for (QString& note : notes)
        note += '.';
    return notes;
}

double AudioStream::writtenBitrate() const
{
    if (!bitrateUnreachedBecause(m_container, m_encoder).isEmpty())
        return 0;
    if (const double chosen = typedKilobits(m_record.bitrate).value_or(0); chosen > 0)
        return m_encoder.name == "dca" ? std::max(chosen, lowestDtsBitrate()) : chosen;

    // The user's choice is ffmpeg's to refuse, but the source's bitrate must not fail a job. Nor must the 448k that the
    // target of a VOB brings along.
    const bool isVob = sameText(m_container, "VOB");
    const double source = m_source.bitrate > 500 ? 320 : m_source.bitrate;
    if (m_encoder.name == "mp2")
        return source > 0 || isVob ? mp2Bitrate(source, sampleRate()) : 0;
    if (m_encoder.name == "dca")
        return isVob ? 768 : 0;
    // What a pair of channels gets would starve many: AAC gives each at least what holds its band.
    if (m_encoder.name == "aac" && source > 0)
        return std::max(source, aacBitratePerChannel * channels());
    return source > 0 ? fittingBitrate(source) : source;
}

double AudioStream::expectedBitrate() const
{
    if (m_encoder.copies())
        return m_source.bitrate;
    if (m_encoder.name.startsWith("pcm_")) {
        static const QRegularExpression sampleBits(R"(\d+)");
        const int bits = std::max(sampleBits.match(m_encoder.name).captured().toInt(), 8);
        return sampleRate() * channels() * bits / 1000.0;
    }
    if (const double written = writtenBitrate(); written > 0)
        return written;
    // Left to the encoder, which gives most sound about what the source had.
    return std::min(m_source.bitrate, 320.0);
}

double AudioStream::fittingBitrate(double wanted) const
{
    // libvorbis takes a range of bitrates that narrows with the rate and the channels.
    const Fit bitrates = bitratesFitting(m_destination, sampleRate(), channels(), *m_ffmpeg);
    if (bitrates.takes(static_cast<int>(wanted)))
        return wanted;
    QList<int> below = *bitrates.only;
    below.removeIf([&](int bitrate) { return bitrate > wanted; });
    return below.isEmpty() ? bitrates.only->value(0) : below.last();
}

double AudioStream::lowestDtsBitrate() const
{
    // Found by trying: ffmpeg's encoder refuses less, and the bitrate menus start far lower.
    const int channels = writtenChannels();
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
        if (profile.builtIn || !builtIn)
            options << "-profile" + specifier << profile.name;
        if (options.contains("aac_he") && m_advanced->EncodeOption_AudioAACImprovedEH)
            options << "-afterburner" + specifier << "1";
    }
    const int stereoRow = m_advanced->EncodeOption_AudioAACStereoEncoding;
    if (builtIn && stereoRow >= 1 && stereoRow <= std::ssize(midSideModes))
        options << "-aac_ms" + specifier << midSideModes.at(stereoRow - 1);
    return options;
}

QStringList AudioStream::options(std::size_t index) const
{
    const QString specifier = ":a:" + QString::number(index);
    QStringList options{"-c" + specifier, m_encoder.name};
    if (m_encoder.copies() && m_copiesFromTheTrim)
        options << "-copypriorss" + specifier << "0";
    if (m_encoder.copies())
        return options;

    // The band of 15 kHz that the encoder is held to would starve channels that get too little of the bitrate. Below,
    // the encoder narrows the band to what each channel can be given, and is kept from joining each pair of channels
    // into one above a frequency of its own.
    if (m_encoder.name == "aac") {
        const double bitrate = writtenBitrate();
        if (bitrate <= 0 || bitrate >= aacBitratePerChannel * channels())
            options << "-cutoff" + specifier << "15000";
        else
            options << "-aac_is" + specifier << "0";
    }
    if (!m_encoder.sampleFormat.isEmpty())
        options << "-sample_fmt" + specifier << m_encoder.sampleFormat;
    if (const double bitrate = writtenBitrate(); bitrate > 0)
        options << "-b" + specifier << numberText(bitrate) + 'k';
    if (const int rate = writtenSampleRate(); rate > 0)
        options << "-ar" + specifier << QString::number(rate);
    if (const int channels = writtenChannels(); channels > 0) {
        if (const QString layout = layoutOfCount(channels); layout != usualLayoutOf(channels))
            options << "-ch_layout" + specifier << layout;
        else
            options << "-ac" + specifier << QString::number(channels);
    }
    if (const QString layout = writtenLayout(); !layout.isEmpty())
        options << "-ch_layout" + specifier << layout;
    // The resampler drops an LFE that the output has no place for, unless it is told to mix it in, and lowers every
    // channel that it folds into whole numbers unless it is told to keep their levels. Its options are the output's,
    // and leave the streams that it does not fold as they are.
    if (foldsLayout()) {
        for (const QString& option : QString(keptLevels).split(':'))
            options << '-' + option.section('=', 0, 0) << option.section('=', 1);
    }
    if (downmix().mixesLfe)
        options << "-lfe_mix_level"
                << "1";
    if (const ChannelLayout* layout = layoutNamed(m_record.channels); layout && layout->matrix)
        options << "-matrix_encoding" << layout->matrix;
    if (const QString language = textBetween(m_record.language, "[", "]"); !language.isEmpty())
        options << "-metadata:s" + specifier << "language=" + language;
    if (m_keepsTimesBelowZero)
        options << "-avoid_negative_ts"
                << "disabled";
    return options + aacOptions(specifier);
}

QString AudioStream::status() const
{
    // A container that holds one kind of sound alone converts what was to be copied.
    const bool copyConverted = sameText(m_record.codec, Stored::PassThru) && !m_encoder.copies();
    QString line = "Audio : " + m_record.codec;
    if (copyConverted)
        line = QString("Audio : %1 (%2 holds no other)").arg(m_encoder.name.toUpper(), m_destination.container);
    if (!m_encoder.copies()) {
        // PCM has the rate that its samples make, and nothing written leaves the rate to ffmpeg.
        if (const double bitrate = writtenBitrate(); bitrate > 0 && !m_encoder.name.startsWith("pcm_"))
            line += "  " + numberText(bitrate) + "kbs";
        const int rate = writtenSampleRate();
        line += "  " + (rate > 0 ? QString::number(rate) + " HZ" : m_source.sampleRate);
        if (m_downmixed)
            line += "   5.1";
        else if (layoutNamed(m_record.channels))
            line += "  " + m_record.channels;
        else if (const QString layout = writtenLayout(); !layout.isEmpty())
            line += "  " + shownLayout(layout);
        else if (const int count = writtenChannels(); count > 0)
            line += "  " + channelsName(count);
        else
            line += "  " + m_source.channels;
    }
    return m_record.ExternalFile.isEmpty() ? line : line + " (External source file)";
}

QString AudioStream::clipFilter() const
{
    if (m_encoder.copies())
        return {};
    QStringList filters{m_source.reordering, downmix().filter};
    filters.removeAll(QString());
    return filters.join(',');
}

bool AudioStream::leadsWithSilence() const
{
    // A clock that is kept as the source has it is left as it was on ffmpeg 5, whose adelay stamps from 0.
    return (m_encoder.name == "wmav1" || m_encoder.name == "wmav2") && !m_changesFormat
           && (m_ffmpeg->majorVersion >= 7 || !m_keepsSourceClock);
}

QString AudioStream::ownFilter() const
{
    QStringList filters;
    // A joined sound is brought into the output's layout clip by clip, where each is put in ffmpeg's order too.
    if (!m_source.reordering.isEmpty() && !m_encoder.copies() && !m_joined)
        filters << m_source.reordering;
    if (const QString mix = downmix().filter; !mix.isEmpty() && !m_joined)
        filters << mix;
    // SMPTE 302M puts a frame into one packet of at most 64 KiB, which 4608 samples of FLAC in eight channels exceed,
    // and the encoder then fails half-way. 1920 samples are a frame of PAL, and fit at any depth and channel count.
    if (m_encoder.name == "s302m")
        filters << "asetnsamples=n=1920:p=0";
    // ffmpeg's WMA decoder plays nothing of a file's first packet, into which its encoder writes the first frame of
    // samples: a player misses the first 43 ms of the sound. A frame of silence ahead of them, with the sound's clock
    // moved back by its length, is what goes unplayed, and every sample keeps its time beside the picture. The frame
    // is counted at the output's rate: ffmpeg runs these filters at the source's, ahead of the resampler that -ar asks
    // for. A sound that changes its rate on the way, as a chain of Oggs, has them made anew there, which would put a
    // frame of silence into its middle.
    if (leadsWithSilence()) {
        // The sound first fills its gaps with silence and goes on where it overlaps itself, which leaves a sound
        // without either as it is. WMA's encoder stamps each packet from its samples' time, so that where the clock
        // steps back, as where two takes are joined, a packet overlaps the one before, and the muxer squeezes it in
        // after it: at the join of a phone's two takes, 70 ms of the sound's span were lost so, by a packet moved, too
        // few for the run to tell it from a join that costs nothing. ffmpeg 5's adelay stamps what it gives from 0, one
        // sample after another: there, beside a picture, the sound also begins at 0, so that each sample keeps its
        // time.
        const bool restampsFromZero = m_ffmpeg->majorVersion < 7;
        const int rate = sampleRate();
        if (rate > 0 && rate != leadingInt(m_source.sampleRate))
            filters << QString("aformat=sample_rates=%1").arg(rate);
        // This resampler is the one that folds the sound into the output's layout, and the output's own option to mix
        // an LFE in does not reach a resampler of a filter graph.
        // A sound that begins after the job's end would so be filled with hours of silence: it is given its start
        // back after the delay.
        const bool fillsFromZero = restampsFromZero && m_besidePicture && m_beginsAfterTheEnd == 0;
        filters << (fillsFromZero ? "aresample=async=1:first_pts=0" : "aresample=async=1") + resamplerFold();
        const int frame = wmaFrameSamples(m_encoder.name, rate);
        filters << QString("adelay=delays=%1S:all=1").arg(frame);
        if (restampsFromZero && m_beginsAfterTheEnd > 0)
            filters << QString("asetpts=PTS+(%1*SR-%2)/SR/TB").arg(numberText(m_beginsAfterTheEnd)).arg(frame);
        else
            filters << QString("asetpts=PTS-%1/SR/TB").arg(frame);
    }
    return filters.join(',');
}

QString AudioStream::stereoFold() const
{
    const QString own = layoutOf(m_unfiltered);
    if (m_stereoFilter.isEmpty() || m_encoder.copies() || own.isEmpty() || channelCountOfLayout(own) <= 2)
        return {};
    // The fold that the channels of a format of stereo get, where each channel that stereo has no place for goes among
    // its neighbours and an LFE into both fronts, each keeping its level.
    QStringList filters{m_unfiltered.reordering};
    if (const Downmix fold = downmixOf(own, "stereo", 2); !fold.filter.isEmpty())
        filters << fold.filter;
    else
        filters << "aresample=" + QString(keptLevels) + (fold.mixesLfe ? ":lfe_mix_level=1" : "")
                << "aformat=channel_layouts=stereo";
    filters.removeAll(QString());
    return filters.join(',');
}

QStringList AudioStream::stereoFoldNotes() const
{
    QStringList notes;
    if (const QString own = layoutOf(m_unfiltered); !stereoFold().isEmpty()) {
        notes << QString("%1 becomes stereo: %2 takes stereo alone").arg(shownLayout(own), m_stereoFilter);
        const Downmix fold = downmixOf(own, "stereo", 2);
        if (!fold.moves.isEmpty())
            notes << fold.moves.join(", ");
        if (const QString lowered = loweringOf(fold); !lowered.isEmpty())
            notes << lowered;
    }
    // Earwax gives 44.1 kHz, whatever rate it is given.
    const int before = leadingInt(m_unfiltered.sampleRate);
    const int after = leadingInt(m_source.sampleRate);
    if (before > 0 && after > 0 && before != after && chosenHertz(m_record.sampelrate) <= 0 && sampleRate() == after)
        notes << QString("%1Hz becomes %2Hz: %3 gives %4 kHz")
                     .arg(before)
                     .arg(after)
                     .arg(m_stereoFilter)
                     .arg(numberText(after / 1000.0));
    return notes;
}

QString AudioStream::titleFilter() const
{
    if (const QString own = ownFilter(); !own.isEmpty() || m_encoder.copies())
        return own;
    QString written = writtenLayout();
    if (const int count = writtenChannels(); written.isEmpty() && count > 0)
        written = layoutOfCount(count);
    if (written.isEmpty() || written == sourceLayout())
        return {};
    QStringList filters;
    filters << "aresample=" + QString(keptLevels) + (downmix().mixesLfe ? ":lfe_mix_level=1" : "");
    filters << "aformat=channel_layouts=" + written;
    return filters.join(',');
}

bool AudioStream::mixesLfe() const
{
    return downmix().mixesLfe;
}

bool AudioStream::foldsLayout() const
{
    if (m_encoder.copies() || sourceLayout().isEmpty())
        return false;
    QString written = writtenLayout();
    if (const int count = writtenChannels(); written.isEmpty() && count > 0)
        written = layoutOfCount(count);
    return !written.isEmpty() && written != sourceLayout();
}

QString AudioStream::resamplerFold() const
{
    if (!foldsLayout())
        return {};
    return ':' + QString(keptLevels) + (downmix().mixesLfe ? ":lfe_mix_level=1" : "");
}

bool AudioStream::keepsChannelsWithoutNames() const
{
    // ffmpeg gives channels that the file leaves without names the usual layout of their count, the fourth of six an
    // LFE, and PCM writes that layout's names. Told not to guess, it writes them without names, as they came; FLAC and
    // ALAC name them all the same.
    // A copy is written with the names of that guess too, into MOV and WAV.
    const int count = sourceChannels();
    if (count <= 2 || !speakersOf(sourceLayout()).isEmpty() || namesEveryPcmChannel())
        return false;
    if (m_encoder.copies())
        return true;
    return !m_joined && m_encoder.name.startsWith("pcm_") && !isAnyOf(m_encoder.name, {"pcm_dvd", "pcm_bluray"})
           && writtenLayout().isEmpty() && writtenChannels() == 0;
}

bool AudioStream::namesEveryPcmChannel() const
{
    // MP4 stores a name for each channel of PCM, and ffmpeg 7 fails at the end of the file on channels that have none.
    return m_destination.muxer == "mp4"
           && (m_encoder.copies() ? m_source.codec.startsWith("PCM_", Qt::CaseInsensitive)
                                  : m_encoder.name.startsWith("pcm_"));
}

std::optional<UserMessage> AudioStream::unnamedChannelsRefused() const
{
    const int count = sourceChannels();
    if (!namesEveryPcmChannel() || count <= 2 || !speakersOf(sourceLayout()).isEmpty() || channels() != count
        || !guessedLayoutOf(count).isEmpty())
        return std::nullopt;
    return UserMessage{
        QString("MP4 names every channel of PCM, and FFmpeg has no names for the source's %1 channels.").arg(count),
        "Choose another container, such as MOV, or another number of channels."};
}

QString AudioStream::unnamedChannels() const
{
    // Matroska stores no layout of PCM, and AAC names its channel configurations alone, the others being described
    // without names: a player takes such channels as the usual layout of their count.
    // A count is written as the layout that ffmpeg gives it: seven chosen are 6.1.
    // A copy keeps the source's.
    const bool copiesPcm = m_encoder.copies() && m_source.codec.startsWith("PCM_", Qt::CaseInsensitive);
    QString written = m_encoder.copies() ? sourceLayout() : layout();
    if (const int chosen = writtenChannels(); !m_encoder.copies() && chosen > 0 && writtenLayout().isEmpty())
        written = layoutOfCount(chosen);
    const int count = channelCountOfLayout(written);
    // FLAC, ALAC, the PCM of discs and MP4's PCM name every channel: those without names get ffmpeg's guess of their
    // count.
    if (const int own = sourceChannels();
        own > 2 && speakersOf(sourceLayout()).isEmpty() && channelCountOfLayout(sourceLayout()) > 0
        && (namesEveryPcmChannel() || (!m_encoder.copies() && m_encoder.keepsEveryBand() && m_encoder.name != "s302m"))
        && !keepsChannelsWithoutNames() && writtenLayout().isEmpty()
        && (writtenChannels() == 0 || writtenChannels() == own) && !guessedLayoutOf(own).isEmpty()
        && (own <= 8 || namesEveryPcmChannel()) && downmix().moves.isEmpty()) {
        return QString("%1 gives the source's %2 channels, which have no names, those of %3")
            .arg(namesEveryPcmChannel() ? QString("MP4's PCM") : m_destination.codec)
            .arg(own)
            .arg(writtenChannels() == own && own <= 8 ? layoutOfCount(own) : guessedLayoutOf(own));
    }
    // SMPTE 302M stores no layout, and its reader gives each count the names of one.
    static const QHash<int, QString> readAs{{4, "quad"}, {6, "5.1"}, {8, "FL+FR+FC+LFE+BL+BR+DL+DR"}};
    if (m_encoder.name == "s302m" && channels() > 2 && speakersOf(sourceLayout()).isEmpty()) {
        if (const QString named = readAs.value(channels()); !named.isEmpty())
            return QString("SMPTE 302M keeps no channels without names: a player takes these %1 as %2")
                .arg(channels())
                .arg(named);
    }
    if (keepsEightOfSmpte()) {
        const QStringList own = speakersOf(sourceLayout());
        const QStringList read = speakersOf(readAs.value(8));
        QStringList moves;
        for (qsizetype i = 0; i < own.size(); ++i) {
            if (own[i] != read.value(i))
                moves << QString("%1 goes into %2").arg(own[i], read.value(i));
        }
        return QString("SMPTE 302M keeps no names of channels: a player takes these 8 as %1, so %2")
            .arg(readAs.value(8), moves.join(", "));
    }
    if ((m_encoder.copies() && !copiesPcm) || count <= 2 || speakersOf(written).isEmpty()
        || speakersOf(sourceLayout()).isEmpty())
        return {};
    // The channel mask of WAV and the other formats of its kind has a place for eighteen speakers alone, and a layout
    // with any other, a wide, a second LFE or one below, is written without names.
    static const QStringList masked{"FL", "FR", "FC", "LFE", "BL",  "BR",  "FLC", "FRC", "BC",
                                    "SL", "SR", "TC", "TFL", "TFC", "TFR", "TBL", "TBC", "TBR"};
    QStringList unmasked = speakersOf(written);
    unmasked.removeIf([](const QString& speaker) { return masked.contains(speaker); });
    if (isAnyOf(m_destination.muxer, {"wav", "w64", "avi", "asf"}) && (m_encoder.name.startsWith("pcm_") || copiesPcm)
        && !unmasked.isEmpty()) {
        return QString("%1 keeps no names of these %2 channels: its channel mask has no place for %3")
            .arg(m_destination.container.isEmpty() ? m_destination.codec : m_destination.container)
            .arg(count)
            .arg(orList(unmasked).replace(" or ", " and "));
    }
    const bool pcmInMatroska = m_destination.muxer == "matroska" && (m_encoder.name.startsWith("pcm_") || copiesPcm);
    const SoundDestination anywhere{"adts", {}, m_encoder, m_destination.codec};
    const std::optional<QStringList> named = layoutsNamedThroughout(anywhere);
    const bool unnamedAac = named && !named->contains(written);
    if (!pcmInMatroska && !unnamedAac)
        return {};
    return QString("%1 keeps no names of these %2 channels, which a player takes as %3")
        .arg(pcmInMatroska ? QString("Matroska's PCM") : m_destination.codec)
        .arg(count)
        .arg(usualLayoutOf(count));
}

QString AudioStream::narrowedBand() const
{
    const double bitrate = writtenBitrate();
    const int count = channels();
    if (m_encoder.name != "aac" || bitrate <= 0 || count <= 0 || bitrate >= aacBitratePerChannel * count)
        return {};
    // The band that ffmpeg's encoder keeps of each channel at what the bitrate leaves it, as its own rule reckons it,
    // and never below 3 kHz.
    const double perChannel = bitrate * 1000 / count;
    const double rate = sampleRate() > 0 ? sampleRate() : 48000;
    constexpr double narrowest = 3000;
    const double band =
        std::max(narrowest, std::min({std::max(perChannel / 5, perChannel * 15 / 32 - 5500), 3000 + perChannel / 4,
                                      12000 + perChannel / 16, 22000.0, rate / 2}));
    return QString("At %1 kbit/s for %2 channels, AAC's band ends at about %3 kHz")
        .arg(numberText(bitrate))
        .arg(count)
        .arg(numberText(std::round(band / 100) / 10));
}

QStringList AudioStream::aacFallback() const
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
        if (profile.name == QString("aac_ssr"))
            dropped << "no encoder writes " + name;
        else if (!profile.builtIn && builtIn)
            dropped << name + " needs libfdk_aac";
    }
    return dropped.isEmpty() ? QStringList() : QStringList{"built-in AAC: " + dropped.join(", ")};
}

} // namespace tovicut
