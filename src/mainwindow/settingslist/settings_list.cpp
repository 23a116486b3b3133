/*
 * Shows the selected job's settings as rows that a delegate paints: a picture, a caption and an
 * "Edit" link. `m_rows` and the widget's items run in parallel; RefreshSettingsList replaces both
 * together, and painting, selection and clicks look up `m_rows` by the item's row number. The
 * links are not widgets: linkAt finds them from the mouse position, and hasLink decides for
 * painter and mouse alike whether a row has one.
 */
#include "mainwindow/settingslist/settings_list.h"

#include "controls/pictures.h"
#include "controls/theme.h"
#include "mainwindow/fading_scroll_bar.h"
#include "mainwindow/painting.h"

#include <QAbstractItemDelegate>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace tovicut {
namespace {

constexpr int rowHeight = 50;
constexpr int textHeight = 12;

// From the corner of a row. The link is a little more generous to a click than it looks.
constexpr QRect iconArea(10, 13, 24, 24);
// Spans x from 45 to 197, short of the link at 203, and leaves the row's lowest pixel to the
// dividing line.
constexpr QRect captionArea(45, 0, 153, rowHeight - 1);
constexpr QRect linkFace(203, 15, 32, 20);
constexpr QRect linkHoverArea(205, 17, 29, 17);
constexpr QRect linkClickArea(202, 15, 38, 22);

Picture pictureOf(const SettingsRow& row)
{
    using enum SettingsPage;
    // A row without an entry is the trimming, which takes the same picture as a filter.
    switch (row.entry ? row.entry->page : Filter) {
    case General: return Picture::spanner_64;
    case Advanced: return Picture::gear_64;
    case Video: return Picture::display_on_64;
    case Audio: return Picture::sound_64;
    case SoftSubtitle:
    case HardSubtitle: return Picture::comment_64;
    case Metadata: return Picture::tag_64;
    case Filter: break;
    }
    return Picture::cut_64;
}

} // namespace

class SettingsList::RowPainter : public QAbstractItemDelegate {
public:
    explicit RowPainter(SettingsList& list) : QAbstractItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const SettingsRow& row = m_list.m_rows[index.row()];
        painter->save();
        if (option.state.testFlag(QStyle::State_Selected))
            painter->fillRect(option.rect, grey(84));
        // From here on, coordinates count from the row's corner, as the areas above do. The
        // selection is filled before this because `option.rect` is in the viewport's coordinates.
        painter->translate(option.rect.topLeft());
        painter->fillRect(0, rowHeight - 1, option.rect.width(), 1, grey(132));

        painter->setFont(fontOfSize(textHeight));
        painter->setPen(Qt::white);
        drawPicture(*painter, iconArea, pictureOf(row));
        // Its place stands for the caption's leading blank, which would indent only the first line of a long name.
        painter->drawText(captionArea, Qt::AlignVCenter | Qt::TextWordWrap, row.caption.trimmed());
        if (m_list.hasLink(index.row())) {
            drawPicture(*painter, linkFace, Picture::hud_Editbutton);
            painter->setPen(grey(index.row() == m_list.m_hoveredLink ? 170 : 255));
            painter->drawText(linkFace, Qt::AlignCenter, "Edit");
        }
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // QRect::right() is the last column inside, so the width is 203 + 32 - 1 = 234.
        return {linkFace.right(), rowHeight};
    }

private:
    const SettingsList& m_list;
};

SettingsList::SettingsList(const Batch& batch, QWidget* parent) : QListWidget(parent), m_batch(batch)
{
    setObjectName("SettingsListbox");
    setAccessibleName("Settings");
    setItemDelegate(new RowPainter(*this));
    setUniformItemSizes(true);
    setFrameShape(NoFrame);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new FadingScrollBar);
    setVerticalScrollMode(ScrollPerPixel);
    verticalScrollBar()->setSingleStep(rowHeight / 2);
    viewport()->setAutoFillBackground(false);

    // The selection has to be cleared here, since the refresh returns early when the new job has
    // equal rows and would leave the old job's row selected.
    connect(&batch, &Batch::selectionChanged, this, [this] {
        clearSelection();
        RefreshSettingsList();
    });
    connect(&batch, &Batch::jobSettingsChanged, this, &SettingsList::RefreshSettingsList);
    // A change of state can make the links come or go through hasLink without changing a row, so a
    // repaint is enough.
    connect(&batch, &Batch::jobStateChanged, this, [this](const JobPtr& job) {
        if (job == m_batch.selectedJob())
            viewport()->update();
    });
    RefreshSettingsList();
}

std::optional<SettingsRow> SettingsList::selectedRow() const
{
    const QModelIndexList rows = selectedIndexes();
    return rows.isEmpty() ? std::nullopt : std::optional(m_rows[rows.first().row()]);
}

void SettingsList::RefreshSettingsList()
{
    const JobPtr job = m_batch.selectedJob();
    std::vector<SettingsRow> rows = job ? settingsRowsOf(*job) : std::vector<SettingsRow>();
    // Comes before the early return because the links may have changed even where the rows have
    // not.
    viewport()->update();
    // Most edits change no row, and the one that is being edited should stay selected.
    if (rows == m_rows)
        return;

    const int scrolled = verticalScrollBar()->value();
    clear();
    m_rows = std::move(rows);
    for (const SettingsRow& row : m_rows)
        addItem(row.caption);
    // Lays the new items out at once, so that the scroll bar has its new range before the old
    // position is put back. Qt clamps the position if the list has become shorter.
    doItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

bool SettingsList::hasLink(int row) const
{
    const JobPtr job = m_batch.selectedJob();
    const std::optional<SettingsEntry>& entry = m_rows[row].entry;
    // The trimming row has no entry to look up, so it has a link whenever the job is not
    // converting.
    return job && !job->IsConverting && (!entry || hasEntry(*job, *entry));
}

int SettingsList::linkAt(const QPoint& point, const QRect& area) const
{
    const QModelIndex index = indexAt(point);
    // The order matters: hasLink indexes `m_rows` and must not see the -1 of an invalid index.
    // With a row's top scrolled to y = -20, a point at y = 10 lies 30 below its corner, within the
    // click area's 15 to 36.
    const bool hit = index.isValid() && hasLink(index.row()) && area.contains(point - visualRect(index).topLeft());
    return hit ? index.row() : -1;
}

void SettingsList::setHoveredLink(int row)
{
    if (std::exchange(m_hoveredLink, row) != row)
        viewport()->update();
}

void SettingsList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    QPainter painter(viewport());
    // The bottom of the last row in the viewport: three rows scrolled by 40 give 150 - 40 = 110,
    // which puts the hint at 142.
    const int end = count() * rowHeight - verticalOffset();
    TextPen(painter, textHeight, grey(187))
        .drawCentred(viewport()->width() / 2, end + 32, "Add/Remove Streams by Clicking +/-");
}

bool SettingsList::viewportEvent(QEvent* event)
{
    // No mouse move comes once the pointer has left, so the highlight has to be dropped here.
    if (event->type() == QEvent::Leave)
        setHoveredLink(-1);
    return QListWidget::viewportEvent(event);
}

void SettingsList::mousePressEvent(QMouseEvent* event)
{
    // Looked up before the base class handles the press, so the hit is judged by the list as it
    // was clicked. The row is already selected when editClicked goes out.
    const int row = linkAt(event->pos(), linkClickArea);
    QListWidget::mousePressEvent(event);
    if (row >= 0 && event->button() == Qt::LeftButton) {
        // A copy, since a receiver may change the job and with it the rows.
        emit editClicked(SettingsRow(m_rows[row]));
    }
}

void SettingsList::mouseMoveEvent(QMouseEvent* event)
{
    // The base class is not called, so dragging does not move the selection.
    setHoveredLink(linkAt(event->pos(), linkHoverArea));
}

void SettingsList::scrollContentsBy(int, int)
{
    // The rows move under a resting pointer, so no link counts as hovered until the mouse moves
    // again.
    m_hoveredLink = -1;
    viewport()->update();
}

// One empty row below the last has room for the hint.
void SettingsList::updateGeometries()
{
    // Has to come first, as the base class takes the scroll range from this size. Three rows give
    // a height of 200.
    resizeContents(contentsSize().width(), (count() + 1) * rowHeight);
    QListWidget::updateGeometries();
}

} // namespace tovicut
