/*
 * Builds the main window from two nested page stacks and moves between their pages as the batch
 * fills and empties. The outer stack holds the job area, the front screen and the first steps.
 * Inside the job area, the inner stack shows the job list or a tool's page beside the settings
 * column. A job added or removed leads to ChangeMainPanel, which picks the outer page and, for an
 * empty batch, also resets the inner one. Messages wait in a queue and show one at a time.
 */
#include "mainwindow/main_window.h"

#include "controls/fade_transition.h"
#include "controls/messages.h"
#include "mainwindow/front_screen.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_toolbar.h"
#include "mainwindow/panel_page.h"
#include "mainwindow/settings_column.h"
#include "mainwindow/status_line.h"
#include "preferences/preferences_file.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>

#include <algorithm>

namespace tovicut {
namespace {

void fadeTo(QStackedWidget* pages, QWidget* page)
{
    // A page that already shows gets no new fade, as when a second job joins the batch.
    if (pages->currentWidget() == page)
        return;
    FadeTransition::Perform(pages->parentWidget());
    pages->setCurrentWidget(page);
}

QBoxLayout* tightLayout(QBoxLayout::Direction direction, QWidget* owner)
{
    auto* layout = new QBoxLayout(direction, owner);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    return layout;
}

} // namespace

MainWindow::MainWindow(Batch& batch, Preferences& preferences)
    : m_batch(batch),
      m_preferences(preferences),
      m_toolbar(new MainToolbar),
      m_statusLine(new StatusLine(batch)),
      m_frontScreen(new FrontScreen),
      m_gettingStarted(new GettingStartedScreen),
      m_jobList(new JobList(batch)),
      m_settingsColumn(new SettingsColumn(batch)),
      m_jobArea(new QWidget),
      m_pages(new QStackedWidget),
      m_listSide(new QStackedWidget)
{
    setWindowTitle("Tovicut");
    setMinimumSize(950, 500);
    // Qt's own menu could hide the toolbar, with no way to get it back.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Read once, as the preference says: a change takes effect at the next start.
    m_toolbar->showTitles(!preferences.PrefYosmiteTopMenu);
    // The pieces were made without a parent. The layouts and stacks take them as children here, so
    // the window deletes them.
    arrange();
    restorePlace();

    connect(&batch, &Batch::jobAdded, this, &MainWindow::ChangeMainPanel);
    connect(&batch, &Batch::jobRemoved, this, &MainWindow::ChangeMainPanel);
    // The signals report later changes only, so the first page is chosen here.
    ChangeMainPanel();
}

void MainWindow::arrange()
{
    m_listSide->addWidget(m_jobList);
    QBoxLayout* sides = tightLayout(QBoxLayout::LeftToRight, m_jobArea);
    sides->addWidget(m_listSide, 1);
    sides->addWidget(m_settingsColumn);

    m_pages->addWidget(m_jobArea);
    m_pages->addWidget(m_frontScreen);
    m_pages->addWidget(m_gettingStarted);

    addToolBar(m_toolbar);
    setCentralWidget(new QWidget);
    QBoxLayout* column = tightLayout(QBoxLayout::TopToBottom, centralWidget());
    column->addWidget(m_statusLine);
    column->addWidget(m_pages, 1);
}

void MainWindow::restorePlace()
{
    // The size comes first, because the check below uses the restored width.
    resize(mainWindowSizeOnScreen(m_preferences.mainWindowSize, screen()->size()));
    // The screen that it was last on may be gone.
    const std::optional<QPoint> position = m_preferences.mainWindowPosition;
    // Tests a point 10 below the top edge and half the width across: a window 950 wide at (100,
    // 50) is tested at (575, 60).
    if (position && QGuiApplication::screenAt(*position + QPoint(width() / 2, 10)))
        move(*position);
    if (m_preferences.mainWindowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::storeGeometry()
{
    // A maximized window keeps the size and place to which it returns.
    m_preferences.mainWindowMaximized = isMaximized();
    if (isMaximized() || isFullScreen())
        return;
    m_preferences.mainWindowSize = size();
    m_preferences.mainWindowPosition = pos();
}

void MainWindow::ChangeMainPanel()
{
    // With jobs left, the inner stack stays as it is, so an open tool's page survives a change in
    // the batch.
    if (!m_batch.isEmpty()) {
        fadeTo(m_pages, m_jobArea);
        return;
    }
    fadeTo(m_pages, m_preferences.SelectedFFmpegBinary.isEmpty() ? m_gettingStarted : m_frontScreen);
    leavePanel();
}

void MainWindow::enterPanel(PanelPage* page, BatchItems items)
{
    // A page joins the stack on its first visit. leavePanel only switches away from it, so a later
    // visit finds it there.
    if (m_listSide->indexOf(page) < 0)
        m_listSide->addWidget(page);
    fadeTo(m_listSide, page);
    m_toolbar->setBatchItemsEnabled(items == BatchItems::Enabled);
}

void MainWindow::leavePanel()
{
    fadeTo(m_listSide, m_jobList);
    m_toolbar->setBatchItemsEnabled(true);
}

void MainWindow::tell(const UserMessage& message)
{
    // A message stays at the front while it shows, so a size of 1 after the push means that none
    // was showing.
    m_messages.push_back(message);
    if (m_messages.size() == 1)
        showFirstMessage();
}

void MainWindow::showFirstMessage()
{
    showMessage(this, m_messages.front(), [this] {
        m_messages.pop_front();
        if (!m_messages.empty())
            showFirstMessage();
    });
}

void MainWindow::growToShowJobs()
{
    // Counts one row more than there are jobs: five jobs ask for six rows. The result is negative
    // when the rows fit with room to spare.
    const int missing = (m_batch.size() + 1) * jobRowHeight - m_pages->height();
    const int roomBelow = screen()->availableGeometry().bottom() - frameGeometry().bottom();
    const int growth = std::min(missing, roomBelow);
    // Ends here if the rows fit, if no room is left below, or if the window is tall already: on a
    // screen 1080 high, from 730 on.
    if (growth <= 0 || height() >= screen()->size().height() - 350)
        return;

    // With no start value set, the animation begins at the current size.
    auto* animation = new QPropertyAnimation(this, "size", this);
    animation->setEndValue(size() + QSize(0, growth));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool MainWindow::mayQuit()
{
    if (!m_batch.IsAnyBatchItemConverting())
        return true;
    tell({"Encoding is in progress.", "You cannot quit Tovicut when encoding is in progress.\n"
                                      "Please wait until encoding is finished or cancel converting first."});
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close event arrives accepted, so only a refusal has to change it.
    if (mayQuit())
        emit closed();
    else
        event->ignore();
}

} // namespace tovicut
