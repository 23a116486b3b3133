#include "commandline/streams/subtitle_cut.h"

#include "platform/files.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace tovicut {
namespace {

constexpr char emptyScript[] = "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

double cueSeconds(const QRegularExpressionMatch& time, int first)
{
    return time.captured(first).toInt() * 3600 + time.captured(first + 1).toInt() * 60
           + time.captured(first + 2).toDouble();
}

/// ASS counts hundredths: "0:00:03.00".
QString timeText(double seconds)
{
    const long long hundredths = std::llround(std::floor(seconds * 100));
    return QString("%1:%2:%3.%4")
        .arg(hundredths / 360'000)
        .arg(hundredths / 6000 % 60, 2, 10, QChar('0'))
        .arg(hundredths / 100 % 60, 2, 10, QChar('0'))
        .arg(hundredths % 100, 2, 10, QChar('0'));
}

} // namespace

QString cuesEndingAt(const QString& ass, double seconds)
{
    // "Dialogue: 0,0:00:01.50,0:00:03.50,Default,,0,0,0,,Hello"
    static const QRegularExpression cue(
        R"(^(Dialogue:\s*[^,]*,)(\d+):(\d\d):(\d\d(?:\.\d+)?),(\d+):(\d\d):(\d\d(?:\.\d+)?),)");
    QStringList lines = ass.split('\n');
    for (auto line = lines.begin(); line != lines.end();) {
        const QRegularExpressionMatch time = cue.match(*line);
        if (!time.hasMatch()) {
            ++line;
            continue;
        }
        if (cueSeconds(time, 2) >= seconds) {
            line = lines.erase(line);
            continue;
        }
        if (cueSeconds(time, 5) > seconds) {
            *line = time.captured(1) + QString("%1:%2:%3,").arg(time.captured(2), time.captured(3), time.captured(4))
                    + timeText(seconds) + ',' + line->mid(time.capturedLength());
        }
        ++line;
    }
    return lines.join('\n');
}

bool endCuesAt(const QString& file, double seconds)
{
    const std::optional<QByteArray> script = readSmallFile(file);
    const bool isScript = script && script->contains("[Events]");
    const QString text = isScript ? cuesEndingAt(QString::fromUtf8(*script), seconds) : QString(emptyScript);
    return writeFileSafely(file, text.toUtf8()) && isScript;
}

} // namespace tovicut
