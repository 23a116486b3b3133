#pragma once

#include "model/preferences.h"
#include "preferences/manager_page.h"

namespace tovicut {

/// The known ffmpeg executables. A click on a row makes it the one in use.
class FFmpegManagerPage : public ManagerPage {
    Q_OBJECT

public:
    FFmpegManagerPage(Preferences& preferences, Desktop& desktop);

    void showExecutables();

signals:
    void chosen();

private:
    void choose(QTreeWidgetItem* item);
    void remove(int row) override;

    Preferences& m_preferences;
};

} // namespace tovicut
