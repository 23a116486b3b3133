#include "engine/line_check.h"

#include "platform/child_process.h"
#include "platform/private_folder.h"

#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace tovicut {
namespace {

/// What ffmpeg says of the input that it could not open, once it has taken every option before it: 5.1 begins a line
/// with the name, 7.1 names it after these words.
bool reachedTheInput(const QString& text, const QString& absent)
{
    for (const QStringView line : QStringView(text).split('\n')) {
        if (line.startsWith(absent + ':') || line.trimmed() == QString("Error opening input file %1.").arg(absent))
            return true;
    }
    return false;
}

/// ffmpeg's answer as the user reads it: its first lines, where it names the option and the reason.
QString answerOf(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        if (!line.trimmed().isEmpty() && lines.size() < 4)
            lines << line.trimmed().left(300);
    }
    return lines.join(' ');
}

} // namespace

void checkLineOptions(const QString& ffmpeg, const QStringList& arguments, QObject* owner, LineCheckAnswer done)
{
    const auto folder = std::make_shared<PrivateFolder>();
    const QString absent = folder->filePath("absent");
    QStringList words = arguments;
    bool hasInput = false;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "-i") {
            words[++i] = absent;
            hasInput = true;
        }
    }
    // A line without an input would go on to open its outputs, and no one may be told no without a sure answer.
    if (!hasInput || !folder->isValid() || ffmpeg.isEmpty()) {
        QTimer::singleShot(0, owner, [done] { done(std::nullopt); });
        return;
    }
    // Global options count wherever they stand, and the last one holds: the line's own level would hide the answer.
    words << "-hide_banner"
          << "-nostdin"
          << "-loglevel"
          << "error";
    Command command{.program = ffmpeg, .arguments = words, .workingFolder = folder->path()};
    runProgram(std::move(command), owner, [folder, absent, done](const ProcessResult& result, const QString& text) {
        if (!result.started() || result.ending == ProcessResult::Ending::Crashed || result.succeeded()
            || reachedTheInput(text, absent)) {
            done(std::nullopt);
            return;
        }
        done(answerOf(text).replace(absent, "the source"));
    });
}

void checkVideoTag(const QString& ffmpeg, const QString& encoder, const QString& muxer, const QString& tag,
                   QObject* owner, LineCheckAnswer done)
{
    const auto folder = std::make_shared<PrivateFolder>();
    if (!folder->isValid() || ffmpeg.isEmpty()) {
        QTimer::singleShot(0, owner, [done] { done(std::nullopt); });
        return;
    }
    Command command{
        .program = ffmpeg,
        .arguments = {"-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                      "color=s=64x64:r=25:d=0.04", "-frames:v", "1", "-c:v", encoder, "-vtag", tag, "-f", muxer, "-y",
                      folder->filePath("tag")},
        .workingFolder = folder->path(),
    };
    runProgram(std::move(command), owner, [folder, done](const ProcessResult&, const QString& text) {
        static const QRegularExpression refused("^.*Tag .* incompatible with output codec id .*$",
                                                QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = refused.match(text);
        if (!match.hasMatch()) {
            done(std::nullopt);
            return;
        }
        // Without the muxer's address, which tells the user nothing.
        static const QRegularExpression speaker(R"(^\[[^\]]*@ 0x[0-9a-f]+\]\s*)");
        done(match.captured().trimmed().remove(speaker));
    });
}

} // namespace tovicut
