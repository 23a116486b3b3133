/*
 * Assembles the preferences window from a toolbar of checkable items, a stack of pages below it
 * and an animation that fits the window to the page shown. addPage ties an item to its page and
 * height, and triggering the item runs turnTo, which swaps the page and sets or animates the
 * window's size. The constructor triggers the first item itself at the end, once the pages are in
 * place. A chosen executable and a request to check for updates are passed on as signals of the
 * window.
 */
#include "preferences/window_preferences.h"

#include "controls/fade_transition.h"
#include "preferences/ffmpeg_manager_page.h"
#include "preferences/option_pages.h"
#include "preferences/preset_manager_page.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QVariantAnimation>

#include <algorithm>

namespace tovicut {
namespace {

constexpr int pageWidth = 468;
constexpr int resizeMilliseconds = 150;

} // namespace

WindowPreferences::WindowPreferences(Preferences& preferences, Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_toolbar(new QToolBar),
      m_items(new QActionGroup(this)),
      m_pages(new QStackedWidget),
      m_ffmpegPage(new FFmpegManagerPage(preferences, desktop)),
      m_resizing(new QVariantAnimation(this))
{
    setWindowTitle("Preferences");
    m_toolbar->setIconSize({32, 32});
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Together with the missing size constraint of the layout below, this leaves the window's size
    // to turnTo and not to the largest page in the stack.
    m_pages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_pages, 1);

    m_resizing->setDuration(resizeMilliseconds);
    m_resizing->setEasingCurve(QEasingCurve::OutCubic);
    // New start and end values can change the current value of a stopped animation too, and that
    // must not resize the window.
    connect(m_resizing, &QVariantAnimation::valueChanged, this, [this](const QVariant& size) {
        if (m_resizing->state() == QAbstractAnimation::Running)
            setFixedSize(size.toSize());
    });

    auto* presetPage = new PresetManagerPage(desktop);
    QAction* general =
        addPage("ToolItemGeneral", "General", Picture::GeneralPreferences, 370, makeGeneralPage(preferences));
    addPage("ToolItemConvert", "Convert", Picture::Categoriespreferencesothericon, 385, makeConvertPage(preferences));
    addPage("ToolItemFFmpegManager", "FFmpeg Manager", Picture::Managericon, 380, m_ffmpegPage);
    QAction* presets = addPage("ToolItemPresetManager", "Preset Manager", Picture::Actionsimusericon, 380, presetPage);
    m_updatePage = addPage("ToolItemCheckUpdate", "Check Update", Picture::updateicon1, 105,
                           makeUpdatePage(preferences, [this] { emit updateCheckRequested(); }));
    // Clicking the item of the page already shown brings no show event, but it still loads the
    // list again through this.
    connect(presets, &QAction::triggered, presetPage, &PresetManagerPage::LoadUserPresetsintoList);
    connect(m_ffmpegPage, &FFmpegManagerPage::chosen, this, &WindowPreferences::ffmpegChosen);

    // The window is not visible yet, so turnTo sets its size at once, and the centring below can
    // count on it.
    general->trigger();
    move(screen()->availableGeometry().center() - rect().center());
}

void WindowPreferences::showExecutables()
{
    m_ffmpegPage->showExecutables();
}

void WindowPreferences::hideUpdatePage()
{
    m_updatePage->setVisible(false);
}

QAction* WindowPreferences::addPage(const char* name, const QString& caption, Picture picture, int height,
                                    QWidget* page)
{
    m_pages->addWidget(page);
    QAction* item = m_toolbar->addAction(iconOf(picture), caption, this, [=, this] { turnTo(page, height); });
    item->setObjectName(name);
    item->setCheckable(true);
    // The group is exclusive, so checking one item unchecks the one before.
    m_items->addAction(item);
    return item;
}

void WindowPreferences::turnTo(QWidget* page, int height)
{
    FadeTransition::Perform(m_pages);
    m_pages->setCurrentWidget(page);

    // A wide font must not cut a row short or push an item out of the toolbar.
    const QSize bar = m_toolbar->sizeHint();
    // A toolbar 520 wide and 60 high with a page height of 370 gives a page of 520 by 370 and a
    // window of 520 by 430, unless the page itself needs more.
    const QSize pageSize = QSize(std::max(pageWidth, bar.width()), height).expandedTo(page->minimumSizeHint());
    const QSize target = pageSize + QSize(0, bar.height());
    // Stopped before size() is read, so a change of page in the middle of a resize goes on from
    // the size reached so far.
    m_resizing->stop();
    if (!isVisible()) {
        setFixedSize(target);
        return;
    }
    m_resizing->setStartValue(size());
    m_resizing->setEndValue(target);
    m_resizing->start();
}

} // namespace tovicut
