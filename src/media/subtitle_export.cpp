/*
 * Runs ffmpeg to copy one subtitle stream into a draft, then moves the draft onto the requested
 * file only if the run succeeded. The staging object is shared with the completion callback, so it
 * lasts until the run is over. Each outcome reaches the caller through `done`.
 */
#include "media/subtitle_export.h"

#include "media/stream_line.h"
#include "platform/child_process.h"
#include "platform/output_staging.h"

#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace tovicut {
namespace {

constexpr qint64 smallestSize = 2;

QStringList encoderOptions(SubtitleFormat format)
{
    // ffmpeg picks a container by file extension, and .sub means MicroDVD text to it, so the
    // container is named outright.
    if (format == SubtitleFormat::DvdSubtitle)
        return {"-c:s", "dvd_subtitle", "-f", "vob"};
    return {"-c:s", format == SubtitleFormat::Ass ? "ass" : "srt"};
}

ExportResult putInPlace(OutputStaging& staging, const QString& draft)
{
    // A missing draft has size 0, so a successful run that wrote nothing also ends here.
    if (QFileInfo(draft).size() < smallestSize)
        return ExportResult::NotConverted;
    return staging.place(draft).isEmpty() ? ExportResult::NotWritable : ExportResult::Written;
}

} // namespace

QString extensionOf(SubtitleFormat format)
{
    if (format == SubtitleFormat::DvdSubtitle)
        return ".sub";
    return format == SubtitleFormat::Ass ? ".ass" : ".srt";
}

void exportSubtitles(const SubtitleExport& request, QObject* owner, std::function<void(ExportResult)> done)
{
    const auto staging = std::make_shared<OutputStaging>(QStringList{request.file});
    const QString draft = staging->stagedPath(request.file);
    if (draft == request.file) {
        // Deferred to the event loop, so `done` never runs inside this call, and is dropped if
        // `owner` dies first.
        QTimer::singleShot(0, owner, [done = std::move(done)] { done(ExportResult::NotWritable); });
        return;
    }

    QStringList arguments{"-i", request.source, "-map", ParseStreamId(request.streamLine), "-vn", "-an"};
    arguments << encoderOptions(request.format) << "-y" << draft;

    const auto finish = [staging, draft, done = std::move(done)](const ProcessResult& run, const QString&) {
        // `started` is tested first, or a missing program would count as a failed conversion.
        const ExportResult result = !run.started()    ? ExportResult::NoProgram
                                    : run.succeeded() ? putInPlace(*staging, draft)
                                                      : ExportResult::NotConverted;
        *staging = OutputStaging();
        done(result);
    };
    runProgram({.program = request.ffmpeg, .arguments = arguments, .inputs = ffmpegInputsOf(arguments)}, owner, finish);
}

} // namespace tovicut
