/*
 * Fits the cues of an ASS script to a trimmed output by rewriting its "Dialogue:" lines as text.
 * Times are read into seconds, compared with the range, and written back only where a cue crosses
 * an end; other lines pass through unchanged. The file version wraps this and replaces the file in
 * place.
 */
#include "commandline/streams/subtitle_cut.h"

#include "platform/files.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace tovicut {
namespace {

constexpr char emptyScript[] = "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

/// "0:00:01.50". ffmpeg writes a time before the in-point with each field negative: "0:00:-1.-78" is 1.78 s before it.
double cueSeconds(const QString& time)
{
    double seconds = 0;
    const QStringList fields = time.split(':');
    for (const QString& field : fields.first(fields.size() - 1))
        seconds = seconds * 60 + field.toInt();
    const QString last = fields.last();
    const QString fraction = last.section('.', 1);
    // The minus sign is no digit of the fraction: "-78" is divided by 10^2, not 10^3, and gives
    // -0.78, which adds to the -1 before it.
    const double fractionValue =
        fraction.isEmpty() ? 0 : fraction.toInt() / std::pow(10.0, QString(fraction).remove('-').size());
    return seconds * 60 + last.section('.', 0, 0).toInt() + fractionValue;
}

/// ASS counts hundredths: "0:00:03.00".
QString timeText(double seconds)
{
    // Rounded down, so that a cue is not written to end after the cut: 3.456 s gives 345
    // hundredths, "0:00:03.45".
    const long long hundredths = std::llround(std::floor(seconds * 100));
    return QString("%1:%2:%3.%4")
        .arg(hundredths / 360'000)
        .arg(hundredths / 6000 % 60, 2, 10, QChar('0'))
        .arg(hundredths / 100 % 60, 2, 10, QChar('0'))
        .arg(hundredths % 100, 2, 10, QChar('0'));
}

} // namespace

QString cuesWithin(const QString& ass, double seconds)
{
    // "Dialogue: 0,0:00:01.50,0:00:03.50,Default,,0,0,0,,Hello"
    static const QRegularExpression cue(
        R"(^(Dialogue:\s*[^,]*,)(-?\d+:-?\d\d?:-?\d\d?(?:\.-?\d+)?),(-?\d+:-?\d\d?:-?\d\d?(?:\.-?\d+)?),)");
    QStringList lines = ass.split('\n');
    // The loop header has no step because `erase` already returns the next line.
    for (auto line = lines.begin(); line != lines.end();) {
        const QRegularExpressionMatch time = cue.match(*line);
        if (!time.hasMatch()) {
            ++line;
            continue;
        }
        const double start = cueSeconds(time.captured(2));
        const double end = cueSeconds(time.captured(3));
        if (end <= 0 || start >= seconds) {
            line = lines.erase(line);
            continue;
        }
        // With `seconds` 3, a cue from "0:00:-1.-78" to "0:00:03.50" becomes "0:00:00.00" to
        // "0:00:03.00". The match ends after the second time's comma, so style and text follow
        // untouched, whatever commas they hold.
        if (start < 0 || end > seconds) {
            *line = time.captured(1) + (start < 0 ? timeText(0) : time.captured(2)) + ','
                    + (end > seconds ? timeText(seconds) : time.captured(3)) + ',' + line->mid(time.capturedLength());
        }
        ++line;
    }
    return lines.join('\n');
}

bool keepCuesWithin(const QString& file, double seconds)
{
    const std::optional<QByteArray> script = readSmallFile(file);
    const bool isScript = script && script->contains("[Events]");
    const QString text = isScript ? cuesWithin(QString::fromUtf8(*script), seconds) : QString(emptyScript);
    // The write comes first in the condition, so the empty script is stored too before the result
    // turns false. A failed write also gives false.
    return writeFileSafely(file, text.toUtf8()) && isScript;
}

} // namespace tovicut
