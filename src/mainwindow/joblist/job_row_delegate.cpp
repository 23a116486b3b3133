/*
 * Draws a job's row and answers its tooltips, both from the job's present fields and from the same
 * JobRowGeometry, so that what is painted and what is pointed at agree. JobRowDelegate::paint
 * moves the painter to the row's corner and hands over to RowPainter, which works in layers from
 * the background up to the progress box and the state button. The slide position comes from
 * ProgressSlides, the hovered part from setHover. After painting, the delegate notes whether the
 * button meant stop, which showsStop reports later.
 */
#include "mainwindow/joblist/job_row_delegate.h"

#include "controls/pictures.h"
#include "controls/theme.h"
#include "mainwindow/joblist/stream_lines.h"
#include "mainwindow/painting.h"
#include "platform/name_bytes.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tovicut {
namespace {

constexpr int textLeft = 240;
constexpr QColor refusalColour(120, 0, 0);
constexpr QRect thumbnailRoom{32, 6, 150, 118};

struct StateButton {
    Picture picture;
    Picture underPointer;
    const char* name;
};

// A queued job counts too, since its button calls off the coming conversion. Both the button's
// look and the note that paint leaves in m_stopShown rest on this test.
bool stopsJob(const batchObject& job)
{
    return job.status == JobStatus::Queued || job.status == JobStatus::Encoding
           || job.status == JobStatus::StopRequested;
}

StateButton stateButtonOf(const batchObject& job)
{
    using enum Picture;
    // Asked before stopsJob, which holds for a queued job as well and would give it the stop
    // picture.
    if (job.status == JobStatus::Queued)
        return {time_cue_84, time_cue_84_over, "Take out of the queue"};
    if (stopsJob(job))
        return {time_stop_84, time_stop_84_over, "Stop"};
    if (job.IsConverted)
        return {time_play_green_84, time_play_green84_over, "Convert again"};
    return {time_play_84, time_play_84_over, "Convert"};
}

/// Paints one row, in the row's own coordinates.
struct RowPainter {
    QPainter& painter;
    const batchObject& job;
    JobRowGeometry geometry;
    RowPart hover;

    void paint(bool selected) const
    {
        painter.fillRect(0, 0, geometry.width, jobRowHeight, grey(selected ? 143 : 132));
        painter.fillRect(0, 0, geometry.width, 1, grey(139));
        painter.fillRect(0, jobRowHeight - 1, geometry.width, 1, grey(91));
        if (selected)
            painter.fillRect(0, 0, 4, jobRowHeight - 1, Colours::accent);
        paintThumbnail();
        paintTexts();
        paintPresetBox();
        if (isProgressShown())
            paintProgress();

        const StateButton button = stateButtonOf(job);
        drawPicture(painter, geometry.stateButton,
                    hover == RowPart::StateButton ? button.underPointer : button.picture);
    }

    // The slide position is the box's y plus its height, and QRect::bottom() is one less: position
    // 0 gives -1, which is hidden, and position 8 gives 7.
    [[nodiscard]] bool isProgressShown() const { return geometry.progressBox.bottom() >= 0; }

    void fillRounded(const QRectF& area, qreal radius, const QColor& colour) const
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(area, radius, radius);
    }

    void paintThumbnail() const
    {
        QSize size = job.screenshot.isNull() ? naturalSizeOf(Picture::No_image) : job.screenshot.size();
        // Pictures are shrunk to the room but not enlarged: 1920 x 1080 becomes 150 x 84, while
        // 100 x 80 keeps its size.
        if (size.width() > thumbnailRoom.width() || size.height() > thumbnailRoom.height())
            size.scale(thumbnailRoom.size(), Qt::KeepAspectRatio);
        QRect area({}, size);
        area.moveCenter(thumbnailRoom.center());

        // Four translucent layers, each a pixel wider on every side than the one before, add up to
        // a shadow that is darkest near the picture and fades outwards.
        for (int spread = 0; spread < 4; ++spread)
            fillRounded(area.translated(2, 2).adjusted(-spread, -spread, spread, spread), spread + 1, grey(55, 34));
        if (job.screenshot.isNull())
            drawPicture(painter, area, Picture::No_image);
        else
            painter.drawImage(area, job.screenshot);
        TextPen(painter, 10, grey(55)).drawCentred(area.center().x(), 142, job.PlayTime);
    }

    void paintFileLines(int room) const
    {
        const QFileInfo source(job.sourcePath);
        const QString name = source.fileName() + "  (" + job.Filesize + ")";
        const TextPen title(painter, 13, grey(245));

        // A name that the progress box would cover takes the folder's line.
        if (isProgressShown() && textLeft + title.widthOf(name) >= geometry.progressBox.left()) {
            title.draw(textLeft, 78, name, room, Qt::ElideMiddle);
            return;
        }
        title.draw(textLeft, 57, name, room, Qt::ElideMiddle);
        TextPen(painter, 10, grey(245))
            .draw(textLeft, 71, QFileInfo(readablePath(job.sourcePath)).path(), room, Qt::ElideMiddle);
    }

    void paintTexts() const
    {
        // The texts end 12 pixels before the state button: a row 800 wide has the button at 735,
        // which leaves 483.
        const int room = geometry.stateButton.left() - textLeft - 12;
        paintFileLines(room);
        // A field that the window shows in red is why Start will refuse the job: the row says so before then.
        if (job.StatusRefusal && !isProgressShown())
            TextPen(painter, 11, refusalColour, QFont::DemiBold).draw(textLeft, 86, job.StatusRefusal->text, room);

        const TextPen streams(painter, 11, Qt::white);
        // Lines are measured with the pen that draws them below, so the choice of facts matches
        // the width they really take.
        const StreamLines lines =
            streamLinesOf(job, [&](const QString& line) { return streams.widthOf(line) <= room; });
        streams.draw(textLeft, 101, lines.video, room);
        streams.draw(textLeft, 118, lines.audio, room);
        streams.draw(textLeft, 136, lines.subtitles, room);
    }

    void paintPresetBox() const
    {
        const QRect& box = geometry.presetBox;
        const qreal radius = box.height() / 2.0;
        // Three shapes make the bevel: the last one starts a pixel lower and leaves a dark line at
        // the top, and the middle one, shifted down by a pixel, leaves a light line at the bottom.
        fillRounded(box, radius, grey(0, 150));
        fillRounded(box.translated(0, 1), radius, grey(200));
        fillRounded(box.adjusted(0, 1, 0, 0), radius, grey(hover == RowPart::PresetBox ? 104 : 116));

        TextPen(painter, 11, Qt::white).draw(box.x() + 16, box.y() + 17, job.EncodePresetName, 160, Qt::ElideMiddle);
        drawPicture(painter, {box.x() + 179, box.y() + 6, 7, 14}, Picture::updownarrows);
    }

    void paintProgress() const
    {
        const QRect& box = geometry.progressBox;
        // Not QRect::bottom(), which lies one pixel higher. The offsets below count from this
        // edge, so the contents travel with the box as it slides.
        const int bottom = box.y() + box.height();
        fillRounded(box, 5, grey(110));

        QRectF bar(box.x() + 90, bottom - 35, 230, 10);
        fillRounded(bar, 5, grey(88));
        // The clamp keeps the bar inside its groove whatever the progress says: 25 gives 57.5 of
        // the 230 pixels, and 130 gives all of them.
        bar.setWidth(bar.width() * std::clamp(job.Encoding_Progress, 0.0, 100.0) / 100);
        // A short bar gets a smaller radius, or its corners would be wider than itself: at 2
        // percent it is 4.6 wide and the radius is 2.3.
        if (bar.width() > 0)
            fillRounded(bar, std::min(bar.width() / 2, 5.0), Qt::white);

        const TextPen text(painter, 11, Qt::white);
        text.draw(box.x() + 90, bottom - 43, job.StatusText, box.width() - 96);
        // Aligned to the right, so that the elapsed time ends 5 pixels before the bar however long
        // it grows.
        text.draw(box.x() + 85 - text.widthOf(job.EncodeElapsedTime), bottom - 26, job.EncodeElapsedTime);
        text.draw(box.x() + 325, bottom - 26, job.EncodeRemainingTime);
        text.drawCentred(box.x() + 205, bottom - 9, job.EncodedFileSize);

        const bool underPointer = hover == RowPart::ProgressBox || hover == RowPart::SummaryButton;
        drawPicture(painter, geometry.summaryButton, underPointer ? Picture::TabCloseH : Picture::TabCloseHLight);
    }
};

// The row's body and the progress box share the default: they tell why the job would be refused,
// or give an empty text when nothing stands against it.
QString toolTipOf(const batchObject& job, RowPart part)
{
    switch (part) {
    case RowPart::PresetBox: return job.EncodePresetName;
    case RowPart::SummaryButton: return "Show what is being encoded";
    case RowPart::StateButton: return stateButtonOf(job).name;
    default: return job.StatusRefusal ? job.StatusRefusal->text + ' ' + job.StatusRefusal->explanation : QString();
    }
}

} // namespace

JobRowGeometry JobRowDelegate::geometryOf(const JobPtr& job, int rowWidth) const
{
    return {rowWidth, m_slides.AnimationProgressPos(job)};
}

void JobRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const JobPtr job = m_batch.jobAt(index.row());
    painter->save();
    // The progress box starts above the row while it slides, for example at -57 when its position
    // is 8. Without the clip it would be painted over the row above.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->translate(option.rect.topLeft());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const RowPart hover = m_hover.row == index.row() ? m_hover.part : RowPart::Body;
    const RowPainter row{*painter, *job, geometryOf(job, option.rect.width()), hover};
    row.paint(option.state.testFlag(QStyle::State_Selected));
    painter->restore();
    // Noted after the painting, so that the entry tells what is on the screen even if the job's
    // status changes before the next paint. The key is the job's address, and forget drops the
    // entry.
    m_stopShown[job.get()] = stopsJob(*job);
}

std::optional<bool> JobRowDelegate::showsStop(const batchObject& job) const
{
    // No entry is not the same as false: it means that the row has not been painted, so there is
    // no button the user could have seen.
    const auto shown = m_stopShown.find(&job);
    return shown == m_stopShown.end() ? std::nullopt : std::optional(shown->second);
}

QSize JobRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // JobList::topOfRow multiplies row numbers by jobRowHeight, so the height given here has to be
    // that constant.
    return {textLeft, jobRowHeight};
}

bool JobRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const JobPtr job = m_batch.jobAt(index.row());
    if (!job || event->type() != QEvent::ToolTip)
        return false;
    // The event's position is relative to the view; taking off the row's corner brings it into the
    // coordinates that partAt expects.
    const RowPart part = geometryOf(job, option.rect.width()).partAt(event->pos() - option.rect.topLeft());
    const QString text = toolTipOf(*job, part);
    // A tooltip guesses whether it holds markup, and a preset's name comes from a file.
    // A refusal's reason is long enough to wrap.
    const QString shown =
        part == RowPart::Body ? "<p>" + text.toHtmlEscaped() + "</p>" : "<nobr>" + text.toHtmlEscaped() + "</nobr>";
    // An empty text goes in without its markup, because Qt hides the tooltip for an empty string
    // but would show a box for empty tags.
    QToolTip::showText(event->globalPos(), text.isEmpty() ? text : shown, view);
    return true;
}

} // namespace tovicut
