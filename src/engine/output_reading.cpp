#include "engine/output_reading.h"

#include "engine/ffmpeg_output.h"
#include "engine/program_ending.h"
#include "media/report_parser.h"
#include "platform/child_process.h"

#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <chrono>
#include <memory>

namespace tovicut {
namespace {

/// The report of the input ends where ffmpeg begins to tell of its own output, whose streams are copies of it.
QString inputReportOf(const QString& text)
{
    static const QRegularExpression outputStart(R"(^(Stream mapping:|Output #))", QRegularExpression::MultilineOption);
    const qsizetype end = text.indexOf(outputStart);
    return end < 0 ? text : text.first(end);
}

/// Reading without decoding goes at the pace of the disk, many times faster than the file was written. A disk that
/// does not answer in this time has failed the reading, not the file.
std::chrono::milliseconds patienceFor(qint64 bytes)
{
    constexpr qint64 bytesEachSecond = 20 << 20;
    return std::chrono::seconds(60 + bytes / bytesEachSecond);
}

} // namespace

std::function<void()> readWrittenFile(const QString& ffmpeg, const QString& path, QObject* owner,
                                      std::function<void(const WrittenFile&)> done)
{
    const QFileInfo file(path);
    const auto tookTooLong = std::make_shared<bool>(false);
    const auto read = [file, tookTooLong, done = std::move(done)](const ProcessResult& result, QString text) {
        WrittenFile written;
        if (*tookTooLong)
            written.unread =
                QString("FFmpeg did not read it within %1 s.")
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(patienceFor(file.size())).count());
        else if (!result.started() || result.ending == ProcessResult::Ending::Crashed)
            written.unread = endingOf("FFmpeg", result);
        // The report repeats the file's name, and a line break in that would start a line of its own.
        text.remove(file.absoluteFilePath());
        written.streams = parseReport(inputReportOf(text));
        WrittenAmount amount;
        for (const QString& line : text.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts))
            amount.read(line);
        written.seconds = amount.seconds();
        written.kilobytes = amount.kilobytes();
        done(written);
    };
    // Subtitles and attachments may rightly outlast the picture and the sound, or not be copied at all.
    const QStringList arguments{
        "-hide_banner", "-nostdin", "-i", file.absoluteFilePath(), "-map", "0:v?", "-map", "0:a?", "-c", "copy",
        "-f",           "null",     "-"};
    const QPointer<ChildProcess> child = runProgram({.program = ffmpeg, .arguments = arguments}, owner, read);
    QTimer::singleShot(patienceFor(file.size()), child, [child, tookTooLong] {
        *tookTooLong = true;
        child->kill();
    });
    return [child] {
        if (child)
            child->kill();
    };
}

} // namespace tovicut
