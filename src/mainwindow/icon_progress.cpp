/*
 * Paints the average progress, and from three jobs on a counter, over a darkened application icon.
 */
#include "mainwindow/icon_progress.h"

#include "controls/pictures.h"
#include "mainwindow/painting.h"

#include <QPainter>

#include <algorithm>

namespace tovicut {

QPixmap progressIcon(qint64 progressSum, int convertingCount, int jobCount)
{
    constexpr int side = 128;
    QPixmap icon = pixmapOf(Picture::flatVersion9128, {side, side}, 1);
    QPainter painter(&icon);

    // The artwork steps back, so that white figures can be read on it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(icon.rect(), grey(0, 150));

    // No converting job counts as one, which avoids a division by zero. The cap at 99 keeps the
    // figure to two digits: a sum of 250 over 3 jobs shows 83, and 300 over 3 shows 99.
    const qint64 percent = std::clamp<qint64>(progressSum / std::max(convertingCount, 1), 0, 99);
    // The counter takes the space at the top, so the figures move down by 10 to make room.
    const bool hasCounter = jobCount > 2;
    const int shift = hasCounter ? 10 : 0;
    TextPen(painter, 52, Qt::white, QFont::Bold).drawCentred(side / 2, 72 + shift, QString::number(percent));
    TextPen(painter, 22, Qt::white, QFont::Bold).drawCentred(side / 2, 97 + shift, "%");
    if (hasCounter) {
        const QString counter = QString("%1/%2").arg(convertingCount).arg(jobCount);
        TextPen(painter, 20, Qt::white, QFont::Bold).drawCentred(side / 2, 37, counter);
    }
    return icon;
}

} // namespace tovicut
