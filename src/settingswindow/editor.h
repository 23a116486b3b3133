#pragma once

#include "model/batch.h"
#include "model/preferences.h"
#include "settingswindow/settings_entry.h"
#include "settingswindow/subject.h"

#include <QWidget>

namespace tovicut {

/// The way to one entry of one job. A dialog or a probe keeps a copy, so that its answer reaches the record for which
/// it was asked, whatever is selected by then.
class Editor {
public:
    Editor(Batch& batch, const Preferences& preferences, const JobPtr& job, const SettingsEntry& entry, QWidget& page,
           FFmpegCapabilities ffmpeg = {});

    /// Nothing once the job or its record has gone.
    [[nodiscard]] std::optional<Subject> subject() const;

    /// Changes the job and announces it. Does nothing without a subject.
    void edit(const Change& change) const;

    [[nodiscard]] const Preferences& preferences() const { return *m_preferences; }

    /// The parent for dialogs and probes.
    [[nodiscard]] QWidget* page() const { return m_page; }

    template <typename Widget>
    [[nodiscard]] Widget& control(const QString& name) const
    {
        return *m_page->findChild<Widget*>(name);
    }

private:
    Batch* m_batch;
    const Preferences* m_preferences;
    WeakJobPtr m_job;
    SettingsEntry m_entry;
    QWidget* m_page;
    FFmpegCapabilities m_ffmpeg;
};

} // namespace tovicut
