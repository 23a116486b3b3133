#pragma once

#include "model/batch_object.h"

#include <QWidget>

namespace tovicut {

class Batch;
class RangeFrames;
class TimeSlide;
struct Preferences;

/// Sets the part of a job that is converted. Every change is in the job at once.
class WindowTrimming : public QWidget {
    Q_OBJECT

public:
    WindowTrimming(Batch& batch, const Preferences& preferences, QWidget* parent = nullptr);

    /// Shows a trimmed job's range and leaves it as it is. The window closes when the job loses its trimming or is no
    /// longer the selected one.
    void open(const JobPtr& job);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void arrange();
    void followJob(const JobPtr& job);
    void load(const batchObject& job);
    void storeRange();
    void previewTrim();

    Batch& m_batch;
    const Preferences& m_preferences;
    RangeFrames* m_frames;
    TimeSlide* m_slide;
    WeakJobPtr m_job;
    bool m_isStoring = false;
};

} // namespace tovicut
