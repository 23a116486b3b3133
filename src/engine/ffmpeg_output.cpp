#include "engine/ffmpeg_output.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace tovicut {
namespace {

constexpr std::array errorPhrases{
    "Could not load font",
    "cannot be used together for the same stream",
    "Error configuring filters",
    "is only allowed to be set",
    "not an encoding option",
    "Unable to find",
    "error opening filters",
    "not found for output",
    "expected number for async",
    "matches no streams",
    "failed to set value",
    "permission denied",
    "invalid frame size",
    "incorrect codec parameter",
    "encoding failed",
    "resampling with input",
    "No such filter: 'drawtext'",
    "not within the main",
    "Error while opening encoder",
    "Can not resample",
    "Unrecognized option",
    "Unknown encoder",
    // The disk filled up at the last flush.
    "Error writing trailer",
    "Error closing file",
    // A merge ends early at a source that it cannot read.
    "Impossible to open",
};

/// Such lines repeat file names and tags, which may say anything.
bool describesAFile(const QString& line)
{
    return line.startsWith(' ') || line.startsWith("Input #") || line.startsWith("Output #");
}

/// The word after `name`, which ffmpeg may have padded with blanks.
QString field(const QString& line, const QString& name)
{
    return line.section(name, 1).trimmed().section(' ', 0, 0);
}

/// The text after the names of ffmpeg's parts that said it, "[out#0/mp4 @ 0x1] " or "[AVIOContext @ 0x2] ".
QStringView withoutSpeaker(const QString& line)
{
    if (!line.startsWith('['))
        return line;
    static const QRegularExpression speakers(R"(^(?:\[[^\]\r\n]*\] )+)");
    return QStringView(line).sliced(speakers.match(line).capturedLength());
}

/// Whether a line may be one that `EndStatistics` reads. Most lines of a long run are none, and cost no search.
bool mayCount(QStringView line)
{
    return line.contains(u"tream #") || line.startsWith(u"Statistics:") || line.startsWith(u"frame=")
           || line.startsWith(u"Input #") || line.startsWith(u"Output #") || line.startsWith(u"Stream mapping:");
}

qint64 countIn(const QString& text)
{
    constexpr double largest = 1e15;
    return static_cast<qint64>(std::clamp(leadingNumber(text), 0.0, largest));
}

} // namespace

std::optional<ProgressLine> parseProgressLine(const QString& line)
{
    if (!line.startsWith("frame=") && !line.startsWith("size="))
        return std::nullopt;

    const QString time = field(line, "time=");
    const QString quality = field(line, " q=");
    return ProgressLine{.frame = countIn(field(line, "frame=")),
                        .seconds = time.startsWith('-') ? 0 : secondsOf(time),
                        .kilobytes = countIn(field(line, "size=")),
                        .quality = quality.isEmpty() ? std::nullopt : std::optional(leadingInt(quality))};
}

QString sizeWithEstimate(qint64 bytes, double seconds, double totalSeconds)
{
    if (seconds <= 0 || totalSeconds <= 0)
        return FormatByteSize(bytes);

    constexpr double largest = 1e18;
    const double estimate = std::min(static_cast<double>(bytes) * std::max(totalSeconds / seconds, 1.0), largest);
    return QString("%1   (%2)").arg(FormatByteSize(bytes), FormatByteSize(static_cast<qint64>(estimate)));
}

void ErrorWatch::read(const QString& line)
{
    // ffmpeg takes the length of these from their first and last timestamps, which jump where recordings were joined
    // or a clock restarted.
    static const QRegularExpression timedInput(R"(^Input #\d+, (mpeg|mpegts|ogg), from )");
    m_guessedLength |= timedInput.match(line).hasMatch();
    if (describesAFile(line))
        return;

    if (const auto progress = parseProgressLine(line)) {
        // ffmpeg 5 does not call a file empty that has a header, but its last progress line shows it.
        m_progressIsZero = progress->frame == 0 && line.contains(" 0kB time=00:00:00.00 ");
        return;
    }

    // ffmpeg may print thousands of lines a second. No phrase is made into a text of its own for each, and one search
    // tells the lines that say nothing of these from those that may.
    static constexpr std::array otherPhrases{"Invalid value",
                                             "for option",
                                             "Output file is empty",
                                             "Estimating duration from bitrate",
                                             "Invalid data found when processing input",
                                             "File ended prematurely"};
    const auto search = [](auto... lists) {
        QStringList alternatives;
        for (const auto& list : {std::span<const char* const>(lists)...}) {
            for (const char* phrase : list)
                alternatives << QRegularExpression::escape(QLatin1StringView(phrase));
        }
        return QRegularExpression(alternatives.join('|'), QRegularExpression::CaseInsensitiveOption);
    };
    static const QRegularExpression anyError = search(errorPhrases);
    static const QRegularExpression anyPhrase = search(errorPhrases, otherPhrases);
    const bool tells = anyPhrase.match(line).hasMatch();
    const auto has = [&](const char* phrase) {
        return tells && line.contains(QLatin1StringView(phrase), Qt::CaseInsensitive);
    };
    m_hasError |= tells && anyError.match(line).hasMatch();
    m_sawInvalidValue |= has("Invalid value");
    m_sawForOption |= has("for option");
    m_sawEmptyOutput |= has("Output file is empty");
    m_guessedLength |= has("Estimating duration from bitrate");
    // A full disk, or a limit on what the user or the file system may hold.
    static constexpr std::array refusals{"No space left on device", "Disk quota exceeded", "File too large",
                                         "Read-only file system"};
    for (const char* refusal : refusals) {
        if (line.endsWith(QLatin1StringView(refusal)) && QStringView(line).chopped(qstrlen(refusal)).endsWith(u": "))
            m_refusal = refusal;
    }
    // A recording that was cut short or emptied under ffmpeg. A cut of a stream that begins between its key frames
    // says other things, and is no damage; nor is a packet cut short where recordings were joined.
    if (m_damage.isEmpty()
        && (line.endsWith(": partial file") || has("Invalid data found when processing input")
            || has("File ended prematurely")))
        m_damage = line;
}

void EndStatistics::read(const QString& whole)
{
    const QStringView speech = withoutSpeaker(whole);
    if (!mayCount(speech))
        return;
    const QString line = speech.toString();
    if (line.startsWith("frame=")) {
        // The last progress line tells the frames repeated and left out for a constant rate.
        m_duplicated = countIn(field(line, "dup="));
        m_dropped = countIn(field(line, "drop="));
        return;
    }
    static const QRegularExpression stream(R"(^\s*(Input|Output) stream #(\d+):(\d+) \((\w+)\): (.*)$)");
    static const QRegularExpression packets(R"((\d+) packets (?:read|muxed) \((\d+) bytes\))");
    static const QRegularExpression frames(R"((\d+) frames (?:decoded|encoded))");
    static const QRegularExpression samples(R"(\((\d+) samples\))");
    static const QRegularExpression written(R"(^Statistics: (\d+) bytes written, (\d+) seeks)");
    static const QRegularExpression read(R"(^Statistics: (\d+) bytes read)");
    static const QRegularExpression mapping(R"(^\s*Stream #(\d+):(\d+) -> #(\d+):(\d+) )");
    // "  Stream #0:1[0x2](und): Audio: aac (LC), 44100 Hz, stereo" and "Video: h264, ..., 29.97 fps, 30 tbr".
    static const QRegularExpression reported(R"(^  Stream #(\d+):(\d+)\S*: (Video|Audio): (.*)$)");
    static const QRegularExpression rate(R"(, (\d+(?:\.\d+)?) (?:fps|Hz)\b)");
    m_readsInputReport = (m_readsInputReport || line.startsWith("Input #")) && !line.startsWith("Output #")
                         && !line.startsWith("Stream mapping:");
    if (m_readsInputReport) {
        if (const QRegularExpressionMatch match = reported.match(line); match.hasMatch()) {
            if (StreamCount* count = streamAt(m_inputs, match.captured(1).toUInt(), match.captured(2).toUInt()))
                count->rate = rate.match(match.captured(4)).captured(1).toDouble();
        }
        return;
    }
    if (const QRegularExpressionMatch match = stream.match(line); match.hasMatch()) {
        std::vector<FileCount>& files = match.captured(1) == "Input" ? m_inputs : m_outputs;
        const auto file = match.captured(2).toUInt();
        StreamCount* found = streamAt(files, file, match.captured(3).toUInt());
        if (!found)
            return;
        StreamCount& count = *found;
        const QString rest = match.captured(5);
        count.type = match.captured(4);
        const QRegularExpressionMatch packetMatch = packets.match(rest);
        count.packets = countIn(packetMatch.captured(1));
        count.bytes = countIn(packetMatch.captured(2));
        if (const QRegularExpressionMatch frameMatch = frames.match(rest); frameMatch.hasMatch())
            count.frames = countIn(frameMatch.captured(1));
        if (const QRegularExpressionMatch sampleMatch = samples.match(rest); sampleMatch.hasMatch())
            count.samples = countIn(sampleMatch.captured(1));
        const std::vector<StreamCount>& streams = files[file].streams;
        files[file].bytes = 0;
        for (const StreamCount& each : streams)
            files[file].bytes += each.bytes;
    } else if (const QRegularExpressionMatch match = written.match(line); match.hasMatch()) {
        m_bytesWritten.push_back(countIn(match.captured(1)));
        m_seeks.push_back(countIn(match.captured(2)));
    } else if (const QRegularExpressionMatch match = read.match(line); match.hasMatch()) {
        m_bytesRead.push_back(countIn(match.captured(1)));
    } else if (const QRegularExpressionMatch match = mapping.match(line); match.hasMatch()) {
        m_sources[{match.captured(3).toInt(), match.captured(4).toInt()}] = {match.captured(1).toInt(),
                                                                             match.captured(2).toInt()};
    }
}

StreamCount* EndStatistics::streamAt(std::vector<FileCount>& files, unsigned file, unsigned index)
{
    // No run of ours has more files or streams than this; a larger number is no statistics of ours.
    constexpr unsigned most = 1000;
    if (file >= most || index >= most)
        return nullptr;
    files.resize(std::max<std::size_t>(files.size(), file + 1));
    std::vector<StreamCount>& streams = files[file].streams;
    streams.resize(std::max<std::size_t>(streams.size(), index + 1));
    return &streams[index];
}

std::optional<double> StreamCount::seconds(double rateOfStream) const
{
    const std::optional<qint64> units = type == "video" ? frames : samples;
    if (!units || rateOfStream <= 0)
        return std::nullopt;
    return static_cast<double>(*units) / rateOfStream;
}

std::optional<std::pair<int, int>> EndStatistics::sourceOf(int output, int stream) const
{
    const auto found = m_sources.find({output, stream});
    return found == m_sources.end() ? std::nullopt : std::optional(found->second);
}

const FileCount* EndStatistics::fileAt(const std::vector<FileCount>& files, int index)
{
    return index >= 0 && index < static_cast<int>(files.size()) ? &files[index] : nullptr;
}

LoggedLine withoutLevel(const QString& line)
{
    // The level is the last of the names in brackets in front of the text: "[mp4 @ 0x1] [info] Starting second pass".
    static const QRegularExpression level(
        R"(^((?:\[[^\]\r\n]*\] )*?)\[(quiet|panic|fatal|error|warning|info|verbose|debug|trace)\] )");
    const QRegularExpressionMatch match = level.match(line);
    if (!match.hasMatch())
        return {line};
    const QString name = match.captured(2);
    return {match.captured(1) + line.sliced(match.capturedEnd()),
            name == "verbose" || name == "debug" || name == "trace"};
}

QStringList statisticsOptions()
{
    return {"-loglevel", "level+verbose"};
}

QString ConsoleLevels::shown(const QString& text)
{
    QString shown;
    qsizetype start = 0;
    const QString all = std::exchange(m_unfinished, {}) + text;
    for (qsizetype at = 0; at < all.size(); ++at) {
        if (all[at] != '\r' && all[at] != '\n')
            continue;
        const LoggedLine line = withoutLevel(all.sliced(start, at - start));
        // Of what ffmpeg tells at the verbose level, the user sees what it read and wrote.
        static const QRegularExpression statistics(R"(^\s*(Input|Output) (file|stream) #|^\s*Total: \d+ packets)");
        if (!line.isVerbose || statistics.match(withoutSpeaker(line.text)).hasMatch())
            shown += line.text + all[at];
        start = at + 1;
    }
    m_unfinished = all.sliced(start);
    // A line that never ends is shown as it comes, within the bound that the child keeps on a line.
    constexpr qsizetype longest = 64 << 10;
    if (m_unfinished.size() > longest)
        shown += withoutLevel(std::exchange(m_unfinished, {})).text;
    return shown;
}

QString ConsoleLevels::rest()
{
    const LoggedLine line = withoutLevel(std::exchange(m_unfinished, {}));
    return line.isVerbose ? QString() : line.text;
}

std::optional<QString> parseCropLine(const QString& line)
{
    if (!line.startsWith("[Parsed_cropdetect"))
        return std::nullopt;

    // A black picture gives negative sizes.
    static const QRegularExpression crop(R"(crop=[1-9]\d*:[1-9]\d*:\d+:\d+$)");
    return crop.match(line).captured();
}

std::optional<double> parsePeakLine(const QString& line)
{
    const QString peak = line.startsWith("[Parsed_volumedetect") ? field(line, "max_volume:") : QString();
    return peak.isEmpty() ? std::nullopt : std::optional(leadingNumber(peak));
}

} // namespace tovicut
