/*
 * Joins the collected filters into one ffmpeg chain and passes it with -vf, or with
 * -filter_complex where a subtitle stream's pictures are first laid over the video.
 */
#include "commandline/filters/video_graph.h"

namespace tovicut {

// The first gives "null[m0];movie=...[w0];[m0][w0]overlay=10:10". The count keeps the labels
// apart, and the open ends let commas join it to its neighbours.
void VideoGraph::appendOverlay(const QString& source, const QString& position)
{
    append(QString("null[m%1];%2[w%1];[m%1][w%1]overlay=%3").arg(QString::number(m_overlayCount++), source, position));
}

QString VideoGraph::pictureOverlay(const QString& video) const
{
    const auto [stream, size] = m_pictures.value();
    if (!size.isValid())
        return QString("[%1][0:s:%2]overlay").arg(video).arg(stream);

    const QString scale = QString("scale=%1:%2").arg(size.width()).arg(size.height());
    return QString("[%1]%2[video];[0:s:%3]%2[sub];[video][sub]overlay").arg(video, scale).arg(stream);
}

QString VideoGraph::chain() const
{
    QStringList filters = m_filters;
    if (!m_burnFilter.isEmpty())
        filters << m_burnFilter;
    if (!m_frameRate.isEmpty())
        filters << "fps=" + m_frameRate;
    return filters.join(',');
}

QStringList VideoGraph::arguments() const
{
    const QString filters = chain();
    // pictureOverlay() needs the pictures to be set, hence the question first.
    if (burnsPictures())
        return {"-filter_complex", pictureOverlay("0:v") + (filters.isEmpty() ? "" : ",") + filters + outputLabel};
    return filters.isEmpty() ? QStringList() : QStringList{"-vf", filters};
}

} // namespace tovicut
