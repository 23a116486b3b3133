#include "commandline/state/stored_line.h"

#include "base/command_words.h"
#include "base/numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tovicut {
namespace {

constexpr char cropPlaceholder[] = "***detectedcropsize***";
constexpr char gainPlaceholder[] = "***detectedaudionormalisation***";
constexpr char inputPlaceholder[] = "***inputfileString***";
constexpr char soundPlaceholder[] = "***dvdsoundstream***";
constexpr char stampPlaceholder[] = "***dvdsoundstamp***";
constexpr char shapePlaceholder[] = "***dvdsoundshape***";
/// Followed by the seconds before the end and "***".
constexpr char sourceEndPlaceholder[] = "***sourceendless";

/// Tells a builder's placeholder from the same text in a path or a title: no argument can hold this character.
constexpr QChar mark = QChar::Null;

QString storedWord(const QString& word)
{
    if (!word.contains(mark))
        return quoteWord(word);

    QString text;
    for (const QString& piece : word.split(mark, Qt::SkipEmptyParts))
        text += piece == cropPlaceholder || piece == gainPlaceholder || piece == soundPlaceholder
                        || piece == stampPlaceholder || piece == shapePlaceholder
                        || piece.startsWith(sourceEndPlaceholder)
                    ? piece
                    : quoteWord(piece);
    return text.isEmpty() ? quoteWord({}) : text;
}

bool endsOutsideQuotes(const QString& text)
{
    return splitWords(text + " x").last() == "x";
}

QString filled(QString line, const QString& placeholder, const QString& quotedText)
{
    // From the end, so that what has been put in is never searched.
    for (qsizetype at = line.lastIndexOf(placeholder); at >= 0; at = line.left(at).lastIndexOf(placeholder)) {
        if (endsOutsideQuotes(line.left(at)))
            line.replace(at, placeholder.size(), quotedText);
    }
    return line;
}

/// Each source end placeholder of the line, with the seconds of that source less those that it names.
QString filledSourceEnds(QString line, double sourceSeconds)
{
    static const QRegularExpression placeholder(QRegularExpression::escape(sourceEndPlaceholder)
                                                + R"(([0-9.]+)\*\*\*)");
    // From the end, so that what has been put in is never searched.
    QRegularExpressionMatchIterator matches = placeholder.globalMatch(line);
    std::vector<QRegularExpressionMatch> found;
    while (matches.hasNext())
        found.push_back(matches.next());
    for (auto match = found.rbegin(); match != found.rend(); ++match) {
        if (!endsOutsideQuotes(line.left(match->capturedStart())))
            continue;
        const double at = std::max(sourceSeconds - match->captured(1).toDouble(), 0.0);
        line.replace(match->capturedStart(), match->capturedLength(), numberText(std::round(at * 1000) / 1000));
    }
    return line;
}

/// "crop=W:H:X:Y", found in a frame of that size, as the same share of any frame.
QString sharedCrop(const QString& crop, QSize frame)
{
    static const QRegularExpression values(R"(\Acrop=(\d+):(\d+):(\d+):(\d+)\z)");
    const QRegularExpressionMatch match = values.match(crop);
    if (!match.hasMatch() || frame.isEmpty())
        return crop;
    const QString width = '/' + QString::number(frame.width());
    const QString height = '/' + QString::number(frame.height());
    return QString("crop=in_w*%1%5:in_h*%2%6:in_w*%3%5:in_h*%4%6")
        .arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4), width, height);
}

/// ffmpeg 5 gives these a value, "0" or "1", and ffmpeg 7 none.
const QStringList& eitherWayOptions()
{
    static const QStringList options{"autorotate", "autoscale"};
    return options;
}

/// Whether ffmpeg's option of this name, without its dash and its stream, takes no value. Every other option takes one,
/// as every option of a codec or a format does. A "no" before the name of a switch turns it off.
bool isFlag(QStringView name)
{
    static const QStringList flags{"accurate_seek",
                                   "an",
                                   "auto_conversion_filters",
                                   "benchmark",
                                   "benchmark_all",
                                   "bitexact",
                                   "copy_unknown",
                                   "copyinkf",
                                   "copyts",
                                   "debug_ts",
                                   "dn",
                                   "dump",
                                   "find_stream_info",
                                   "fix_sub_duration",
                                   "fix_sub_duration_heartbeat",
                                   "force_fps",
                                   "hex",
                                   "hide_banner",
                                   "ignore_unknown",
                                   "n",
                                   "psnr",
                                   "qphist",
                                   "re",
                                   "recast_media",
                                   "report",
                                   "shortest",
                                   "sn",
                                   "start_at_zero",
                                   "stats",
                                   "stdin",
                                   "vn",
                                   "vstats",
                                   "xerror",
                                   "y"};
    const QStringView switched = name.startsWith(u"no") ? name.sliced(2) : QStringView();
    return flags.contains(name) || flags.contains(switched) || eitherWayOptions().contains(switched);
}

} // namespace

std::vector<LineFile> filesOf(const QStringList& arguments)
{
    std::vector<LineFile> files(1);
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString& word = arguments[at];
        // A lone dash is standard output.
        if (word.size() < 2 || !word.startsWith('-')) {
            files.back().name = word;
            files.emplace_back();
            continue;
        }
        const QStringView name = QStringView(word).sliced(1).split(u':').front();
        const bool isLastOrBeforeOption = at + 1 == arguments.size() || arguments[at + 1].startsWith('-');
        const bool takesValue = !isFlag(name) && !(eitherWayOptions().contains(name) && isLastOrBeforeOption);
        files.back().options.push_back({word, takesValue ? arguments.value(++at) : QString()});
    }
    // ffmpeg ignores the options after the last file.
    files.pop_back();
    return files;
}

QStringList outputsOf(const QStringList& arguments)
{
    QStringList outputs;
    for (const LineFile& file : filesOf(arguments))
        outputs << file.name;
    return outputs;
}

QStringList argumentsOf(const QString& line, const RunPlan& plan, const ScanResults& scans)
{
    // A scan that found nothing still has to leave a filter in its chain.
    const QString crop = scans.crop.isEmpty() ? "crop=in_w:in_h:0:0" : scans.crop;
    const QString gain = scans.gain > 0 ? "volume=" + numberText(scans.gain) + "dB" : QString("anull");

    QStringList arguments = splitWords(filled(filled(line, cropPlaceholder, quoteWord(crop)), gainPlaceholder, gain));
    if (plan.subtitleExtraction && scans.subtitleExtractionFailed)
        arguments.replaceInStrings(plan.subtitleExtraction->filter, "null");
    return arguments;
}

QStringList dvdArgumentsOf(const RunPlan& plan, qsizetype index, const ScanResults& found)
{
    ScanResults scans = found;
    scans.crop = sharedCrop(found.crop, plan.cropScanFrame);
    const bool isFirst = index == 0;
    QStringList inputs = (isFirst ? plan.firstSourceStart : QStringList())
                         + splitWords(plan.VOBSourceClocks.value(index))
                         + QStringList{"-i", plan.AllSourceFiles.at(index)};
    // After the source, so that it is the second input.
    if (const QString silence = plan.VOBSilence.value(index); !silence.isEmpty())
        inputs << "-f"
               << "lavfi"
               << "-i" << silence;
    const double seconds = index < std::ssize(plan.VOBSeconds) ? plan.VOBSeconds[static_cast<std::size_t>(index)] : 0;
    QString line =
        filledSourceEnds(filled(plan.encode_FFmpegCommandLine, inputPlaceholder, joinWords(inputs)), seconds);
    line = filled(line, stampPlaceholder, quoteWord(plan.VOBSoundStamps.value(index)));
    line = filled(line, shapePlaceholder, quoteWord(plan.VOBSoundShapes.value(index)));
    return argumentsOf(filled(line, soundPlaceholder, quoteWord(plan.VOBSoundStreams.value(index))), plan, scans)
           << (isFirst ? plan.firstSourceEnd : QStringList()) << plan.VOBFiles.at(index);
}

QString detectedCropFilter()
{
    return mark + QString(cropPlaceholder) + mark;
}

QString detectedGainFilter()
{
    return mark + QString(gainPlaceholder) + mark;
}

QString dvdSoundStream()
{
    return mark + QString(soundPlaceholder) + mark;
}

QString dvdSoundStamp()
{
    return mark + QString(stampPlaceholder) + mark;
}

QString dvdSoundShape()
{
    return mark + QString(shapePlaceholder) + mark;
}

QString dvdSourceEndLess(double before)
{
    return mark + QString(sourceEndPlaceholder) + numberText(before) + "***" + mark;
}

QString storedLine(const QStringList& words)
{
    QStringList stored;
    for (const QString& word : words)
        stored << storedWord(word);
    return stored.join(' ');
}

QString storedTemplate(const QStringList& beforeInput, const QStringList& afterInput)
{
    return QString(storedLine(beforeInput) + ' ' + inputPlaceholder + ' ' + storedLine(afterInput)).trimmed();
}

} // namespace tovicut
