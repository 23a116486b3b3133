/*
 * Opens the two image tools from their toolbar items, provided that no job is converting. One is a
 * window of its own over the main window, the other a panel that the main window enters and leaves
 * again when the panel reports that it has finished.
 */
#include "mainwindow/image_tools.h"

#include "mainwindow/main_toolbar.h"
#include "mainwindow/main_window.h"
#include "mainwindow/panel_page.h"
#include "tools/images_to_movie_panel.h"
#include "tools/movie_to_images_window.h"

#include <QAction>

namespace tovicut {

ImageTools::ImageTools(MainWindow& window, const Workspace& workspace)
    : m_window(window), m_workspace(workspace), m_sheet([this] { return new WindowMTI(m_workspace, &m_window); })
{
    const MainToolbar& toolbar = window.toolbar();
    connect(toolbar.action(ToolbarItem::MovieToImages), &QAction::triggered, this, &ImageTools::openMovieToImages);
    connect(toolbar.action(ToolbarItem::ImagesToMovie), &QAction::triggered, this, &ImageTools::openImagesToMovie);
}

void ImageTools::openMovieToImages()
{
    // Without a selected job, or while one converts, the click does nothing and no message
    // appears.
    if (m_workspace.batch.selectedJob() && !m_workspace.batch.IsAnyBatchItemConverting())
        m_sheet.present();
}

void ImageTools::openImagesToMovie()
{
    if (m_workspace.batch.IsAnyBatchItemConverting())
        return;
    if (m_workspace.batch.size() != 2) {
        m_window.tell({"Initialising error.", "Please add the first and last image file."});
        return;
    }

    // Panel and page are built at the first opening and kept, so the connection is made once. What
    // depends on the current batch belongs in initialise, which runs at each opening.
    if (!m_page) {
        m_panel = new ContainerControlIMT(m_workspace);
        m_page = new PanelPage("Images to Movie", m_panel, &m_window);
        connect(m_panel, &ContainerControlIMT::finished, &m_window, &MainWindow::leavePanel);
    }
    m_panel->initialise();
    m_window.enterPanel(m_page, BatchItems::Enabled);
    m_panel->setFocus();
}

} // namespace tovicut
