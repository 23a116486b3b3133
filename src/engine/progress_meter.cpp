/*
 * Carries the seconds of consecutive Share steps over into one percentage, while any other step
 * starts its count anew.
 */
#include "engine/progress_meter.h"

#include <algorithm>

namespace tovicut {

using Progress = StepRules::Progress;

void ProgressMeter::beginStep(const StepRules& rules)
{
    // m_rules still holds the previous step's rules here, so this must come before they are
    // replaced. With 100 seconds expected, a Share step that reached 40 leaves the next one to go
    // on from 40 percent.
    const bool goesOn = rules.progress == Progress::Share && m_rules.progress == Progress::Share;
    m_secondsOfEarlierSteps = goesOn ? m_secondsOfEarlierSteps + m_secondsOfStep : 0;
    m_secondsOfStep = 0;
    m_rules = rules;
    // A step without progress leaves the last figure standing, yet it ends the sum.
    if (!goesOn && rules.progress != Progress::None)
        m_job.Encoding_Progress = 0;
}

void ProgressMeter::show(const ProgressLine& line)
{
    constexpr qint64 bytesPerKilobyte = 1000;

    switch (m_rules.progress) {
    case Progress::None: break;
    // Here the field holds a count of frames, not a percentage.
    case Progress::Frames: m_job.Encoding_Progress = static_cast<double>(line.frame); break;
    case Progress::Time:
        showTime(line.seconds);
        if (line.seconds > 0)
            m_job.EncodedFileSize = sizeWithEstimate(0, line.seconds, m_expectedSeconds);
        break;
    case Progress::TimeAndSize:
    case Progress::Share:
        showTime(line.seconds);
        if (line.seconds > 0 && line.kilobytes > 0) {
            m_job.EncodedFileSize =
                sizeWithEstimate(line.kilobytes * bytesPerKilobyte, line.seconds, m_expectedSeconds);
        }
        break;
    }
    if (m_rules.showsQuality && line.quality)
        m_job.qValue = *line.quality;
}

void ProgressMeter::showTime(double seconds)
{
    // ffmpeg's time can step back, and a filter can make the output longer than expected.
    m_secondsOfStep = std::max(m_secondsOfStep, seconds);
    if (m_expectedSeconds > 0) {
        const double done = m_secondsOfEarlierSteps + m_secondsOfStep;
        m_job.Encoding_Progress = std::min(100 * done / m_expectedSeconds, 100.0);
    }
}

} // namespace tovicut
