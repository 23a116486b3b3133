#include "mainwindow/job_refusals.h"

#include "commandline/command_line_builder.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "presets/untaken_values.h"

namespace tovicut {

JobRefusals::JobRefusals(const Workspace& workspace, QObject* parent) : QObject(parent), m_workspace(workspace)
{
    connect(&workspace.batch, &Batch::jobSettingsChanged, this, &JobRefusals::follow);
    // A new job has the preset of the defaults, which may hold texts that it does not take.
    connect(&workspace.batch, &Batch::jobAdded, this, &JobRefusals::follow);
}

void JobRefusals::follow(const JobPtr& job)
{
    if (!job || job->IsConverting)
        return;
    // Until the executable has been tested every encoder would seem to be missing, and only the texts that the job
    // holds in place of its numbers are known to be refused.
    const FFmpegCapabilities capabilities = m_workspace.ffmpeg.capabilities();
    if (capabilities.majorVersion == 0) {
        job->StatusRefusal = untakenRefusalOf(*job);
        return;
    }
    job->StatusRefusal = BuildCommandLine(*job, {.preferences = m_workspace.preferences,
                                                 .capabilities = capabilities,
                                                 .BatchList = m_workspace.batch.BatchList(),
                                                 .question = true})
                             .refusal;
}

} // namespace tovicut
