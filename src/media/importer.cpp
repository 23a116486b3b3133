#include "media/importer.h"

#include "base/text.h"
#include "media/ffmpeg_installation.h"
#include "media/new_job.h"
#include "media/probe.h"
#include "media/report_parser.h"
#include "media/thumbnail.h"
#include "platform/held_folder.h"
#include "platform/special_folders.h"
#include "presets/preset_file.h"
#include "presets/video_record.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QThread>

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

enum class FileKind { Skipped, OldPreset, Preset, Media };

FileKind kindByName(const QString& path)
{
    const QFileInfo file(path);
    const QString extension = file.suffix();
    if (containsText(file.fileName(), ".DS_Store")
        || isAnyOf(extension, {"ass", "srt", "sup", "rar", "zip", "sub", "bup", "ifo", "idx", "json", "txt", "db"}))
        return FileKind::Skipped;
    if (sameText(extension, "ffp"))
        return FileKind::OldPreset;
    return sameText(extension, "prf") ? FileKind::Preset : FileKind::Media;
}

UserMessage notMediaMessage(const QString& path)
{
    return {"FFmpeg could not read file. " + QFileInfo(path).fileName(),
            "This is not a media file or the file maybe corrupted/damaged."};
}

UserMessage oldPresetMessage()
{
    return {"Tovicut 4 user preset detected.",
            "Due to major changes in the preset file format, Tovicut 4 user-presets are not compatible with "
            "Tovicut 5.\nIf needed we can convert your user-preset for free. Send us your .ffp file and we will "
            "provice you an updated version asap."};
}

UserMessage presetsCopiedMessage()
{
    return {"Found Tovicut .prf files !",
            QString("The presets files are copied to the folder %1 and are now available in the codec menu")
                .arg(applicationFolder())};
}

/// The template wins over the preset, the question of the picture included: a template without video decides it by
/// whether it is for sound alone, or was only taken from a source without a picture.
void applyTemplate(const Batch& batch, batchObject& job)
{
    const std::optional<JobSettings>& chosen = batch.settingsTemplate();
    if (!chosen)
        return;
    // The copy fills a video record but never makes one.
    const bool hasVideo = chosen->EncodeVideoStreamsObjects.has_value();
    if (hasVideo)
        settleVideoRecord(job, false);
    batch.ApplySettingsTemplate(job);
    if (!hasVideo)
        settleVideoRecord(job, isForSoundAlone(*chosen));
    // Nor does a picture gain the template's sound: only a record of a file of its own has something to take.
    if (job.AudioStreams.isEmpty())
        std::erase_if(job.EncodeAudioStreamsObjects,
                      [](const AudioObject& audio) { return audio.ExternalFile.isEmpty(); });
}

} // namespace

Importer::Importer(Batch& batch, const Preferences& preferences, QObject* parent)
    : QObject(parent), m_batch(batch), m_preferences(preferences)
{
    // A file that is slow to answer, on a disk that spins up or a share far away, holds up the others no longer.
    constexpr int longestWait = 200;
    m_firstProbeWait.setSingleShot(true);
    m_firstProbeWait.setInterval(longestWait);
    connect(&m_firstProbeWait, &QTimer::timeout, this, [this] {
        m_run.othersMayStart = true;
        advance();
    });
}

void Importer::ImportFiles(const QStringList& paths)
{
    if (!std::exchange(m_isImporting, true))
        m_batch.SaveSettingsTemplate();
    for (const QString& path : paths)
        m_run.files.push_back({.path = QFileInfo(path).absoluteFilePath()});
    // Before the window's first painting: the first job waits for the first probe.
    examineMore();
    QMetaObject::invokeMethod(this, &Importer::advance, Qt::QueuedConnection);
}

void Importer::advance()
{
    examineMore();

    // A receiver that shows a message may run the event loop, and so bring us here again.
    if (!m_isImporting || m_isTaking)
        return;
    {
        const QScopedValueRollback taking(m_isTaking, true);
        while (m_run.nextToTake < m_run.files.size() && m_run.files[m_run.nextToTake].isReady)
            take(m_run.nextToTake++);
    }
    if (m_run.nextToTake == m_run.files.size())
        finish();
}

void Importer::examineMore()
{
    // The first file is examined alone: many starts of ffmpeg beside it would delay it, and with it the first job.
    const int atOnce = m_run.othersMayStart ? QThread::idealThreadCount() : 1;
    // As many jobs as may convert at once, and the one that takes the first place to come free.
    const auto places = static_cast<std::size_t>(std::max(m_preferences.PrefMaxBatchThreads, 0)) + 1;
    while (m_run.nextToExamine < m_run.files.size() && m_run.beingExamined < atOnce) {
        // The jobs of this import, and the files before it that are or may be jobs still to be taken.
        const auto ahead = m_run.jobs.size()
                           + static_cast<std::size_t>(std::count_if(
                               m_run.files.begin() + static_cast<std::ptrdiff_t>(m_run.nextToTake),
                               m_run.files.begin() + static_cast<std::ptrdiff_t>(m_run.nextToExamine),
                               [](const PendingFile& before) { return !before.isReady || isMedia(before.source); }));
        const bool isWaitedFor = ahead <= places;
        PendingFile& file = m_run.files[m_run.nextToExamine++];
        file.lacksFFmpeg = !hasFFmpeg(m_preferences);
        if (kindByName(file.path) == FileKind::Media && !file.lacksFFmpeg)
            examine(file, isWaitedFor);
        else
            file.isReady = true;
    }
}

void Importer::examine(PendingFile& file, bool isWaitedFor)
{
    if (!m_run.othersMayStart && !m_firstProbeWait.isActive())
        m_firstProbeWait.start();
    ++m_run.beingExamined;
    const auto examined = [this, &file](const SourceInfo& source, const QImage& thumbnail) {
        file.source = source;
        file.thumbnail = thumbnail;
        file.isReady = true;
        m_run.othersMayStart = true;
        m_firstProbeWait.stop();
        --m_run.beingExamined;
        advance();
    };
    // The next jobs, and maybe the conversions that could start now, wait for this file: the other files yield to it
    // and to the runs. The first, examined alone, is the first job, and maybe the first conversion: it waits for no
    // picture, which follows as the others' do where their probes do not make it.
    const QString& ffmpeg = m_preferences.SelectedFFmpegBinary;
    if (m_run.othersMayStart)
        ProbeMediaFileAndThumbnail(ffmpeg, file.path, this, examined, !isWaitedFor);
    else
        ProbeMediaFile(
            ffmpeg, file.path, this, [examined](const SourceInfo& source) { examined(source, {}); }, !isWaitedFor);
}

void Importer::take(std::size_t index)
{
    const PendingFile& file = m_run.files[index];
    switch (kindByName(file.path)) {
    case FileKind::Skipped: break;
    case FileKind::OldPreset: emit message(oldPresetMessage()); break;
    case FileKind::Preset: copyPreset(file.path); break;
    case FileKind::Media:
        if (isMedia(file.source)) {
            addJob(file);
            // The files taken so far, of all that this import has been given.
            emit progressed(QString("Importing %1/%2").arg(index + 1).arg(m_run.files.size()));
        } else if (!file.lacksFFmpeg) {
            emit message(notMediaMessage(file.path));
        } else if (!std::exchange(m_run.lackedFFmpeg, true)) {
            emit ffmpegMissing();
        }
        break;
    }
}

JobPtr Importer::typicalJob() const
{
    return jobOf({}, {.VideoStreams = "Stream #0:0: Video", .AudioStreams = "Stream #0:1: Audio"});
}

JobPtr Importer::jobOf(const QString& path, const SourceInfo& source) const
{
    const JobPtr job = newJob(path, source);
    job->destinationPath = m_preferences.OutputFolder;
    // The folder that the output goes to is the one that it is now, whatever is put at its name later.
    if (!path.isEmpty())
        holdOutputFolder(m_preferences.PrefOutputFolderSameAsSource ? QFileInfo(path).absolutePath()
                                                                    : job->destinationPath);
    loadDefaultPreset(*job, m_batch.defaults());
    applyTemplate(m_batch, *job);
    return job;
}

void Importer::addJob(const PendingFile& file)
{
    const JobPtr job = jobOf(file.path, file.source);
    job->screenshot = file.thumbnail;
    m_run.jobs.push_back(job);
    m_batch.add(job);
    if (!file.source.VideoStreams.isEmpty() && file.thumbnail.isNull()) {
        m_thumbnails.push_back({job, file.source});
        makeThumbnails();
    }
    emit jobAdded(job);
}

void Importer::makeThumbnails()
{
    // At a low priority they take only what the conversions leave. Half as many as the files examined at once keep the
    // window prompt while it takes in a thousand of them.
    const int atOnce = std::max(1, QThread::idealThreadCount() / 2);
    while (m_thumbnailsBeingMade < atOnce && !m_thumbnails.empty()) {
        const Thumbnail next = std::move(m_thumbnails.front());
        m_thumbnails.pop_front();
        const JobPtr job = next.job.lock();
        if (!job)
            continue;
        ++m_thumbnailsBeingMade;
        MakeThumbnail(m_preferences.SelectedFFmpegBinary, job->sourcePath, next.source, this,
                      [this, weak = next.job](const QImage& thumbnail) {
                          --m_thumbnailsBeingMade;
                          if (const JobPtr job = weak.lock()) {
                              job->screenshot = thumbnail;
                              m_batch.announceState(job);
                          }
                          makeThumbnails();
                      });
    }
}

void Importer::copyPreset(const QString& path)
{
    if (copyToUserPresets(path))
        m_run.copiedPresets = true;
    else
        emit message({"The preset file could not be copied.", path});
}

void Importer::finish()
{
    const Run run = std::exchange(m_run, {});
    m_firstProbeWait.stop();
    m_isImporting = false;
    if (!m_batch.isEmpty())
        m_batch.select(m_batch.BatchList().back());
    if (run.copiedPresets)
        emit message(presetsCopiedMessage());
    emit finished(run.jobs);
}

} // namespace tovicut
