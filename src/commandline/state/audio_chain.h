#pragma once

#include <QStringList>

#include <vector>

namespace tovicut {

/// An audio stream of the main output, as the builder settled it: the one description that the line, the status, the
/// merge and the disc image read, and that the finished file is held to.
struct OutputAudioStream {
    QString specifier; ///< Where it comes from: "0:1"
    /// It is a sound of the job's source, rather than of a file that the user put beside it.
    bool fromSource = true;
    /// The latest that it may begin on the output's clock: a sound of another file, by its offset.
    double delay = 0;
    bool copied = false;
    QString encoder;    ///< ffmpeg's name of its encoder: "flac"; empty for a copy
    QString codec;      ///< ffmpeg's name of the codec written, of a copy too: "flac"
    QString ownFilter;  ///< What its encoder needs after the job's chain, such as frames of a size that it takes
    int sampleRate = 0; ///< As written, in Hz; 0 where it is not known
    int channels = 0;   ///< As written; 0 where it is not known
    /// As written, in the names of ffmpeg's filters: "stereo", "5.1(side)", or "6c" for six channels in their usual
    /// order. Empty where it is not known.
    QString layout;
    /// What brings the first source's sound into `layout` where clips are joined, each on its own.
    QString clipFilter;
    bool wholeLfe = false; ///< Whether the encoder keeps an LFE's whole band, as lossless ones do
    /// What brings the stream's own sound into stereo ahead of a filter of the chain that takes stereo alone, as
    /// Earwax: its order and its fold. Empty where it needs neither.
    QString toStereo;
    /// The muxer writes its samples one after another without times of their own, as AVI does.
    bool playsInOrder = false;
};

/// Stamps a sound anew from its samples, from its first timestamp on, or from `start` where that comes first: see
/// `OutputClock::firstStamp`.
[[nodiscard]] QString soundStampedFromSamples(const QString& start);

/// All that happens to a job's sound. ffmpeg honours only the last "-af", so everything has to be in this one chain.
class AudioChain {
public:
    /// Puts the gain that the loudness scan finds at the head of the chain.
    void normalise() { m_normalises = true; }
    /// Stamps the sound anew from its samples, from `start` on, ahead of all else.
    void restamp(const QString& start) { m_restamp = soundStampedFromSamples(start); }
    /// The same with a filter of the caller's, as a placeholder that each source of a disc fills.
    void restampWith(const QString& filter) { m_restamp = filter; }
    void synchronise(const QString& filter) { m_syncFilter = filter; }
    void append(const QString& filter) { m_filters.append(filter); }
    /// Appends a filter that pads the sound with silence past its end.
    void pad(const QString& filter)
    {
        m_filters.append(filter);
        m_pads = true;
    }
    /// Appends a filter that takes and gives stereo alone: each stream is brought into stereo ahead of the first.
    void appendStereoFilter(const QString& filter)
    {
        if (m_stereoFrom < 0)
            m_stereoFrom = static_cast<int>(m_filters.size());
        m_filters.append(filter);
    }
    /// Appends a filter that plays the sound faster or slower.
    void changeTempo(const QString& filter)
    {
        m_filters.append(filter);
        m_changesTempo = true;
    }

    [[nodiscard]] bool normalises() const { return m_normalises; }
    [[nodiscard]] bool pads() const { return m_pads; }
    /// Whether the resampler fills the time from the output's start up to the first sample.
    [[nodiscard]] bool fillsBeforeItsStart() const { return m_syncFilter.contains("first_pts="); }
    [[nodiscard]] bool changesTempo() const { return m_changesTempo; }

    /// The filters joined by ","; empty when there are none.
    [[nodiscard]] QString text() const;
    /// The same for one stream, with what it needs ahead of a filter that takes stereo alone.
    [[nodiscard]] QString textFor(const OutputAudioStream& stream) const;
    /// The chain as options of an output with these streams.
    [[nodiscard]] QStringList arguments(const std::vector<OutputAudioStream>& streams) const;

private:
    bool m_normalises = false;
    bool m_pads = false;
    bool m_changesTempo = false;
    QString m_restamp; ///< The filter that stamps the sound anew; empty for none
    QString m_syncFilter;
    QStringList m_filters;
    int m_stereoFrom = -1; ///< The first of `m_filters` that takes stereo alone; -1 for none
};

} // namespace tovicut
