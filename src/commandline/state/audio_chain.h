#pragma once

#include <QStringList>

#include <vector>

namespace tovicut {

/// An audio stream of the main output.
struct OutputAudioStream {
    QString specifier; ///< Where it comes from: "0:1"
    bool copied = false;
    QString ownFilter; ///< What its encoder needs after the job's chain, such as frames of a size that it takes
};

/// All that happens to a job's sound. ffmpeg honours only the last "-af", so everything has to be in this one chain.
class AudioChain {
public:
    /// Puts the gain that the loudness scan finds at the head of the chain.
    void normalise() { m_normalises = true; }
    void synchronise(const QString& filter) { m_syncFilter = filter; }
    void append(const QString& filter) { m_filters.append(filter); }

    [[nodiscard]] bool normalises() const { return m_normalises; }

    /// The filters joined by ","; empty when there are none.
    [[nodiscard]] QString text() const;
    /// The chain as options of an output with these streams.
    [[nodiscard]] QStringList arguments(const std::vector<OutputAudioStream>& streams) const;

private:
    bool m_normalises = false;
    QString m_syncFilter;
    QStringList m_filters;
};

} // namespace tovicut
