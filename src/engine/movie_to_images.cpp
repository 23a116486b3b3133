#include "engine/movie_to_images.h"

#include "base/command_words.h"
#include "base/numbers.h"
#include "base/time_text.h"
#include "commandline/jobs/images_job.h"
#include "commandline/state/output_clock.h"
#include "commandline/state/output_names.h"
#include "engine/console_text.h"
#include "engine/program_ending.h"
#include "model/batch.h"
#include "model/preferences.h"
#include "platform/child_process.h"
#include "platform/files.h"
#include "platform/name_bytes.h"
#include "platform/output_staging.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

/// The names before the counter of all series in a folder, in lower case: some disks do not tell the cases apart.
/// They are read in the folder as it was chosen, as the names of outputs are: others may have swapped a link to another
/// folder in, whose names the one chosen here would tell.
QSet<QString> seriesIn(const QDir& folder, const QString& imageExtension)
{
    const QRegularExpression image(R"(\A(.*)-\d{5,})" + QRegularExpression::escape(imageExtension) + R"(\z)",
                                   QRegularExpression::DotMatchesEverythingOption);
    QSet<QString> series;
    for (const QByteArray& name : namesInFolderAsChosen(bytesOfPath(folder.absolutePath()))) {
        if (const auto match = image.match(QFile::decodeName(name).toLower()); match.hasMatch())
            series.insert(match.captured(1));
    }
    return series;
}

/// The path that the images share, up to their counter. It is free for the job's converted movie too.
QString freeImageStem(const batchObject& job, const Preferences& preferences, const QString& imageExtension)
{
    const QFileInfo source(job.sourcePath);
    const bool besideSource = preferences.PrefOutputFolderSameAsSource || job.destinationPath.isEmpty();
    const QDir folder(besideSource ? folderOf(job.sourcePath) : job.destinationPath);
    const QSet<QString> series = seriesIn(folder, imageExtension);

    return firstFreeName(folder.absolutePath() + '/' + source.completeBaseName(), {}, [&](const QString& stem) {
        return isNameOnDisk(stem + outputExtensionOf(job)) || series.contains(QFileInfo(stem).fileName().toLower());
    });
}

QStringList frameOptions(const ExtractionRequest& request)
{
    if (request.frames == FrameChoice::FirstFrames)
        return {"-vsync", "0", "-vframes", QString::number(static_cast<qint64>(request.amount))};
    return {"-vsync", "1"};
}

QStringList frameFilters(const ExtractionRequest& request)
{
    // An output rate in the filter's place would begin with the first two frames and then drift. The filter counts
    // from 0 s, and would give a picture that begins later twice its first frame of the second interval.
    if (request.frames == FrameChoice::EverySeconds)
        return {"setpts=PTS-STARTPTS", "fps=1/" + numberText(request.amount) + ":round=up"};
    return {};
}

QStringList argumentsOf(const batchObject& source, const ExtractionRequest& request, const QString& pattern)
{
    // ffmpeg 5 holds the images of every frame to a constant rate from the clock's 0, and filled the 10 s before the
    // pictures of an Ogg of FLAC from a later granule with 250 copies of its first frame. Such a file is read from
    // where its granules begin, by a seek, since ffmpeg 7 writes no image of it moved back by an offset.
    const bool laterGranule = granuleClockBegins(source) > 0;
    QStringList arguments =
        readOnOwnClock(source, laterGranule ? std::optional(0.0) : std::nullopt) + QStringList{"-i", source.sourcePath};
    QStringList filters = frameFilters(request);
    if (request.size)
        arguments << "-s" << QString("%1x%2").arg(request.size->width()).arg(request.size->height());
    else // Viewers show the pixels of a still square, so those of an anamorphic picture are made so.
        filters << "scale=round(iw*sar/2)*2:ih"
                << "setsar=1";
    arguments << frameOptions(request);
    if (!filters.isEmpty())
        arguments << "-vf" << filters.join(',');
    return arguments + QStringList{"-f", "image2", "-y", pattern};
}

double percentDone(const ProgressLine& line, const ExtractionRequest& request, double movieSeconds)
{
    const double ofTime = movieSeconds > 0 ? line.seconds / movieSeconds : 0;
    const double ofCount =
        request.frames == FrameChoice::FirstFrames ? static_cast<double>(line.frame) / request.amount : 0;
    return 100 * std::min(std::max(ofTime, ofCount), 1.0);
}

} // namespace

MTIMainEngine::MTIMainEngine(Batch& batch, const Preferences& preferences, QObject* parent)
    : QObject(parent), m_batch(batch), m_preferences(preferences)
{
}

void MTIMainEngine::StartMTIEngine(const JobPtr& job, const ExtractionRequest& request)
{
    if (m_run || !job || job->IsConverting || job->status == JobStatus::Queued)
        return;

    const QString imageExtension = '.' + request.imageFormat.toLower();
    const QString stem = freeImageStem(*job, m_preferences, imageExtension);
    // The pictures are written where no one else can name them, and take their names as the run ends.
    auto staging = std::make_shared<OutputStaging>(QStringList(), QStringList{stem});
    if (!staging->problem().isEmpty()) {
        emit errorLogRaised(staging->problem());
        return;
    }
    const QStringList arguments =
        argumentsOf(*job, request, literalInPattern(staging->stagedPrefix(stem)) + "-%05d" + imageExtension);
    const Command command{
        .program = m_preferences.SelectedFFmpegBinary, .arguments = arguments, .inputs = ffmpegInputsOf(arguments)};

    auto* ffmpeg = new ChildProcess(command, this);
    m_run = Run{job, request,           ffmpeg, joinWords(QStringList{command.program} + command.arguments) + "\n\n",
                {},  std::move(staging)};
    connect(ffmpeg, &ChildProcess::textReceived, this, [this](const QString& text) {
        m_run->console += text;
        keepConsoleBounded(m_run->console);
    });
    connect(ffmpeg, &ChildProcess::lineReceived, this, &MTIMainEngine::readLine);
    connect(ffmpeg, &ChildProcess::finished, this, &MTIMainEngine::finish);
    ffmpeg->start();

    job->outputFile = stem + outputExtensionOf(*job);
    job->status = JobStatus::Encoding;
    job->IsConverting = true;
    job->Encoding_Progress = 0;
    m_batch.announceState(job);
    emit started();
}

void MTIMainEngine::stop()
{
    if (!m_run || m_run->job->status == JobStatus::StopRequested)
        return;
    m_run->job->status = JobStatus::StopRequested;
    m_run->ffmpeg->stop("q\n"); // This lets it complete the image that it is writing.
    m_batch.announceState(m_run->job);
}

void MTIMainEngine::readLine(QStringView line)
{
    m_run->errors.read(line);
    if (const auto progress = parseProgressLine(line)) {
        batchObject& job = *m_run->job;
        const double percent = percentDone(*progress, m_run->request, secondsOf(job.PlayTime));
        job.Encoding_Progress = std::max(job.Encoding_Progress, percent);
        emit progressChanged(truncatedInt(job.Encoding_Progress));
    }
}

void MTIMainEngine::finish(const ProcessResult& result)
{
    const Run run = *std::exchange(m_run, std::nullopt);
    run.ffmpeg->deleteLater();
    run.staging->placeAll();

    const bool wasStopped = run.job->status == JobStatus::StopRequested;
    const bool wentWell = result.succeeded() && !run.errors.hasError() && !run.errors.wroteNothing();
    run.job->status = wentWell && !wasStopped ? JobStatus::ImagesExtracted : JobStatus::Idle;
    run.job->IsConverting = false;
    m_batch.announceState(run.job);

    emit ended();
    if (!wentWell && !wasStopped)
        emit errorLogRaised(run.console + endingOf("FFmpeg", result));
}

} // namespace tovicut
