#pragma once

#include "base/user_message.h"
#include "model/batch.h"
#include "model/preferences.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <vector>

namespace tovicut {

/// Turns files into jobs of the batch, and copies preset files into the user's preset folder.
///
/// Several files are examined at once, in the background, and the jobs still appear in the order of the files. A job
/// comes as soon as its file and those before it have been examined; its thumbnail follows, made at a low priority so
/// that it takes nothing from the conversions. Destroying the importer ends its children.
class Importer : public QObject {
    Q_OBJECT

public:
    Importer(Batch& batch, const Preferences& preferences, QObject* parent = nullptr);

    /// Starts an import, or adds the files to the one that is running. No signal comes from within this call.
    void ImportFiles(const QStringList& paths);

    [[nodiscard]] bool isImporting() const { return m_isImporting; }

    /// The job that this import makes of a film of one picture and one sound, before any file has been examined.
    [[nodiscard]] JobPtr typicalJob() const;

signals:
    /// For the status line, after each new job: "Importing 1/2" after the first of two files.
    void progressed(const QString& text);
    /// The import goes on meanwhile, so the next message may come before this one has been read.
    void message(const tovicut::UserMessage& message);
    /// Media files were passed over for want of an ffmpeg. Comes at most once in an import.
    void ffmpegMissing();
    /// A new job is in the batch, with its settings; its thumbnail may come later.
    void jobAdded(const tovicut::JobPtr& job);
    /// The batch's last job is selected by now. `jobs` are the new ones; there may be none.
    void finished(const std::vector<tovicut::JobPtr>& jobs);

private:
    struct PendingFile {
        QString path;
        bool isReady = false; ///< Nothing more is to be learnt about it
        bool lacksFFmpeg = false;
        SourceInfo source;
        QImage thumbnail; ///< Where its probe made it
    };

    struct Thumbnail {
        WeakJobPtr job;
        SourceInfo source;
    };

    /// What one import has come to so far.
    struct Run {
        std::deque<PendingFile> files; ///< Only ever appended to, so a reference to an entry stays valid
        std::size_t nextToExamine = 0;
        std::size_t nextToTake = 0;
        int beingExamined = 0;
        bool othersMayStart = false; ///< Once the first probe has answered, or has been slow to
        std::vector<JobPtr> jobs;
        bool copiedPresets = false;
        bool lackedFFmpeg = false;
    };

    void advance();
    void examineMore();
    void examine(PendingFile& file, bool isWaitedFor);
    void take(std::size_t index);
    [[nodiscard]] JobPtr jobOf(const QString& path, const SourceInfo& source) const;
    void addJob(const PendingFile& file);
    void makeThumbnails();
    void copyPreset(const QString& path);
    void finish();

    Batch& m_batch;
    const Preferences& m_preferences;
    bool m_isImporting = false;
    bool m_isTaking = false;
    Run m_run;
    QTimer m_firstProbeWait;
    std::deque<Thumbnail> m_thumbnails; ///< Still to be made
    int m_thumbnailsBeingMade = 0;
};

} // namespace tovicut
