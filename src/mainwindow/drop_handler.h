#pragma once

#include "model/batch_object.h"
#include "tools/workspace.h"

#include <QObject>
#include <QStringList>

class QDropEvent;

namespace tovicut {

class FFmpegSetup;
class FileIntake;
class MainWindow;

/// Takes what is dropped anywhere on the main window: media, folders, presets, subtitles or an ffmpeg executable.
class DropHandler : public QObject {
    Q_OBJECT

public:
    DropHandler(MainWindow& window, const Workspace& workspace, FileIntake& intake, FFmpegSetup& ffmpegSetup);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] JobPtr jobUnder(const QDropEvent& event) const;
    void take(const QStringList& paths, const JobPtr& jobUnderPointer);
    void AttachDroppedSubtitle(const QString& file, const JobPtr& job);

    MainWindow& m_window;
    Workspace m_workspace;
    FileIntake& m_intake;
    FFmpegSetup& m_ffmpegSetup;
};

} // namespace tovicut
