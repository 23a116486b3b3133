#pragma once

#include "model/batch_object.h"
#include "tools/workspace.h"

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace tovicut {

class RangeFrames;
class TimeSlide;

/// Chooses a few seconds of the selected job, and has them converted and played.
class WindowPreview : public QWidget {
    Q_OBJECT

public:
    explicit WindowPreview(const Workspace& workspace, QWidget* parent = nullptr);

    /// Shows the window at the start of the selected job, unless that is converting.
    void open();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void arrange();
    void loadSelectedJob();
    void PreviewUpdate();
    void startPreview();
    void stopPreview();
    void setPreviewedJob(const JobPtr& job);

    Workspace m_workspace;
    RangeFrames* m_frames;
    TimeSlide* m_slide;
    QCheckBox* m_muteAudio;
    QCheckBox* m_realTime;
    QPushButton* m_preview;
    QPushButton* m_stop;
    WeakJobPtr m_previewedJob; ///< From the start of a preview run to its end
};

} // namespace tovicut
