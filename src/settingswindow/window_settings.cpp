/*
 * Shows the settings pages of the selected job in one tool window, whose forms are built on demand
 * and then kept. open and the advanced selector go through turnTo, which picks the form, records
 * the entry and page, loads the values and fits the window. Batch signals go through followChange
 * instead, which reloads the open page or hides the window. m_entry and m_page have to describe
 * the form in the scroller, since load relies on both.
 */
#include "settingswindow/window_settings.h"

#include "controls/hud_line.h"
#include "controls/popup_menu_adv.h"
#include "controls/theme.h"
#include "controls/tool_window.h"
#include "settingswindow/page_form.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace tovicut {
namespace {

constexpr int leastWidth = 450;
constexpr int advancedWidthInDigits = 70;
constexpr int titleBarAllowance = 60;
constexpr int resizeMilliseconds = 150;

PopupMenuAdv* makeAdvancedSelector()
{
    auto* selector = new PopupMenuAdv;
    selector->setObjectName("AdvancedPageSelector");
    // pageOf casts the current row's index to AdvancedPage, so the rows must stay in the order of
    // that enum's values.
    selector->setRows({"General Options", "Generic Options", "MPEG Options", "GOP and TS Options",
                       "Motion Estimation Options", "Quantizer Options", "X264 Options Part 1", "X264 Options Part 2",
                       "X265 Options Part 1", "X265 Options Part 2", "WebM Options", "MPEGTS Options",
                       "Prores + DNxHD Options ", "Decoding Options", "Audio Options"});
    return selector;
}

// Bounds the search in followSelection: with three audio streams, one subtitle and no filters it
// gives 3, so indexes 0 to 2 are tried.
int longestRecordList(const JobSettings& job)
{
    return static_cast<int>(std::max(
        {job.EncodeAudioStreamsObjects.size(), job.EncodeSubtitleObjects.size(), job.EncodeFilterObjects.size()}));
}

} // namespace

WindowSettings::WindowSettings(Batch& batch, Preferences& preferences, std::function<FFmpegCapabilities()> ffmpeg,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_batch(batch),
      m_preferences(preferences),
      m_ffmpeg(std::move(ffmpeg)),
      m_advancedHeader(new QWidget),
      m_advancedSelector(makeAdvancedSelector()),
      m_scroller(new QScrollArea),
      m_resizing(new QVariantAnimation(this))
{
    setObjectName("WindowSettings");
    setAttribute(Qt::WA_QuitOnClose, false);
    applyDarkLook(this);

    auto* header = new QVBoxLayout(m_advancedHeader);
    header->setContentsMargins(20, 12, 20, 0);
    header->addWidget(m_advancedSelector);
    header->addWidget(new HUDLine);

    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setWidgetResizable(true);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    // The window's size is set by setFixedSize alone; the layout must not impose a minimum of its
    // own.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_advancedHeader);
    layout->addWidget(m_scroller, 1);

    m_resizing->setDuration(resizeMilliseconds);
    m_resizing->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_resizing, &QVariantAnimation::valueChanged, this, [this](const QVariant& size) {
        // Setting new start and end values can change the animation's value while it is stopped,
        // which must not resize the window.
        if (m_resizing->state() == QAbstractAnimation::Running)
            setFixedSize(size.toSize());
    });

    connect(m_advancedSelector, &QComboBox::currentIndexChanged, this, [this] {
        // The entry stays the same when another advanced page is picked; pageOf reads the
        // selector, so turning to m_entry again is enough. turnTo dereferences the selected job,
        // hence the check.
        if (m_entry.page == SettingsPage::Advanced && m_batch.selectedJob())
            turnTo(m_entry);
    });
    connect(&batch, &Batch::selectionChanged, this, &WindowSettings::followSelection);
    connect(&batch, &Batch::jobSettingsChanged, this, &WindowSettings::followChange);
}

WindowSettings::~WindowSettings()
{
    // A field that still has the focus would otherwise report its leaving to a half-destroyed window.
    if (QWidget* focused = focusWidget())
        focused->blockSignals(true);
}

void WindowSettings::open(const SettingsEntry& entry)
{
    const JobPtr job = m_batch.selectedJob();
    // turnTo comes last, since it needs a job that has the entry, and before the window is
    // presented, so that a hidden window already has its page and size when it appears.
    if (!job || job->IsConverting || !hasEntry(*job, entry) || !turnTo(entry))
        return;

    presentToolWindow(this, m_preferences.settingsWindowPosition);
    // A running animation means that ResizeWindow has already made room for the final height,
    // while height() would be one from midway. A window that was hidden has not been through that
    // step yet.
    if (m_resizing->state() == QAbstractAnimation::Stopped)
        keepOnScreen(height());
}

void WindowSettings::moveEvent(QMoveEvent*)
{
    if (isVisible())
        m_preferences.settingsWindowPosition = pos();
}

// Reads the filter list without a bounds check, so hasEntry must have accepted the entry. Filters
// get a page for each kind and advanced entries one for each selector row; the others use the
// entry's page itself.
PageId WindowSettings::pageOf(const JobSettings& job, const SettingsEntry& entry) const
{
    if (entry.page == SettingsPage::Advanced)
        return static_cast<AdvancedPage>(m_advancedSelector->currentIndex());
    if (entry.page == SettingsPage::Filter) {
        if (const std::optional<FilterKind> kind = kindOf(job.EncodeFilterObjects[entry.index]))
            return *kind;
    }
    return entry.page;
}

bool WindowSettings::fitsOpenPage(const JobPtr& job, const SettingsEntry& entry) const
{
    // The order matters: a null job or a lacking record ends the test before pageOf indexes the
    // list.
    return job && hasEntry(*job, entry) && pageOf(*job, entry) == m_page;
}

// Keeps the same page open across jobs where it can. The present index is tried first, then 0, 1
// and so on: a crop page open at index 2 moves to index 0 if the new job has its crop filter
// there. If none fits, followChange hides the window.
void WindowSettings::followSelection(const JobPtr& job)
{
    m_lastAudioStream = 0;
    if (!isVisible())
        return;

    // The other job may have this kind of record in another place.
    for (int index = 0; job && index < longestRecordList(*job) && !fitsOpenPage(job, m_entry); ++index)
        m_entry.index = index;
    followChange(job);
}

void WindowSettings::followChange(const JobPtr& job)
{
    if (!isVisible() || job != m_batch.selectedJob())
        return;

    if (fitsOpenPage(job, m_entry))
        load();
    else
        hide();
}

bool WindowSettings::turnTo(const SettingsEntry& entry)
{
    const std::vector<PageDefinition> pages = allPages();
    const auto page = std::ranges::find(pages, pageOf(*m_batch.selectedJob(), entry), &PageDefinition::id);
    if (page == pages.end())
        return false;

    // A reference to the map's own slot, which starts as null, so a form built here is found again
    // next time.
    PageForm*& form = m_forms[page->id];
    if (!form)
        form = new PageForm(page->rows(), this);
    if (m_scroller->widget() != form) {
        // QScrollArea deletes its old widget when it is given a new one. Taking the form out and
        // making it a child of the window keeps the pointer in m_forms valid.
        if (QWidget* earlier = m_scroller->takeWidget()) {
            earlier->setParent(this);
            earlier->hide();
        }
        m_scroller->setWidget(form);
    }

    // load reads m_entry and m_page, so both are set first. Fitting follows loading, so that the
    // form is measured with its values in place.
    m_entry = entry;
    m_page = page->id;
    m_advancedHeader->setVisible(entry.page == SettingsPage::Advanced);
    load();
    fitTo(*form, page->height);
    return true;
}

void WindowSettings::load()
{
    const JobPtr job = m_batch.selectedJob();
    PageForm& form = *m_forms.at(m_page);
    setWindowTitle(titleOf(*job, m_entry));

    // A copy, so that the video page can pass on the audio stream shown last without changing
    // m_entry. After audio stream 1 was shown, the video page's Editor gets index 1.
    SettingsEntry entry = m_entry;
    if (entry.page == SettingsPage::Audio)
        m_lastAudioStream = entry.index;
    else if (entry.page == SettingsPage::Video)
        entry.index = m_lastAudioStream;
    form.load(Editor(m_batch, m_preferences, job, entry, form, m_ffmpeg ? m_ffmpeg() : FFmpegCapabilities()));
}

void WindowSettings::fitTo(const PageForm& form, int leastHeight)
{
    // Size hints depend on the style and font, which polishing applies.
    form.ensurePolished();
    QSize needed(form.minimumSizeHint().width(), form.sizeHint().height());
    if (m_entry.page == SettingsPage::Advanced) {
        // These pages share one width, which has room for their long menu rows and keeps the selector still.
        needed.setWidth(std::max(needed.width(), fontMetrics().horizontalAdvance('0') * advancedWidthInDigits));
        needed.rheight() += m_advancedHeader->sizeHint().height();
    }
    const int room = screen()->availableGeometry().height() - titleBarAllowance;

    // With 800 pixels available, room is 740. A form that needs 900 gets a height of 740, a scroll
    // bar and that bar's width on top; one that needs 300 with a leastHeight of 400 gets 400.
    const bool scrolls = needed.height() > room;
    m_scroller->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int scrollBarWidth = scrolls ? m_scroller->verticalScrollBar()->sizeHint().width() : 0;
    ResizeWindow({std::max(needed.width(), leastWidth) + scrollBarWidth,
                  std::min(std::max(needed.height(), leastHeight), room)});
}

// A taller page than the last must not push its last rows off the screen. Until the window manager has framed the
// window, room is kept for a title bar.
void WindowSettings::keepOnScreen(int height)
{
    const int frame = frameGeometry().height() - geometry().height();
    // QRect's bottom is the last row inside, hence the 1. Top 500, height 400 and frame 30 give
    // 929; if the screen ends at 899, the window moves up by 30.
    const int bottom = frameGeometry().top() + height + (frame > 0 ? frame : titleBarAllowance) - 1;
    if (const int overhang = bottom - screen()->availableGeometry().bottom(); overhang > 0)
        move(x(), y() - overhang);
}

void WindowSettings::ResizeWindow(const QSize& size)
{
    // A resize under way is dropped, and the next one starts from the size reached so far. A
    // hidden window takes its size at once. A visible one is moved for its final height before it
    // grows.
    m_resizing->stop();
    if (!isVisible()) {
        setFixedSize(size);
        return;
    }

    keepOnScreen(size.height());
    m_resizing->setStartValue(this->size());
    m_resizing->setEndValue(size);
    m_resizing->start();
}

} // namespace tovicut
