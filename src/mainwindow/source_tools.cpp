/*
 * Connects a button, a toolbar action and a scheduler signal to the windows that look into a job's
 * source. Preview and trimming each sit in a LazyWindow that is given a function to make them,
 * while the window for subtitles is made anew each time.
 */
#include "mainwindow/source_tools.h"

#include "base/text.h"
#include "engine/scheduler.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_toolbar.h"
#include "mainwindow/main_window.h"
#include "mainwindow/settings_column.h"
#include "tools/extract_subtitles_window.h"

#include <QAbstractButton>
#include <QAction>

namespace tovicut {
namespace {

// Registers the window with the job list before handing it on, and keeps its type so that the
// factories below can return the result directly.
template <typename Window>
Window* holdingJobList(MainWindow& mainWindow, Window* window)
{
    mainWindow.jobList().holdWhileVisible(window);
    return window;
}

} // namespace

SourceTools::SourceTools(MainWindow& window, const Workspace& workspace)
    : m_window(window),
      m_workspace(workspace),
      m_preview([this] { return holdingJobList(m_window, new WindowPreview(m_workspace, &m_window)); }),
      m_trimming([this] {
          return holdingJobList(m_window, new WindowTrimming(m_workspace.batch, m_workspace.preferences, &m_window));
      })
{
    // Needs no check for a job, since the button is enabled only while it may act on one.
    connect(window.settingsColumn().button(JobButton::Preview), &QAbstractButton::clicked, this,
            [this] { m_preview->open(); });
    connect(window.toolbar().action(ToolbarItem::ExtractSubtitles), &QAction::triggered, this,
            &SourceTools::openSubtitleExtraction);
    connect(&workspace.scheduler, &Scheduler::closeSettingsRequested, this, [this] { m_trimming.close(); });
}

void SourceTools::openTrimming(const JobPtr& job)
{
    m_trimming->open(job);
}

void SourceTools::openSubtitleExtraction()
{
    const JobPtr job = m_workspace.batch.selectedJob();
    // Any converting job stops this, not just the selected one, and without a message.
    if (!job || m_workspace.batch.IsAnyBatchItemConverting())
        return;

    if (linesOf(job->SubtitlesStreams).isEmpty())
        m_window.tell({"No subtitles found."});
    else
        (new WindowExtractSubtitles(*job, m_workspace.preferences, &m_window))->open();
}

} // namespace tovicut
