#pragma once

#include "model/preferences.h"
#include "preferences/manager_page.h"

#include <QHash>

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
    /// Asks each executable once for its version, which tells apart those of one name.
    void showVersionOf(const QString& path);
    /// Widens the column of names to the longest.
    void fitNames();

    Preferences& m_preferences;
    QHash<QString, QString> m_versions; ///< By path; empty while it is asked, or for one that did not say
};

} // namespace tovicut
