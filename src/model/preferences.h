#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace tovicut {

// The enumerators are in the order of their menus' rows, which is how the preferences file stores them.
enum class NotifyWhen { Finished, FinishedOrCanceled, FinishedCanceledOrFailed };
enum class PreviewPlayer { Standard, Vlc };
enum class AfterFinished { DoNothing, ShowFile, Quit, ShutDown, Sleep };

struct FFmpegEntry {
    QString name;
    QString path;
    bool isDefault = false;

    bool operator==(const FFmpegEntry&) const = default;
};

/// The user's preferences, as on a first start. The application owns one value; everyone else holds a reference to it
/// and reads a field at the moment it matters, so a change acts at once.
struct Preferences {
    // General
    int PrefMaxBatchThreads = 0; ///< The number of jobs that may run at once, less one
    int PrefCoreSelecting = 1;   ///< 0 leaves it to ffmpeg, 1 is all processors, n is n - 1 of them
    NotifyWhen PrefNotifications = NotifyWhen::Finished;
    bool PrefScaleWindow = false;
    bool PrefShowDockIconProgress = true;
    bool PrefSCloseSettingsWindowWhenConverting = true;
    bool PrefStartEncodingAfterAddingFiles = false;
    PreviewPlayer PrefPreviewPlayer = PreviewPlayer::Standard;
    bool PrefYosmiteTopMenu = true;

    // Convert
    QString OutputFolder;
    bool PrefOutputFolderSameAsSource = false;
    bool PrefOverwriteFiles = false;
    bool PrefDeleteTargetFile = true;
    bool PrefDeleteTargetFileafterError = true;
    bool PrefKeepDate = false;
    bool PrefEditCommandLine = false;
    AfterFinished PrefAfterFinished = AfterFinished::DoNothing;
    bool PrefAddToiTunes = false;
    bool PrefPlayNotification = false;

    // ffmpeg
    std::vector<FFmpegEntry> FFmpegVersionList;
    QString SelectedFFmpegBinary; ///< The executable in use; empty when none is known

    bool AutoCheckUpdate = true;

    // Where the windows were last
    QSize mainWindowSize{1200, 640};
    std::optional<QPoint> mainWindowPosition;
    bool mainWindowMaximized = false; ///< The size and place are then those that it returns to
    std::optional<QPoint> settingsWindowPosition;
    std::optional<QPoint> previewWindowPosition;

    bool operator==(const Preferences&) const = default;
};

} // namespace tovicut
