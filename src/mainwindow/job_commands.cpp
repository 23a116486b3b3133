/*
 * Carries out commands on the selected jobs or on the whole batch, as free functions that keep no
 * state of their own. The batch does the work, and the window supplies the selection and shows the
 * message when a command cannot be carried out. Choosing an output file runs in stages: a name is
 * proposed, perhaps shown in a message, and then offered in a save dialog whose answer is stored
 * in the job.
 */
#include "mainwindow/job_commands.h"

#include "commandline/state/output_names.h"
#include "controls/messages.h"
#include "controls/save_dialog.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_window.h"
#include "media/input_file_types.h"
#include "platform/files.h"
#include "platform/name_bytes.h"
#include "platform/special_folders.h"

#include <QDir>

namespace tovicut {
namespace {

void askForOutputFile(QWidget* window, const JobPtr& job, const QString& proposal)
{
    // An output never replaces a file: it takes the next free name.
    const QString folder = QFileInfo(moviesFolder()).isDir() ? moviesFolder() : QDir::homePath();
    // Only the file name of the proposal is used; its folder gives way to the one chosen above.
    // The callback holds the job itself, so the answer reaches that job even if another is
    // selected by then.
    askWhereToSave(window,
                   {.title = "Save As",
                    .folder = folder,
                    .proposal = QFileInfo(proposal).fileName(),
                    .extension = outputExtensionOf(*job),
                    .typedExtensions = knownFileExtensions()},
                   [job](const QString& path) { job->outputFile = path; });
}

} // namespace

void copySettings(MainWindow& window, Batch& batch)
{
    // An empty selection is passed over in silence; only more than one job brings up the message.
    const std::vector<JobPtr> jobs = window.jobList().selectedJobs();
    if (jobs.size() == 1)
        batch.copySettingsFrom(jobs.front());
    else if (jobs.size() > 1)
        window.tell({"You cannot copy settings from multiple files", "Please only select one file to copy from."});
}

void pasteSettings(const MainWindow& window, Batch& batch)
{
    for (const JobPtr& job : window.jobList().selectedJobs())
        batch.pasteSettingsOnto(job);
}

void pasteSettingsOntoAll(Batch& batch)
{
    // Nothing is pasted unless a job is selected, although the loop then covers every job in the
    // batch.
    if (!batch.selectedJob())
        return;
    for (const JobPtr& job : batch.BatchList())
        batch.pasteSettingsOnto(job);
}

void removeAllJobs(MainWindow& window, Batch& batch)
{
    if (!batch.removeAll())
        window.tell({"Encoding is in progress.", "You cannot remove batchfiles when encoding is in progress.\n"
                                                 "Please wait until encoding is finished or cancel converting first."});
}

void chooseOutputFile(MainWindow& window, const Workspace& workspace)
{
    // Needs a selected job, which is dereferenced at once.
    const JobPtr job = workspace.batch.selectedJob();
    // The name that a conversion would write now, so that the dialog proposes what the job is to become.
    OutputNames names(*job, workspace.batch.BatchList());
    const QString proposal = MakeOutputFile(*job, workspace.preferences, names);
    // Job and proposal are captured by value, so the question can still be asked after this
    // function has returned.
    const auto askUser = [&window, job, proposal] { askForOutputFile(&window, job, proposal); };
    // Where outputs go beside their sources, the user first sees the proposed path, and the dialog
    // follows from the message.
    if (workspace.preferences.PrefOutputFolderSameAsSource)
        showMessage(&window, {proposal}, askUser);
    else
        askUser();
}

} // namespace tovicut
