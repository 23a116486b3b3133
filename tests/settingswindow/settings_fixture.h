#pragma once

#include "settingswindow/window_settings.h"
#include "support/conversion.h"
#include "support/testing.h"

namespace tovicut {

/// A settings window over two equal jobs, of which `job` is selected, and the user's hands on it.
class SettingsFixture : public testing::Test {
protected:
    /// An H264 job in an MP4 with two audio streams, both kinds of subtitle, metadata and one filter of every kind.
    JobPtr addJob();

    /// Opens the page for the selected job's last record that fits it.
    void openPage(const PageId& page);
    /// What that page edits.
    static Subject subjectOf(batchObject& job, const PageId& page);

    /// The control of this name on the open page.
    template <typename Widget = QWidget>
    Widget& control(const QString& name)
    {
        for (Widget* found : window.findChildren<Widget*>(name)) {
            if (found->isVisible())
                return *found;
        }
        throw std::runtime_error("The open page has no such control: " + name.toStdString());
    }

    /// The text of a menu, a field or a HUD slider, the position of a plain slider, or "on" or "off".
    QString shown(const QString& name);

    void click(const QString& name);
    void pick(const QString& name, const QString& row);
    /// Replaces the text key by key.
    void type(const QString& name, const QString& text);
    void leave(const QString& name);
    void drag(const QString& name, int position);
    /// Presses the button and answers its dialog.
    void chooseFile(const QString& button, const QString& path);

    Batch batch;
    Preferences preferences;
    WindowSettings window{batch, preferences, testCapabilities};
    const JobPtr other = addJob();
    const JobPtr job = addJob();
};

} // namespace tovicut
