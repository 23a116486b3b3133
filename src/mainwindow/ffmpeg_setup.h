#pragma once

#include "controls/lazy_window.h"
#include "tools/no_ffmpeg_window.h"
#include "tools/workspace.h"

#include <QObject>

namespace tovicut {

class MainWindow;

/// The dialogs about the ffmpeg executable: that it is missing, what it says of itself, and taking on another.
class FFmpegSetup : public QObject {
    Q_OBJECT

public:
    FFmpegSetup(MainWindow& window, const Workspace& workspace);

    void showMissing() { m_missing.present(); }
    void showInformation();
    void InstallDroppedFFmpeg(const QString& executable);

signals:
    /// The preferences list one more executable, and it is the one in use.
    void installed();

private:
    void askHowToInstall(const QString& executable);
    void copyUnlessKept(const QString& executable);
    void copy(const QString& executable);
    void use(const QString& executable);

    MainWindow& m_window;
    Workspace m_workspace;
    LazyWindow<NoFFmpegWindow> m_missing;
    QPointer<QWidget> m_sheet;
};

} // namespace tovicut
