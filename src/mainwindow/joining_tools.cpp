/*
 * Connects the toolbar's Merge and Make ISO items to their panels, and takes a finished disc image
 * on to burning. Opening a panel runs through mayOpenPanel and then enter, which prepares the list
 * and the panel before the main window shows the page. A burn request passes from the panel to the
 * setup dialog and from there to a progress window. As an event filter on the main window, the
 * class also refuses to close it during a burn.
 */
#include "mainwindow/joining_tools.h"

#include "engine/scheduler.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_toolbar.h"
#include "mainwindow/main_window.h"
#include "tools/dvd/burn_progress_window.h"
#include "tools/dvd/burn_setup_dialog.h"
#include "tools/dvd/make_iso_panel.h"
#include "tools/merge/merge_panel.h"

#include <QAction>
#include <QEvent>

#include <algorithm>

namespace tovicut {

JoiningTools::JoiningTools(MainWindow& window, const Workspace& workspace)
    : m_window(window),
      m_workspace(workspace),
      m_mergePage([this] { return buildMergePage(); }),
      m_dvdPage([this] { return buildDvdPage(); })
{
    connect(window.toolbar().action(ToolbarItem::Merge), &QAction::triggered, this, &JoiningTools::openMergePanel);
    connect(window.toolbar().action(ToolbarItem::MakeISO), &QAction::triggered, this, &JoiningTools::openDvdPanel);
    window.installEventFilter(this);
}

// The panels

PanelPage* JoiningTools::buildMergePage()
{
    // The panel has no parent yet; pageFor hands it to the page it is shown on.
    auto* panel = new ContainerControlMerging(m_workspace);
    // The button does what the preset box of the job's row does, which the panel covers.
    connect(panel, &ContainerControlMerging::formatMenuRequested, &m_window.jobList(), &JobList::presetBoxClicked);
    return pageFor("MERGE", panel);
}

PanelPage* JoiningTools::buildDvdPage()
{
    auto* panel = new ContainerControlMakeISO(m_workspace);
    connect(panel, &ContainerControlMakeISO::burnRequested, this, &JoiningTools::offerBurning);
    return pageFor("MAKE ISO", panel);
}

PanelPage* JoiningTools::pageFor(const QString& title, JoiningPanel* panel)
{
    connect(panel, &RunPanel::finished, &m_window, &MainWindow::leavePanel);
    return new PanelPage(title, panel, &m_window);
}

bool JoiningTools::mayOpenPanel() const
{
    // Both panels work on the whole batch, so they stay shut without a word while it is empty or
    // one of its items converts.
    return !m_workspace.batch.isEmpty() && !m_workspace.batch.IsAnyBatchItemConverting();
}

void JoiningTools::openMergePanel()
{
    if (!mayOpenPanel())
        return;
    // An empty batch was turned away above, so one file is the single case left that is too few.
    // The DVD panel has no such limit.
    if (m_workspace.batch.size() == 1)
        m_window.tell({"Merging needs at least 2 batch files.", "Add more files and try again."});
    else
        enter(m_mergePage.get());
}

void JoiningTools::openDvdPanel()
{
    if (mayOpenPanel())
        enter(m_dvdPage.get());
}

void JoiningTools::enter(PanelPage* page)
{
    // The first job is to be the only selected one, or a paste would reach rows that the panel covers.
    m_window.jobList().clearSelection();
    // The page was built around its panel, so the panel is found again among the page's children.
    // It is opened before the window switches to the page.
    page->findChild<JoiningPanel*>()->open();
    m_window.enterPanel(page, BatchItems::Disabled);
}

// Burning

void JoiningTools::offerBurning(const QString& image)
{
    auto* dialog = new BurnSetupDialog(image, &m_window);
    m_workspace.scheduler.holdAfterBatchAction(dialog);
    connect(dialog, &BurnSetupDialog::confirmed, this, &JoiningTools::burn);
    dialog->open();
}

void JoiningTools::burn(const BurnRequest& request)
{
    auto* progress = new BurnProgressWindow(request, &m_window);
    // After a failure the hold lasts as long as the window, so that the program does not quit over the message.
    auto* hold = new QObject(progress);
    // The hold is a child of the progress window and goes with it at the latest. A successful burn
    // deletes it earlier, while the window may still be open.
    m_workspace.scheduler.holdAfterBatchAction(hold);
    connect(progress, &BurnProgressWindow::burnt, hold, &QObject::deleteLater);
    progress->show();
}

bool JoiningTools::isBurning() const
{
    // The progress windows are children of the main window, so no list of them is kept. One that
    // stays open after its burn does not count.
    return std::ranges::any_of(m_window.findChildren<BurnProgressWindow*>(), &BurnProgressWindow::isBurning);
}

bool JoiningTools::eventFilter(QObject*, QEvent* event)
{
    // False lets the window handle the event as usual.
    if (event->type() != QEvent::Close || !isBurning())
        return false;
    // Ignoring the event keeps the window open, and returning true keeps its own close handler
    // from seeing the event and accepting it after all.
    event->ignore();
    m_window.tell({"Burning is in progress.", "You cannot quit Tovicut while a disc is being burnt.\n"
                                              "Please wait until the disc is ready or stop burning first."});
    return true;
}

} // namespace tovicut
