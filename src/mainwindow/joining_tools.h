#pragma once

#include "controls/lazy_window.h"
#include "mainwindow/panel_page.h"
#include "model/batch_object.h"
#include "tools/workspace.h"

#include <QObject>

namespace tovicut {

class JoiningPanel;
class MainWindow;
struct BurnRequest;

/// The toolbar items that make one file from the whole batch, "Merge" and "Make ISO", and the burning of an image.
class JoiningTools : public QObject {
    Q_OBJECT

public:
    JoiningTools(MainWindow& window, const Workspace& workspace);

protected:
    /// Keeps the main window open while a disc is being burnt.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelPage* buildMergePage();
    PanelPage* buildDvdPage();
    PanelPage* pageFor(const QString& title, JoiningPanel* panel);

    [[nodiscard]] bool mayOpenPanel() const;
    void openMergePanel();
    void openDvdPanel();
    void enter(PanelPage* page);

    void offerBurning(const QString& image);
    void burn(const BurnRequest& request);
    [[nodiscard]] bool isBurning() const;

    MainWindow& m_window;
    Workspace m_workspace;
    LazyWindow<PanelPage> m_mergePage;
    LazyWindow<PanelPage> m_dvdPage;
};

} // namespace tovicut
