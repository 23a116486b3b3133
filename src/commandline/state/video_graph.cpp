/*
 * Records the parts of a filter graph and joins them into ffmpeg's text on request. Burnt text,
 * field order and rate follow the other filters, whatever order they were set in. Reading the
 * graph changes nothing in it.
 */
#include "commandline/state/video_graph.h"

namespace tovicut {

QString framesStampedFromCount(const QString& start)
{
    return "setpts=N/FRAME_RATE/TB+" + start;
}

void VideoGraph::appendOverlay(const QString& source, const QString& position)
{
    // The leading "null" takes the chain's picture and gives it a label, so that this entry still
    // joins to its neighbours by commas. The count keeps labels apart: m0 and w0, then m1 and w1.
    append(QString("null[m%1];%2[w%1];[m%1][w%1]overlay=%3").arg(QString::number(m_overlayCount++), source, position));
}

QString VideoGraph::pictureOverlay(const QString& video) const
{
    // Throws std::bad_optional_access unless `burnsPictures`.
    const auto [stream, size] = m_pictures.value();
    // After the last cue the picture goes on alone. Left to repeat the last one, ffmpeg 7 fails at the end of a
    // Blu-ray subtitle.
    constexpr char overlay[] = "overlay=eof_action=pass";
    if (!size.isValid())
        return QString("[%1][0:s:%2]%3").arg(video).arg(stream).arg(overlay);

    const QString scale = QString("scale=%1:%2").arg(size.width()).arg(size.height());
    return QString("[%1]%2[video];[0:s:%3]%2[sub];[video][sub]%4").arg(video, scale).arg(stream).arg(overlay);
}

QString VideoGraph::chain() const
{
    QStringList filters = m_filters;
    if (!m_ahead.isEmpty())
        filters.prepend(m_ahead);
    if (!m_burnFilter.isEmpty())
        filters << m_burnFilter;
    if (!m_fieldOrder.isEmpty())
        filters << "setfield=" + m_fieldOrder;
    if (!m_frameRate.isEmpty())
        filters << "fps=" + m_frameRate;
    return filters.join(',');
}

QStringList VideoGraph::arguments() const
{
    const QString filters = chain();
    // Stream 2 with only a rate of 25 gives "[0:v][0:s:2]overlay=eof_action=pass,fps=25[out]".
    if (burnsPictures())
        return {"-filter_complex", pictureOverlay("0:v") + (filters.isEmpty() ? "" : ",") + filters + outputLabel};
    return filters.isEmpty() ? QStringList() : QStringList{"-vf", filters};
}

} // namespace tovicut
