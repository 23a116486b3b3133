/*
 * Keeps a slide position for the jobs whose progress box is out or moving, and advances them all
 * with one timer. The direction is not stored: step reads IsConverting at each tick. The timer is
 * started by slideIn or by a job that stops converting, and it stops after a tick in which nothing
 * moved.
 */
#include "mainwindow/joblist/progress_slides.h"

#include "mainwindow/joblist/job_row_geometry.h"

#include <algorithm>

namespace tovicut {
namespace {

constexpr std::chrono::milliseconds stepTime{10};
constexpr int stepLength = 8;

} // namespace

ProgressSlides::ProgressSlides(const Batch& batch, QObject* parent) : QObject(parent)
{
    m_timer.setInterval(stepTime);
    connect(&m_timer, &QTimer::timeout, this, &ProgressSlides::step);
    connect(&batch, &Batch::jobRemoved, this, [this](const JobPtr& job) { m_positions.erase(job); });
    connect(&batch, &Batch::jobStateChanged, this, [this](const JobPtr& job) {
        if (!job->IsConverting && m_positions.contains(job))
            m_timer.start();
    });
}

void ProgressSlides::slideIn(const JobPtr& job)
{
    // A box that is already out, or on its way back, goes on from where it is instead of jumping
    // to 0.
    m_positions.try_emplace(job, 0);
    m_timer.start();
}

int ProgressSlides::AnimationProgressPos(const JobPtr& job) const
{
    const auto found = m_positions.find(job);
    return found == m_positions.end() ? 0 : found->second;
}

void ProgressSlides::step()
{
    bool anyMoved = false;
    for (auto& [job, position] : m_positions) {
        // Steps of 8 end exactly at the limits thanks to the clamp: 0, 8, and so on to 56, then
        // 60, which is eight ticks.
        const int next = std::clamp(position + (job->IsConverting ? stepLength : -stepLength), 0, progressBoxShown);
        if (next != position) {
            position = next;
            anyMoved = true;
            emit moved(job);
        }
    }
    // Erased after the loop, which would otherwise lose its place in the map. A missing entry
    // reads as 0, so the row looks the same.
    std::erase_if(m_positions, [](const auto& slide) { return slide.second == 0; });
    if (!anyMoved)
        m_timer.stop();
}

} // namespace tovicut
