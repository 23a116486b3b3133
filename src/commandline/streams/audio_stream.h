#pragma once

#include "commandline/state/build_state.h"
#include "commandline/streams/audio_encoder.h"
#include "commandline/streams/audio_source.h"
#include "commandline/streams/channel_layouts.h"
#include "commandline/streams/format_fit.h"

namespace tovicut {

/// How one audio record is encoded: the user's choices, with the source's values where the user has made none.
class AudioStream {
public:
    enum class Position { First, Later };

    /// `of` is the job whose source the record reads, where it is not the build's own: a later title of a disc.
    AudioStream(const BuildState& build, AudioObject record, Position position, const batchObject* of = nullptr);

    [[nodiscard]] const AudioObject& record() const { return m_record; }
    [[nodiscard]] const AudioSource& source() const { return m_source; }
    /// The source as its decoder gives it, ahead of the job's filters.
    [[nodiscard]] const AudioSource& decodedSource() const { return m_unfiltered; }
    /// What the decoding settings ask of the stream's decoder, where it is one that mixes down when asked: "stereo",
    /// "mono"; empty where they ask nothing of it.
    [[nodiscard]] QString downmixAskedOfDecoder() const;
    [[nodiscard]] const AudioEncoder& encoder() const { return m_encoder; }
    /// Whether a frame of silence goes ahead of the sound, which ffmpeg's WMA decoder plays nothing of.
    [[nodiscard]] bool leadsWithSilence() const;
    /// Of the output, in Hz; 0 when it is not known.
    [[nodiscard]] int sampleRate() const;
    /// Of the output, in the names of ffmpeg's filters; empty when it is not known.
    [[nodiscard]] QString layout() const;
    /// Of the source, in the same names.
    [[nodiscard]] QString sourceLayout() const;
    /// Of the output; 0 when it is not known.
    [[nodiscard]] int channels() const;
    /// What the stream will take of the file, in kbit/s: the source's for a copy, that of the samples for PCM, else the
    /// bitrate that is written or the encoder's own. 0 when it is not known.
    [[nodiscard]] double expectedBitrate() const;

    /// The options for the audio stream of that index in its output file.
    [[nodiscard]] QStringList options(std::size_t index) const;
    /// Its line of the job's summary.
    [[nodiscard]] QString status() const;
    /// Why what is written differs from what the job asks or the source has, for the tool tip of its line.
    [[nodiscard]] QStringList notes() const;
    /// The filters that the stream needs after all others: our own downmix, and what its encoder needs; empty where it
    /// needs none.
    [[nodiscard]] QString ownFilter() const;
    /// What brings the source's own sound into its written layout where the line's options are another source's, as
    /// for a later title of a disc: the own filter, or the fold that the resampler would make of the options.
    [[nodiscard]] QString titleFilter() const;
    /// Whether the source's channels have no names and are written as they are, which ffmpeg must not name by guessing.
    [[nodiscard]] bool keepsChannelsWithoutNames() const;
    /// Why the output cannot hold the source's channels without names as they are; none where it can.
    [[nodiscard]] std::optional<UserMessage> unnamedChannelsRefused() const;
    /// What brings the source's own sound into the output's layout, for a join, which does so clip by clip before the
    /// clips are joined: ffmpeg's order of its channels, and our own downmix. Empty where it needs neither.
    [[nodiscard]] QString clipFilter() const;
    /// Whether the resampler is to mix the source's LFE into a layout that has none, rather than drop it.
    [[nodiscard]] bool mixesLfe() const;
    /// Whether the stream is written in a layout other than its source's, which a resampler folds it into.
    [[nodiscard]] bool foldsLayout() const;
    /// The options that a resampler of the stream's chain takes where it folds the layout, as ":rematrix_maxval=1000";
    /// empty where it folds none.
    [[nodiscard]] QString resamplerFold() const;
    /// What brings the source's sound into stereo ahead of a filter of the job that takes stereo alone, as Earwax: its
    /// order and its fold. Empty where the job has no such filter, or the source needs neither.
    [[nodiscard]] QString stereoFold() const;

private:
    [[nodiscard]] int writtenSampleRate() const;
    [[nodiscard]] int writtenChannels() const;
    [[nodiscard]] double writtenBitrate() const;
    [[nodiscard]] int sourceChannels() const;
    /// Whether "Original" follows the layouts measured of the output: the source's as it is, or the nearest.
    [[nodiscard]] bool keepsOwnLayout() const;
    [[nodiscard]] bool layoutIsKept() const;
    /// Whether eight channels that SMPTE 302M holds apart are written as they are, under its reader's names.
    [[nodiscard]] bool keepsEightOfSmpte() const;
    /// Whether the decoding settings ask for the sound mixed down, to mono or stereo.
    [[nodiscard]] bool decoderMixesDown() const;
    /// The channels that the resampler folds the sound into where the decoding settings ask for fewer; 0 where they
    /// do not.
    [[nodiscard]] int foldedForDecoder() const;
    /// One for mono, else two.
    [[nodiscard]] int channelsAskedOfDecoding() const;
    /// Whether the stream's decoder, asked, always gives the channels that the decoding settings ask for, so that the
    /// resampler has nothing left to fold.
    [[nodiscard]] bool decoderGivesAskedChannels() const;
    /// The stream's decoder as the notes name it: "AC-3", "TrueHD".
    [[nodiscard]] QString decoderName() const;
    /// What the notes add to the decoding settings' request where the decoder mixes down by itself.
    [[nodiscard]] QString decoderMixNote() const;
    /// What the notes of the fold begin with where the decoder gives the stream's own mix if it holds one, and every
    /// channel else.
    [[nodiscard]] QString ownMixLead() const;
    /// The layout that "Original" becomes where the output does not keep the source's; empty where none is written.
    [[nodiscard]] QString writtenLayout() const;
    [[nodiscard]] int mostChannelsKept() const;
    /// The layouts of the output that the encoder takes as they are.
    [[nodiscard]] QStringList writableLayouts() const;
    /// The layout that a count of channels is written as.
    [[nodiscard]] QString layoutOfCount(int count) const;
    /// How the source's channels reach the output's.
    [[nodiscard]] Downmix downmix() const;
    /// Why the output does not keep the layout `from`.
    [[nodiscard]] QString layoutReason(const QString& from) const;
    [[nodiscard]] double lowestDtsBitrate() const;
    /// The bitrate that the encoder takes at the output's rate and channels: `wanted`, or the nearest below.
    [[nodiscard]] double fittingBitrate(double wanted) const;
    [[nodiscard]] QStringList aacOptions(const QString& specifier) const;
    /// Whether the muxer names every channel of the PCM that it is given, as MP4 does.
    [[nodiscard]] bool namesEveryPcmChannel() const;
    /// Where the output keeps no names of its channels, which a player takes as it guesses: for the notes.
    [[nodiscard]] QString unnamedChannels() const;
    /// Where the bitrate leaves each channel of AAC too little for a band of 15 kHz: where its band ends, for the
    /// notes.
    [[nodiscard]] QString narrowedBand() const;
    /// What the AAC choices asked for that this encoder lacks, for the notes.
    [[nodiscard]] QStringList aacFallback() const;
    /// Where the fold ahead of a filter that takes stereo alone puts each channel, and the rate that Earwax gives.
    [[nodiscard]] QStringList stereoFoldNotes() const;

    AudioObject m_record;
    const AdvancedObject* m_advanced;
    QString m_container;      ///< Empty for a stream in a file of its own
    AudioSource m_unfiltered; ///< As the source has it, ahead of the job's filters
    QString m_stereoFilter;   ///< The job's first filter that takes stereo alone, by its name; empty for none
    AudioSource m_source;     ///< As it reaches the encoder
    SoundDestination m_destination;
    AudioEncoder m_encoder;
    Fit m_sampleRates;
    Fit m_channelCounts;
    std::optional<QStringList> m_layouts; ///< That the output keeps as they are; none where they were not measured
    const FFmpegCapabilities* m_ffmpeg;
    bool m_downmixed;     ///< From eight channels to six
    bool m_joined;        ///< The sound of several sources is joined before it is encoded, each already in its format
    bool m_changesFormat; ///< The source's sound is recordings of other kinds one after another, as a chain of Oggs
    bool m_keepsSourceClock;    ///< The output keeps the source's timestamps
    bool m_besidePicture;       ///< The sound goes into a file with a picture
    bool m_keepsTimesBelowZero; ///< The muxer leaves its lead of silence before 0
    bool m_copiesFromTheTrim;   ///< A copy leaves out the packets that the seek reads before the trim's start
    double m_beginsAfterTheEnd; ///< Where a sound of another file begins, past the job's end; 0 for any other
};

/// Whether the text is a row of the channels menu: "Original", or a layout that the line writes.
[[nodiscard]] bool isChannelsRow(const QString& row);

} // namespace tovicut
