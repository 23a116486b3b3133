#include "engine/output_reading.h"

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

/// The look reads a few seconds from the end; a disk that does not give them in this time has failed it, not the file.
constexpr std::chrono::seconds patience{60};

/// The last seconds of the file, which a whole file holds to its end and a file cut short does not.
constexpr int tailSeconds = 3;

/// Lines in which ffmpeg tells that it could not open the file at all: it is no media file of its kind.
bool refusesToOpen(const QString& line)
{
    return line.endsWith("Invalid data found when processing input") || line.contains("moov atom not found")
           || line.startsWith("Error opening input file ");
}

bool tellsOfDamage(const QString& line)
{
    return line.endsWith(": partial file") || line.contains("Invalid data found when processing input")
           || line.contains("File ended prematurely") || line.contains("Packet corrupt");
}

} // namespace

std::function<void()> readWrittenFile(const QString& ffmpeg, const QString& path, QObject* owner,
                                      std::function<void(const WrittenFile&)> done)
{
    const QFileInfo file(path);
    const auto tookTooLong = std::make_shared<bool>(false);
    const auto read = [file, tookTooLong, done = std::move(done)](const ProcessResult& result, QString text) {
        WrittenFile written;
        written.bytes = QFileInfo(file.absoluteFilePath()).size();
        // The report repeats the file's name, and a line break in that would start a line of its own.
        text.remove(file.absoluteFilePath());
        bool refused = false;
        for (const QString& line : text.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts)) {
            refused |= refusesToOpen(line);
            if (written.damage.isEmpty() && tellsOfDamage(line))
                written.damage = line.trimmed();
        }
        if (*tookTooLong)
            written.unread = QString("FFmpeg did not read it within %1 s.").arg(patience.count());
        else if (!result.succeeded() && !refused)
            written.unread = endingOf("FFmpeg", result);
        if (!refused)
            written.streams = parseReport(inputReportOf(text));
        done(written);
    };
    // Subtitles and attachments may rightly outlast the picture and the sound, or not be copied at all.
    QStringList arguments{"-hide_banner", "-nostdin"};
    // Without its table of contents, ffmpeg seeks in an MP3 by reading it from the start, which for an hour of sound
    // costs as much as the copy itself. ffmpeg writes that table into every MP3 of ours.
    if (file.suffix().compare("mp3", Qt::CaseInsensitive) == 0)
        arguments << "-usetoc"
                  << "1";
    arguments << "-sseof" << QString::number(-tailSeconds) << "-i" << file.absoluteFilePath() << "-map"
              << "0:v?"
              << "-map"
              << "0:a?"
              << "-c"
              << "copy"
              << "-f"
              << "null"
              << "-";
    const QPointer<ChildProcess> child = runProgram({.program = ffmpeg, .arguments = arguments}, owner, read);
    QTimer::singleShot(patience, child, [child, tookTooLong] {
        *tookTooLong = true;
        child->kill();
    });
    return [child] {
        if (child)
            child->kill();
    };
}

} // namespace tovicut
