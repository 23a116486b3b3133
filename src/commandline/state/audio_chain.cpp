#include "commandline/state/audio_chain.h"

#include "commandline/state/stored_line.h"

#include <algorithm>

namespace tovicut {

QString soundStampedFromSamples(const QString& start)
{
    return "asetpts=N/SR/TB+" + start;
}

QString AudioChain::text() const
{
    return textFor({});
}

QString AudioChain::textFor(const OutputAudioStream& stream) const
{
    QStringList filters;
    if (!m_restamp.isEmpty())
        filters << m_restamp;
    if (m_normalises)
        filters << detectedGainFilter();
    if (!m_syncFilter.isEmpty())
        filters << m_syncFilter;
    QStringList own = m_filters;
    if (m_stereoFrom >= 0 && !stream.toStereo.isEmpty())
        own.insert(m_stereoFrom, stream.toStereo);
    return (filters + own).join(',');
}

QStringList AudioChain::arguments(const std::vector<OutputAudioStream>& streams) const
{
    const QString chain = streams.empty() ? text() : textFor(streams.front());
    // Streams of other layouts each reach a filter that takes stereo alone by a fold of their own.
    const bool ownFilters = std::ranges::any_of(streams, [&](const OutputAudioStream& stream) {
        return !stream.copied && (!stream.ownFilter.isEmpty() || textFor(stream) != chain);
    });
    if ((chain.isEmpty() && !ownFilters) || streams.empty())
        return {};
    if (!ownFilters && std::ranges::none_of(streams, &OutputAudioStream::copied))
        return {"-af", chain};

    // A copied stream cannot be filtered, so the chain goes to the others, each with what it needs of its own.
    QStringList arguments;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        QStringList filters;
        for (const QString& filter : {textFor(streams[i]), streams[i].ownFilter}) {
            if (!filter.isEmpty())
                filters << filter;
        }
        if (!streams[i].copied && !filters.isEmpty())
            arguments << "-filter:a:" + QString::number(i) << filters.join(',');
    }

    // With no other stream, ffmpeg's refusal is better than a result that lacks the effect the user asked for.
    if (arguments.isEmpty() && (m_normalises || !m_filters.isEmpty()))
        return {"-af", chain};
    return arguments;
}

} // namespace tovicut
