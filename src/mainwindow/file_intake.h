#pragma once

#include "media/importer.h"
#include "platform/single_program.h"
#include "tools/workspace.h"

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <unordered_set>

namespace tovicut {

class FFmpegSetup;
class MainWindow;

/// The way of files into the batch, and what the window shows of it.
class FileIntake : public QObject {
    Q_OBJECT

public:
    FileIntake(MainWindow& window, const Workspace& workspace, FFmpegSetup& ffmpegSetup);

    /// Lets the user choose files.
    void AddFiles();
    /// Also starts finding out what ffmpeg can do, which the first job needs, while the files are examined.
    void ImportFiles(const QStringList& paths);

    /// Files opened from outside while the program runs. Those that come within a moment of each other are imported
    /// together, and the settings of the job that happens to be selected are no template for them. The start that
    /// handed them over is answered once their import has made them jobs, or told the user why not.
    void OpenDocuments(const QStringList& paths, const HandOverPtr& handOver = {});
    /// Answers these once the import under way is over, and at once where none is.
    void answerOnceImported(std::vector<HandOverPtr> handOvers);
    /// For a program that ends: the starts that wait for an answer convert their files themselves.
    void refuseHandOvers();

private:
    /// With `PrefStartEncodingAfterAddingFiles`, holds the action after the batch until the returned object goes.
    [[nodiscard]] QObject* holdTheBatchsEnd();
    /// With `PrefStartEncodingAfterAddingFiles`, queues the idle jobs that are not converted yet in the order of the
    /// list, each once in an import: a job that has been converted, in this import or before it, is idle again, and
    /// done.
    void queueIdleJobs();
    void finishImport();

    MainWindow& m_window;
    Workspace m_workspace;
    FFmpegSetup& m_ffmpegSetup;
    Importer m_importer;
    QString m_lastAddFolder = QDir::homePath();
    QStringList m_openedDocuments;
    QTimer m_openDocumentTimer;
    std::unordered_set<JobPtr> m_queuedInImport;
    /// Lives while an import queues its jobs as they come.
    QPointer<QObject> m_importHold;
    /// Lives while files handed over wait to be imported together.
    QPointer<QObject> m_gatheringHold;
    std::vector<HandOverPtr> m_gatheredHandOvers;
    std::vector<HandOverPtr> m_importHandOvers; ///< Answered as the import under way ends
};

} // namespace tovicut
