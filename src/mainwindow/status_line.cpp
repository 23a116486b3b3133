/*
 * Shows either an activity or the counts of the batch in a label over a tiled picture. Every
 * change ends in UpdateBatchStatusLine, which counts afresh, so no number is kept that could go
 * stale. While an activity is set, changes to the batch leave it standing.
 */
#include "mainwindow/status_line.h"

#include "base/translations.h"
#include "controls/pictures.h"
#include "mainwindow/painting.h"

#include <QPainter>

#include <algorithm>

namespace tovicut {
namespace {

QString statusOf(const Batch& batch)
{
    if (batch.isEmpty())
        return Translations::StatusNoFiles;

    const auto queued = std::ranges::count(batch.BatchList(), JobStatus::Queued, &batchObject::status);
    const auto converting = std::ranges::count_if(batch.BatchList(), &batchObject::IsConverting);
    QStringList pieces{QString("%1 Files").arg(batch.size()), QString("%1 Queued").arg(queued)};
    // Left out at zero, so an idle batch of three queued jobs starts with "3 Files" and "3 Queued"
    // alone.
    if (converting > 0)
        pieces << QString("%1 Encoding").arg(converting);
    pieces << QString("Default Batch Settings %1").arg(batch.SelectedJobIndex() + 1);
    return pieces.join("     ");
}

} // namespace

StatusLine::StatusLine(const Batch& batch, QWidget* parent) : QLabel(parent), m_batch(batch)
{
    setObjectName("filecountLabel");
    setFixedHeight(30);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setIndent(17);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, grey(163));
    setPalette(colours);

    // A braced list takes pointers of one type only, so a signal with other parameters needs a
    // connect of its own.
    for (const auto change : {&Batch::jobAdded, &Batch::jobRemoved, &Batch::selectionChanged, &Batch::jobStateChanged})
        connect(&batch, change, this, &StatusLine::UpdateBatchStatusLine);
    connect(&batch, &Batch::jobMoved, this, &StatusLine::UpdateBatchStatusLine);
    UpdateBatchStatusLine();
}

void StatusLine::showActivity(const QString& text)
{
    m_activity = text;
    UpdateBatchStatusLine();
}

void StatusLine::UpdateBatchStatusLine()
{
    setText(m_activity.isEmpty() ? statusOf(m_batch) : m_activity);
}

void StatusLine::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLabel opens its own on the same widget, and
        // the text then lies over the picture.
        QPainter painter(this);
        painter.drawTiledPixmap(rect(), pixmapOf(Picture::Topbar_color, {64, height()}, devicePixelRatioF()));
    }
    QLabel::paintEvent(event);
}

} // namespace tovicut
