#pragma once

#include "update/update_feed.h"
#include "update/update_setup.h"
#include "update/update_window.h"

namespace tovicut {

class Desktop;

enum class UpdateChoice { InstallUpdate, MoreInformation, RemindMeLater, Quit, SkipVersion };

/// Offers a new version, with its release notes.
class SparkPlugDialog : public UpdateWindow {
    Q_OBJECT

public:
    SparkPlugDialog(const ApplicationInfo& info, const UpdateSetup& setup, Desktop& desktop);

signals:
    /// The dialog has closed by then. Closing it in another way chooses nothing.
    void chosen(tovicut::UpdateChoice choice);

private:
    QLayout* buttonRow(const UpdateSetup& setup);
    QPushButton* button(const QString& caption, UpdateChoice choice);
};

} // namespace tovicut
