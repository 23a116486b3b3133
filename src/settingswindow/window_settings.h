#pragma once

#include "model/batch.h"
#include "model/preferences.h"
#include "settingswindow/page_list.h"
#include "settingswindow/settings_entry.h"

#include <QWidget>

#include <map>

class QScrollArea;
class QVariantAnimation;

namespace tovicut {

class PopupMenuAdv;

/// Edits one entry of the selected job at a time, and announces every edit to the batch.
///
/// It follows the selection and changes made elsewhere, and hides when the selected job has nothing for its page.
/// Closing only hides it. Its position is kept in the preferences.
class WindowSettings : public QWidget {
    Q_OBJECT

public:
    /// `ffmpeg` tells what the ffmpeg in use can do, each time a page is shown.
    WindowSettings(Batch& batch, Preferences& preferences, std::function<FFmpegCapabilities()> ffmpeg = {},
                   QWidget* parent = nullptr);
    ~WindowSettings() override;

    /// Shows an entry of the selected job. Does nothing when that job lacks the entry or is converting.
    void open(const SettingsEntry& entry);
    /// More is known of what the ffmpeg in use can do, which the page shows.
    void ffmpegLearnt() { followChange(m_batch.selectedJob()); }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    [[nodiscard]] PageId pageOf(const JobSettings& job, const SettingsEntry& entry) const;
    [[nodiscard]] bool fitsOpenPage(const JobPtr& job, const SettingsEntry& entry) const;

    void followSelection(const JobPtr& job);
    void followChange(const JobPtr& job);

    bool turnTo(const SettingsEntry& entry);
    void load();
    void fitTo(const PageForm& form, int leastHeight);
    void keepOnScreen(int height);
    void ResizeWindow(const QSize& size);

    Batch& m_batch;
    Preferences& m_preferences;
    std::function<FFmpegCapabilities()> m_ffmpeg;
    QWidget* m_advancedHeader;
    PopupMenuAdv* m_advancedSelector;
    QScrollArea* m_scroller;
    QVariantAnimation* m_resizing;

    std::map<PageId, PageForm*> m_forms; ///< Each is built when it is first shown
    SettingsEntry m_entry;
    PageId m_page;
    int m_lastAudioStream = 0; ///< Of the selected job; a new video codec resets this one
};

} // namespace tovicut
