#include "mainwindow/file_intake.h"

#include "commandline/command_line_builder.h"
#include "controls/messages.h"
#include "engine/scheduler.h"
#include "mainwindow/ffmpeg_setup.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_window.h"
#include "mainwindow/status_line.h"
#include "media/dropped_items.h"
#include "media/ffmpeg_in_use.h"
#include "media/input_file_types.h"
#include "platform/name_bytes.h"

#include <QFileDialog>

#include <algorithm>
#include <iterator>

namespace tovicut {

FileIntake::FileIntake(MainWindow& window, const Workspace& workspace, FFmpegSetup& ffmpegSetup)
    : m_window(window),
      m_workspace(workspace),
      m_ffmpegSetup(ffmpegSetup),
      m_importer(workspace.batch, workspace.preferences)
{
    connect(&m_importer, &Importer::progressed, &window.statusLine(), &StatusLine::showActivity);
    connect(&m_importer, &Importer::message, &window, &MainWindow::tell);
    connect(&m_importer, &Importer::ffmpegMissing, &ffmpegSetup, &FFmpegSetup::showMissing);
    connect(&m_importer, &Importer::jobAdded, this, &FileIntake::queueIdleJobs);
    connect(&m_importer, &Importer::finished, this, &FileIntake::finishImport);

    constexpr int gatheringMilliseconds = 2500;
    m_openDocumentTimer.setSingleShot(true);
    m_openDocumentTimer.setInterval(gatheringMilliseconds);
    connect(&m_openDocumentTimer, &QTimer::timeout, this, [this] {
        m_lastAddFolder = QDir::homePath();
        m_workspace.batch.select(nullptr);
        // The import holds the batch's end from here on, until the jobs of these files exist.
        ImportFiles(withFoldersWalked(std::exchange(m_openedDocuments, {})));
        answerOnceImported(std::exchange(m_gatheredHandOvers, {}));
        delete m_gatheringHold;
    });
}

void FileIntake::OpenDocuments(const QStringList& paths, const HandOverPtr& handOver)
{
    // A start that only asks for the window has its answer.
    if (paths.isEmpty()) {
        if (handOver)
            handOver->take();
        return;
    }
    if (handOver)
        m_gatheredHandOvers.push_back(handOver);
    // A later start that handed these over has ended: the batch that ends while they gather is not the end, even where
    // an import that is under way ends first.
    if (!m_gatheringHold)
        m_gatheringHold = holdTheBatchsEnd();
    m_openedDocuments += paths;
    if (!m_openDocumentTimer.isActive())
        m_openDocumentTimer.start();
}

void FileIntake::answerOnceImported(std::vector<HandOverPtr> handOvers)
{
    if (m_importer.isImporting()) {
        std::ranges::move(handOvers, std::back_inserter(m_importHandOvers));
        return;
    }
    for (const HandOverPtr& handOver : handOvers)
        handOver->take();
}

void FileIntake::refuseHandOvers()
{
    for (auto* waiting : {&m_gatheredHandOvers, &m_importHandOvers}) {
        for (const HandOverPtr& handOver : std::exchange(*waiting, {}))
            handOver->refuse();
    }
}

void FileIntake::AddFiles()
{
    if (m_workspace.ffmpeg.capabilities().TooOld) {
        m_ffmpegSetup.showMissing();
        return;
    }
    auto* dialog = new QFileDialog(&m_window, {}, m_lastAddFolder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(AllInputFileTypes());
    // A desktop's own dialog gives addresses, which hold the bytes of a name that is not UTF-8.
    connect(dialog, &QFileDialog::filesSelected, this, [this, dialog] {
        QStringList paths;
        for (const QUrl& address : dialog->selectedUrls()) {
            if (const QString path = pathFromAddress(address); !path.isEmpty())
                paths << path;
        }
        if (paths.isEmpty())
            return;
        m_lastAddFolder = QFileInfo(readablePath(paths.last())).path();
        ImportFiles(paths);
    });
    openInFront(*dialog);
}

QObject* FileIntake::holdTheBatchsEnd()
{
    if (!m_workspace.preferences.PrefStartEncodingAfterAddingFiles)
        return nullptr;
    // The first jobs may be done before the last file is in, and that is not the end of the batch. What the encoders
    // of the jobs to come take is asked before the rest.
    auto* hold = new QObject(this);
    m_workspace.scheduler.holdAfterBatchAction(hold);
    m_workspace.ffmpeg.holdBackgroundFor(hold);
    return hold;
}

void FileIntake::ImportFiles(const QStringList& paths)
{
    if (!m_importHold)
        m_importHold = holdTheBatchsEnd();
    m_importer.ImportFiles(paths);
    // No file has been examined yet, and the encoders of a usual job are asked beside the executable's first test.
    m_workspace.ffmpeg.prepare(encodersChosenBy(*m_importer.typicalJob(), m_workspace.ffmpeg.capabilities()));
}

void FileIntake::queueIdleJobs()
{
    if (!m_workspace.preferences.PrefStartEncodingAfterAddingFiles)
        return;
    const std::vector<JobPtr> jobs = m_workspace.batch.BatchList();
    for (const JobPtr& job : jobs) {
        if (job->status == JobStatus::Idle && !job->IsConverting && !job->IsConverted
            && m_queuedInImport.insert(job).second)
            m_workspace.scheduler.PrepareJob(job);
    }
}

void FileIntake::finishImport()
{
    m_window.statusLine().showActivity({});
    if (!m_workspace.batch.isEmpty()) {
        m_window.jobList().setFocus();
        if (m_workspace.preferences.PrefScaleWindow)
            m_window.growToShowJobs();
        queueIdleJobs();
    }
    m_queuedInImport.clear();
    delete m_importHold;
    // The files handed over are jobs now, or the import has said why not.
    for (const HandOverPtr& handOver : std::exchange(m_importHandOvers, {}))
        handOver->take();
}

} // namespace tovicut
