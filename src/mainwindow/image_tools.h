/*
 * Ties the toolbar's image items to a lazily built window and to a panel that is created when
 * first needed.
 */
#pragma once

#include "controls/lazy_window.h"
#include "tools/workspace.h"

#include <QObject>

namespace tovicut {

class ContainerControlIMT;
class MainWindow;
class PanelPage;
class WindowMTI;

/// Answers the two toolbar items for image sequences.
class ImageTools : public QObject {
public:
    ImageTools(MainWindow& window, const Workspace& workspace);

private:
    void openMovieToImages();
    void openImagesToMovie();

    MainWindow& m_window;
    Workspace m_workspace;
    LazyWindow<WindowMTI> m_sheet;
    // This and the page stay null until the panel is first opened, and are then set together.
    ContainerControlIMT* m_panel = nullptr;
    PanelPage* m_page = nullptr;
};

} // namespace tovicut
