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
#include <csignal>
#include <optional>
#include <utility>

namespace tovicut {
namespace {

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

struct OutputLook::State {
    QFileInfo file;
    QPointer<QObject> owner;
    /// What ffmpeg said, once it has ended.
    std::optional<std::pair<ProcessResult, QString>> said;
    std::function<void(const WrittenFile&)> done;
    std::optional<std::chrono::milliseconds> tookTooLong; ///< The patience that ran out

    void deliver()
    {
        const auto answer = std::exchange(done, nullptr);
        if (!answer || !said)
            return;
        const ProcessResult& result = said->first;
        QString text = said->second;
        WrittenFile written;
        written.bytes = QFileInfo(file.absoluteFilePath()).size();
        // The report repeats the file's name, and a line break in that would start a line of its own.
        text.remove(file.absoluteFilePath());
        bool refused = false;
        for (const QString& line : text.split(QRegularExpression("[\r\n]"), Qt::SkipEmptyParts)) {
            refused |= refusesToOpen(line);
            if (line.contains(u"Estimating duration from bitrate"))
                written.clock = WrittenFile::Clock::FromBitrate;
            else if (written.clock == WrittenFile::Clock::Stated && opensTimedInput(line))
                written.clock = WrittenFile::Clock::FromTimestamps;
            if (written.damage.isEmpty() && tellsOfDamage(line))
                written.damage = line.trimmed();
        }
        const QString report = reportOfInput(text, 1);
        if (tookTooLong)
            written.unread = QString("FFmpeg did not read it within %1 s.")
                                 .arg(std::chrono::duration_cast<std::chrono::seconds>(*tookTooLong).count());
        else if (!result.succeeded() && !refused)
            written.unread = endingOf("FFmpeg", result);
        else if (!refused && report.isEmpty())
            written.unread = "FFmpeg ended without a word on it.";
        if (!refused)
            written.streams = parseReport(report);
        answer(written);
    }
};

OutputLook::OutputLook(const QString& ffmpeg, const QString& path, QObject* owner, std::chrono::milliseconds patience)
    : m_state(std::make_shared<State>(State{.file = QFileInfo(path), .owner = owner})), m_patience(patience)
{
    // The first input is an empty list of tags, which ffmpeg reads to its end before it opens the next: so it waits
    // for `read` to close its input. Subtitles and attachments may rightly outlast the picture and the sound, or not be
    // copied at all.
    QStringList arguments{"-hide_banner", "-nostdin", "-f", "ffmetadata", "-i", "pipe:0"};
    // Asked to seek exactly, ffmpeg seeks in an MP3 by reading it from the start, which for an hour of sound costs as
    // much as the copy itself; its table of contents has a hundred steps, so that ffmpeg reads the last 36 s of it.
    // Only the last seconds matter here, and a seek by their share of the bytes finds them.
    if (m_state->file.suffix().compare("mp3", Qt::CaseInsensitive) == 0)
        arguments << "-fflags"
                  << "+fastseek";
    arguments << "-sseof" << QString::number(-tailSeconds) << "-i" << m_state->file.absoluteFilePath() << "-map"
              << "1:v?"
              << "-map"
              << "1:a?"
              << "-c"
              << "copy"
              << "-f"
              << "null"
              << "-";
    const auto ended = [state = m_state](const ProcessResult& result, const QString& text) {
        state->said = {result, text};
        state->deliver();
    };
    m_child = runProgram({.program = ffmpeg, .arguments = arguments, .keepsInputOpen = true}, owner, ended);
}

OutputLook::~OutputLook()
{
    m_state->done = nullptr;
    stop();
}

void OutputLook::read(std::function<void(const WrittenFile&)> done)
{
    m_state->done = std::move(done);
    if (m_state->said) {
        // It has ended before it was asked to read, as one that could not start or was killed.
        QMetaObject::invokeMethod(
            m_state->owner, [state = m_state] { state->deliver(); }, Qt::QueuedConnection);
        return;
    }
    m_child->write(";FFMETADATA1\n");
    m_child->closeInput();
    // A reader held up in the file system, as on a network share that no longer answers, does not end even when it is
    // killed: the verdict waits for it no longer than its patience.
    QTimer::singleShot(m_patience, m_child, [state = m_state, child = m_child, patience = m_patience] {
        state->tookTooLong = patience;
        child->kill();
        if (!state->said)
            state->said = {ProcessResult{.ending = ProcessResult::Ending::Crashed, .exitCode = SIGKILL}, QString()};
        state->deliver();
    });
}

void OutputLook::stop()
{
    if (m_child)
        m_child->kill();
}

} // namespace tovicut
