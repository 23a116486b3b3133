#pragma once

#include "engine/ffmpeg_output.h"
#include "engine/step.h"
#include "model/batch_object.h"

namespace tovicut {

/// Turns the progress lines of a run's steps into the progress fields of its job.
class ProgressMeter {
public:
    /// `expectedSeconds` is 0 when the length of the output is not known.
    ProgressMeter(batchObject& job, double expectedSeconds) : m_job(job), m_expectedSeconds(expectedSeconds) {}

    void beginStep(const StepRules& rules);
    void show(const ProgressLine& line);

private:
    void showTime(double seconds);

    batchObject& m_job;
    double m_expectedSeconds;
    StepRules m_rules{};
    double m_secondsOfEarlierSteps = 0;
    double m_secondsOfStep = 0;
};

} // namespace tovicut
