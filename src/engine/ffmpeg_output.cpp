#include "engine/ffmpeg_output.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <span>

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

void WrittenAmount::read(const QString& line)
{
    if (const auto progress = parseProgressLine(line)) {
        const QString time = field(line, "time=");
        if (!time.isEmpty() && !time.startsWith("N/A") && !time.startsWith('-'))
            m_seconds = progress->seconds;
        return;
    }
    // ffmpeg 7 names the output in front, and counts in KiB. Most lines are none of these, and cost no search.
    if (!line.contains(u"video:"))
        return;
    static const QRegularExpression summary(R"((?:^|\] )video:(\d+)(?:Ki|k)B audio:(\d+)(?:Ki|k)B )");
    if (const QRegularExpressionMatch match = summary.match(line); match.hasMatch())
        m_kilobytes = match.captured(1).toLongLong() + match.captured(2).toLongLong();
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
