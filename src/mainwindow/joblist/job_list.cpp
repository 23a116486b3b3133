/*
 * Shows the batch as a list of custom-painted rows and turns mouse and keyboard input into
 * selections, button clicks, drags and removals. Every pointer action starts with hitAt, which
 * finds the row and the part of it under the pointer with the same delegate that paints the rows.
 * The view's selection may cover several rows while the batch has one selected job, and two
 * handlers keep them in step. Clicks on row parts leave as signals or open a summary, while moves
 * and removals go straight to the batch.
 */
#include "mainwindow/joblist/job_list.h"

#include "base/translations.h"
#include "controls/theme.h"
#include "mainwindow/fading_scroll_bar.h"
#include "mainwindow/joblist/job_summary.h"
#include "mainwindow/painting.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tovicut {
namespace {

// In pixels; also the most that a single mouse move scrolls while a row is dragged.
constexpr int scrollStep = 25;

} // namespace

JobList::JobList(Batch& batch, QWidget* parent)
    : QListView(parent), m_batch(batch), m_model(batch), m_slides(batch), m_delegate(batch, m_slides)
{
    setObjectName("BatchListBox");
    setAccessibleName("Jobs");
    applyDarkLook(this);
    setModel(&m_model);
    setItemDelegate(&m_delegate);
    setUniformItemSizes(true);
    setSelectionMode(ExtendedSelection);
    setFrameShape(NoFrame);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new FadingScrollBar);
    setVerticalScrollMode(ScrollPerPixel);
    verticalScrollBar()->setSingleStep(scrollStep);

    // Rows and batch inform each other. The echo ends in selectRowOfJob, which leaves a row alone
    // that is selected already.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &JobList::selectJobOfRows);
    connect(&batch, &Batch::selectionChanged, this, &JobList::selectRowOfJob);
    connect(&batch, &Batch::jobStateChanged, this, &JobList::repaintJob);
    connect(&batch, &Batch::jobSettingsChanged, this, &JobList::repaintJob);
    connect(&m_slides, &ProgressSlides::moved, this, &JobList::repaintJob);
    connect(&batch, &Batch::jobRemoved, this, [this](const JobPtr& job) { m_delegate.forget(*job); });
}

std::vector<JobPtr> JobList::selectedJobs() const
{
    QModelIndexList rows = selectedIndexes();
    // The view promises no order for its selection. Sorted, rows picked as 4 and then 1 come out
    // as 1, 4, and the front job is the topmost.
    std::ranges::sort(rows, {}, &QModelIndex::row);
    std::vector<JobPtr> jobs;
    for (const QModelIndex& index : std::as_const(rows))
        jobs.push_back(m_batch.jobAt(index.row()));
    return jobs;
}

JobPtr JobList::jobAt(const QPoint& point) const
{
    return m_batch.jobAt(hitAt(point).row);
}

void JobList::holdWhileVisible(QWidget* window)
{
    m_holders.emplace_back(window);
}

void JobList::closeSummary()
{
    if (m_summary)
        m_summary->close();
}

bool JobList::takesInput() const
{
    // A holder blocks input only while it is visible; one that is gone no longer counts.
    return std::ranges::none_of(m_holders, [](const auto& window) { return window && window->isVisible(); });
}

RowHit JobList::hitAt(const QPoint& point) const
{
    // While a button is held, the mouse also reports points outside the viewport, and those hit
    // nothing.
    const int row = viewport()->rect().contains(point) ? indexAt(point).row() : -1;
    if (row < 0)
        return {};
    const JobRowGeometry geometry = m_delegate.geometryOf(m_batch.jobAt(row), viewport()->width());
    // The geometry counts from the top of its own row: for a row that starts at 120, a point at y
    // = 150 is looked up at 30.
    return {row, geometry.partAt(point - QPoint(0, topOfRow(row)))};
}

void JobList::selectJobOfRows()
{
    const QItemSelectionModel& rows = *selectionModel();
    // The current row wins if it is selected. Otherwise the batch keeps its job as long as that
    // row is still selected, and failing that takes the topmost selected one, or none.
    if (rows.isSelected(currentIndex()))
        m_batch.select(m_batch.jobAt(currentIndex().row()));
    else if (!rows.isSelected(m_model.indexOf(m_batch.selectedJob())))
        m_batch.select(rows.hasSelection() ? selectedJobs().front() : nullptr);
}

void JobList::selectRowOfJob(const JobPtr& job)
{
    const QModelIndex index = m_model.indexOf(job);
    // A row that is already part of a larger selection is left as it is, since ClearAndSelect
    // would reduce the selection to that row.
    if (!index.isValid())
        clearSelection();
    else if (!selectionModel()->isSelected(index))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void JobList::repaintJob(const JobPtr& job)
{
    update(m_model.indexOf(job));
}

void JobList::setHover(const RowHit& hover)
{
    // Both rows are repainted: the old one to lose its highlight, the new one to gain it.
    const RowHit before = m_delegate.hover();
    if (hover == before)
        return;
    m_delegate.setHover(hover);
    update(m_model.index(before.row));
    update(m_model.index(hover.row));
}

void JobList::paintEvent(QPaintEvent* event)
{
    const QRect area = viewport()->rect();
    {
        // This painter has to end before the base class opens its own on the same viewport, hence
        // the inner block.
        QPainter painter(viewport());
        paintBackdrop(painter, area);
        const int end = topOfRow(m_batch.size());
        // An end far above the viewport is cut to one row height above it, so the shadowed area
        // does not grow with the length of the list.
        paintEdgeShadows(painter, area.adjusted(0, std::max(end, -jobRowHeight), 0, 0));
        TextPen(painter, 22, grey(64)).drawCentred(area.center().x(), end + 65, Translations::DropFilesHere);
    }
    QListView::paintEvent(event);
    // The mark is 4 high and straddles the edge between two rows.
    if (m_drag && m_drag->gap)
        QPainter(viewport()).fillRect(0, topOfRow(*m_drag->gap) - 2, area.width(), 4, palette().highlight());
}

bool JobList::viewportEvent(QEvent* event)
{
    // No mouse move arrives after the pointer has left, so the highlight would otherwise stay.
    if (event->type() == QEvent::Leave)
        setHover({});
    return QListView::viewportEvent(event);
}

void JobList::mousePressEvent(QMouseEvent* event)
{
    if (!takesInput())
        return;
    // Taken before the base class changes the selection, so that the part acted on is the one that
    // was under the pointer.
    const RowHit hit = hitAt(event->pos());
    const JobPtr job = m_batch.jobAt(hit.row);
    QListView::mousePressEvent(event);
    if (!job)
        clearSelection();
    // The current row can change without any change of the selection, and then no signal would
    // tell the batch.
    selectJobOfRows();

    if (!job || event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    // A press on the body may become a drag, which starts only once the pointer has moved far
    // enough. The other parts act on the press itself.
    if (hit.part == RowPart::Body)
        m_drag = RowDrag{job, event->pos()};
    else
        activate(hit);
}

// The second click of a pair would undo the first, or start again the job that the first has just stopped.
void JobList::mouseDoubleClickEvent(QMouseEvent*) {}

void JobList::activate(const RowHit& hit)
{
    const JobPtr job = m_batch.jobAt(hit.row);
    const JobRowGeometry geometry = m_delegate.geometryOf(job, viewport()->width());
    const auto below = [&](const QRect& part) {
        return viewport()->mapToGlobal(part.bottomLeft() + QPoint(0, topOfRow(hit.row) + 3));
    };
    const bool encoding = job->status == JobStatus::Encoding;

    if (hit.part == RowPart::StateButton) {
        // A click answers the button that the row shows: one on a stop button whose job has ended meanwhile would
        // start the job again, and one on a start button whose job has started would stop it.
        const bool stops = job->IsConverting || job->status == JobStatus::Queued;
        // Where the delegate cannot say which button it shows, the job's own state decides, and
        // the click goes through.
        if (m_delegate.showsStop(*job).value_or(stops) == stops)
            emit stateButtonClicked(job);
    } else if (hit.part == RowPart::PresetBox && !encoding) {
        emit presetBoxClicked(job, below(geometry.presetBox));
    } else if (hit.part == RowPart::SummaryButton && encoding) {
        auto* summary = new JobSummary(*job, this);
        m_summary = summary;
        summary->popUp(below(geometry.summaryButton));
    }
}

void JobList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag && event->buttons().testFlag(Qt::LeftButton))
        dragRowTo(event->pos());
    else
        setHover(hitAt(event->pos()));
}

void JobList::dragRowTo(const QPoint& point)
{
    // These conditions apply only to the start of a drag. Once a gap is set, the row follows the
    // pointer even when it comes back near the start.
    const bool starts = (point - m_drag->start).manhattanLength() >= QApplication::startDragDistance()
                        && selectedIndexes().size() == 1 && !m_batch.IsAnyBatchItemConverting();
    if (!m_drag->gap && !starts)
        return;

    const int inside = std::clamp(point.y(), 0, viewport()->height());
    // Beyond an edge the list scrolls by the distance, up to one step: in a viewport 300 high, a
    // pointer at 340 scrolls by 25, and one at 310 by 10.
    verticalScrollBar()->setValue(verticalOffset() + std::clamp(point.y() - inside, -scrollStep, scrollStep));
    // Uses the offset after the scrolling above. Adding half a row rounds to the nearest edge: if
    // rows were 60 high, y = 80 in the contents would give gap 1, and y = 100 gap 2. The cap keeps
    // a drop in the empty space right below the last job.
    m_drag->gap = std::min((inside + verticalOffset() + jobRowHeight / 2) / jobRowHeight, m_batch.size());
    viewport()->update();
}

void JobList::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag is over whatever follows, so the next painting shows no mark.
    const std::optional<RowDrag> drag = std::exchange(m_drag, std::nullopt);
    if (drag && drag->gap) {
        const JobPtr job = drag->job.lock();
        // Gaps are counted with the dragged row still in its place, and taking it out moves the
        // later ones up by one. Row 1 dropped at gap 3 goes to 2, while at gap 0 it goes to 0.
        m_batch.move(job, *drag->gap > m_batch.rowOf(job) ? *drag->gap - 1 : *drag->gap);
        viewport()->update();
    } else if (takesInput()) {
        QListView::mouseReleaseEvent(event);
    }
}

void JobList::keyPressEvent(QKeyEvent* event)
{
    if (!takesInput())
        return;
    if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace) {
        QListView::keyPressEvent(event);
        return;
    }
    // Each removal selects another job, so a key that is held down would empty the list.
    const JobPtr job = m_batch.selectedJob();
    if (job && !job->IsConverting && !event->isAutoRepeat())
        removeSelectedJobs();
}

void JobList::contextMenuEvent(QContextMenuEvent* event)
{
    if (!takesInput() || !m_batch.selectedJob())
        return;
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction("Remove", this, &JobList::removeSelectedJobs);
    menu->addSeparator();
    menu->addAction("Copy Settings", this, [this] { m_batch.copySettingsFrom(m_batch.selectedJob()); });
    menu->addAction("Paste Settings", this, [this] { m_batch.pasteSettingsOnto(m_batch.selectedJob()); });
    menu->popup(event->globalPos());
}

void JobList::removeSelectedJobs()
{
    // Comes before anything is removed, so that listeners can let go of the jobs. It is emitted
    // even if all selected jobs turn out to be converting and stay.
    emit aboutToRemoveJobs();
    std::vector<JobPtr> jobs = selectedJobs();
    std::erase_if(jobs, [](const JobPtr& job) { return job->IsConverting; });
    if (jobs.empty())
        return;

    // Else the selection would pass from one doomed job to the next, and each would be loaded.
    m_batch.select(nullptr);
    // From the bottom up, no removal shifts the rows of the jobs that are still to go.
    std::ranges::reverse(jobs);
    for (const JobPtr& job : jobs)
        m_batch.remove(job);
    // The last job that remains becomes the selected one; in an empty list this asks for row -1.
    m_batch.select(m_batch.jobAt(m_batch.size() - 1));
}

// The backdrop stands still, so what is on the screen cannot simply be shifted.
void JobList::scrollContentsBy(int, int)
{
    // The rows move under a pointer that may stand still, so the highlight is dropped until the
    // mouse moves again.
    setHover({});
    viewport()->update();
}

// One empty row below the last job has room for the hint, and for a drop.
void JobList::updateGeometries()
{
    // Set before the base class works out the scroll range, so that the extra row can be reached:
    // three jobs give contents four rows high.
    resizeContents(contentsSize().width(), (m_batch.size() + 1) * jobRowHeight);
    QListView::updateGeometries();
}

} // namespace tovicut
