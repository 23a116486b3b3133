#include "media/subtitle_export.h"

#include "media/stream_line.h"
#include "platform/child_process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace tovicut {
namespace {

constexpr qint64 smallestSize = 2;

QStringList encoderOptions(SubtitleFormat format)
{
    if (format == SubtitleFormat::DvdSubtitle)
        return {"-c:s", "dvd_subtitle", "-f", "vob"};
    return {"-c:s", format == SubtitleFormat::Ass ? "ass" : "srt"};
}

ExportResult putInPlace(const QFileInfo& draft, const QFileInfo& file)
{
    if (draft.size() < smallestSize)
        return ExportResult::NotConverted;

    // Unlike QFile's, this rename replaces a file, and does so in one step.
    std::error_code error;
    std::filesystem::rename(draft.filesystemFilePath(), file.filesystemFilePath(), error);
    return error ? ExportResult::NotWritable : ExportResult::Written;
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
    const QFileInfo file(request.file);
    const auto folder = std::make_shared<QTemporaryDir>(file.dir().filePath(".tovicut-XXXXXX"));
    if (!folder->isValid()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done(ExportResult::NotWritable); });
        return;
    }

    const QString draft = folder->filePath("subtitles" + extensionOf(request.format));
    QStringList arguments{"-i", request.source, "-map", ParseStreamId(request.streamLine), "-vn", "-an"};
    arguments << encoderOptions(request.format) << "-y" << draft;

    const auto finish = [folder, draft, file, done = std::move(done)](const ProcessResult& run, const QString&) {
        const ExportResult result = !run.started()    ? ExportResult::NoProgram
                                    : run.succeeded() ? putInPlace(QFileInfo(draft), file)
                                                      : ExportResult::NotConverted;
        folder->remove();
        done(result);
    };
    runProgram({.program = request.ffmpeg, .arguments = arguments}, owner, finish);
}

} // namespace tovicut
