#pragma once

#include "controls/pictures.h"
#include "model/preferences.h"

#include <QWidget>

class QActionGroup;
class QStackedWidget;
class QToolBar;
class QVariantAnimation;

namespace tovicut {

class Desktop;
class FFmpegManagerPage;

/// Edits the preferences in place, so a change acts at once. Closing only hides it.
class WindowPreferences : public QWidget {
    Q_OBJECT

public:
    WindowPreferences(Preferences& preferences, Desktop& desktop, QWidget* parent = nullptr);

    /// To be called when the list of executables has been changed elsewhere.
    void showExecutables();

    /// For a build that has nowhere to look for updates.
    void hideUpdatePage();

signals:
    void ffmpegChosen();
    void updateCheckRequested();

private:
    QAction* addPage(const char* name, const QString& caption, Picture picture, int height, QWidget* page);
    void turnTo(QWidget* page, int height);

    QToolBar* m_toolbar;
    QActionGroup* m_items;
    QStackedWidget* m_pages;
    FFmpegManagerPage* m_ffmpegPage;
    QAction* m_updatePage = nullptr;
    QVariantAnimation* m_resizing;
};

} // namespace tovicut
