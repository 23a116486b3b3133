#include "engine/ffmpeg_output.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"
#include "media/report_parser.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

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

/// Said without regard to case by ffmpeg, or by the system through it.
constexpr std::array otherPhrases{"Invalid value",
                                  "for option",
                                  "Output file is empty",
                                  "Estimating duration from bitrate",
                                  "filesize and duration do not match",
                                  "Invalid data found when processing input",
                                  "File ended prematurely",
                                  "Non-monoton",
                                  "Queue input is backward in time",
                                  "Error while decoding stream #",
                                  "pts has no value"};

/// Whether `line` begins with the ASCII `prefix`: ffmpeg's own words, compared where they stand, without a call.
template <std::size_t size>
bool begins(QStringView line, const char (&prefix)[size])
{
    constexpr auto length = static_cast<qsizetype>(size - 1);
    if (line.size() < length)
        return false;
    for (qsizetype at = 0; at < length; ++at) {
        if (line[at].unicode() != static_cast<unsigned char>(prefix[at]))
            return false;
    }
    return true;
}

template <std::size_t size>
bool ends(QStringView line, const char (&suffix)[size])
{
    constexpr auto length = static_cast<qsizetype>(size - 1);
    return line.size() >= length && begins(line.last(length), suffix);
}

/// Finds which of a few phrases a line holds, in any case. Most lines of a long run hold none, and ffmpeg may print
/// thousands of them a second: the search reads a pair of characters, and skips as far as that pair lets no phrase
/// begin in between, which is most of the length of the shortest phrase (the search of Wu and Manber).
class PhraseSearch {
public:
    PhraseSearch()
    {
        static_assert(errorPhrases.size() + otherPhrases.size() <= 64);
        for (const auto& list :
             {std::span<const char* const>(errorPhrases), std::span<const char* const>(otherPhrases)})
            for (const char* phrase : list)
                m_phrases.push_back(QByteArray(phrase).toLower());
        m_shortest = std::ranges::min(m_phrases, {}, &QByteArray::size).size();
        m_skips.fill(static_cast<std::uint8_t>(m_shortest - 1));
        for (std::size_t index = 0; index < m_phrases.size(); ++index) {
            const QByteArray& phrase = m_phrases[index];
            for (qsizetype at = 1; at < m_shortest; ++at) {
                std::uint8_t& skip = m_skips[pair(phrase[at - 1], phrase[at])];
                skip = std::min(skip, static_cast<std::uint8_t>(m_shortest - 1 - at));
            }
            m_ending[pair(phrase[m_shortest - 2], phrase[m_shortest - 1])] |= std::uint64_t(1) << index;
        }
    }

    /// One bit for each phrase that `line` holds, in the order of `errorPhrases` and then `otherPhrases`.
    [[nodiscard]] std::uint64_t foundIn(QStringView line) const
    {
        std::uint64_t found = 0;
        // `at` is the last character of the shortest length that a phrase found there would begin with.
        for (qsizetype at = m_shortest - 1; at < line.size();) {
            const std::size_t last = pair(line[at - 1].unicode(), line[at].unicode());
            if (const std::uint8_t skip = m_skips[last]; skip > 0) {
                at += skip;
                continue;
            }
            for (std::uint64_t candidates = m_ending[last] & ~found; candidates != 0; candidates &= candidates - 1) {
                const int index = std::countr_zero(candidates);
                if (holdsAt(line.sliced(at + 1 - m_shortest), m_phrases[index]))
                    found |= std::uint64_t(1) << index;
            }
            ++at;
        }
        return found;
    }

private:
    static constexpr unsigned notAscii = 0x7F;

    static unsigned folded(char16_t character)
    {
        if (character >= 'A' && character <= 'Z')
            return character + ('a' - 'A');
        return character < notAscii ? character : notAscii;
    }

    static std::size_t pair(char16_t first, char16_t second) { return folded(first) << 7 | folded(second); }

    static bool holdsAt(QStringView text, const QByteArray& lowerPhrase)
    {
        if (text.size() < lowerPhrase.size())
            return false;
        for (qsizetype at = 0; at < lowerPhrase.size(); ++at) {
            if (folded(text[at].unicode()) != static_cast<unsigned char>(lowerPhrase[at]))
                return false;
        }
        return true;
    }

    std::vector<QByteArray> m_phrases;
    qsizetype m_shortest = 0;
    std::array<std::uint8_t, 1 << 14> m_skips{};
    std::array<std::uint64_t, 1 << 14> m_ending{}; ///< The phrases whose shortest length ends with each pair
};

/// The system's words for why a write failed, at the end of ffmpeg's line, after ": ": a full disk, or a limit on what
/// the user or the file system may hold.
constexpr std::array refusals{"No space left on device", "Disk quota exceeded", "File too large",
                              "Read-only file system"};

/// Which of `refusals` ends `line`, if any.
const char* refusalAtEndOf(QStringView line)
{
    for (const char* words : refusals) {
        if (const auto length = static_cast<qsizetype>(qstrlen(words));
            line.endsWith(QLatin1StringView(words, length)) && ends(line.chopped(length), ": "))
            return words;
    }
    return nullptr;
}

/// What ffmpeg says at the end of a line about a source cut short or emptied under it.
constexpr char partialFile[] = ": partial file";

constexpr std::uint64_t errorBits = (std::uint64_t(1) << errorPhrases.size()) - 1;

/// The bit that `PhraseSearch::foundIn` sets for a line that holds `phrase` of `otherPhrases`.
consteval std::uint64_t bitOf(std::string_view phrase)
{
    const auto* const found = std::ranges::find(otherPhrases, phrase);
    if (found == otherPhrases.end())
        throw "Not a watched phrase";
    return std::uint64_t(1) << (errorPhrases.size() + static_cast<std::size_t>(found - otherPhrases.begin()));
}

/// Such lines repeat file names and tags, which may say anything.
bool describesAFile(QStringView line)
{
    return begins(line, " ") || begins(line, "Input #") || begins(line, "Output #");
}

/// The word after `name`, which ffmpeg may have padded with blanks.
QString field(const QString& line, const QString& name)
{
    return line.section(name, 1).trimmed().section(' ', 0, 0);
}

/// Where the name in brackets at `at` ends with its blank, as in "[mp4 @ 0x1] "; -1 where none begins there.
qsizetype nameEnd(QStringView line, qsizetype at)
{
    if (at >= line.size() || line[at] != u'[')
        return -1;
    const qsizetype close = std::find(line.begin() + at + 1, line.end(), u']') - line.begin();
    return close + 1 < line.size() && line[close + 1] == u' ' ? close + 2 : -1;
}

/// The text after the names of ffmpeg's parts that said it, "[out#0/mp4 @ 0x1] " or "[AVIOContext @ 0x2] ".
QStringView withoutSpeaker(QStringView line)
{
    qsizetype start = 0;
    for (qsizetype end = nameEnd(line, start); end > 0; end = nameEnd(line, start))
        start = end;
    return line.sliced(start);
}

/// Whether a line may be one that `EndStatistics` reads. Most lines of a long run are none, and cost no search.
bool mayCount(QStringView line)
{
    if (begins(line, "Statistics:") || begins(line, "frame=") || begins(line, "Input #") || begins(line, "Output #"))
        return true;
    // The counts of each stream, how it was mapped and what the report of an input says of it, all after blanks.
    qsizetype start = 0;
    while (start < line.size() && line[start] == u' ')
        ++start;
    const QStringView rest = line.sliced(start);
    return begins(rest, "Stream ") || begins(rest, "Input stream #") || begins(rest, "Output stream #");
}

qint64 countIn(const QString& text)
{
    constexpr double largest = 1e15;
    return static_cast<qint64>(std::clamp(leadingNumber(text), 0.0, largest));
}

} // namespace

std::optional<ProgressLine> parseProgressLine(QStringView view)
{
    if (!begins(view, "frame=") && !begins(view, "size="))
        return std::nullopt;
    const QString line = view.toString();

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

std::optional<int> timedInputOf(QStringView line)
{
    static const QRegularExpression timedInput(R"(^Input #(\d+), (mpeg|mpegts|ogg), from )");
    if (!begins(line, "Input #"))
        return std::nullopt;
    const QRegularExpressionMatch match = timedInput.match(line);
    return match.hasMatch() ? std::optional(match.capturedView(1).toInt()) : std::nullopt;
}

std::vector<WatchedPhrase> watchedPhrases()
{
    std::vector<WatchedPhrase> phrases;
    for (const auto& list : {std::span<const char* const>(errorPhrases), std::span<const char* const>(otherPhrases)})
        for (const char* words : list)
            phrases.push_back({words});
    for (const char* words : refusals)
        phrases.push_back({words, true});
    phrases.push_back({QByteArray(partialFile).sliced(2), true});
    return phrases;
}

void ErrorWatch::read(QStringView line)
{
    if (const auto input = timedInputOf(line)) {
        m_guessedLength = true;
        m_timedInputs.push_back(*input);
    }
    // ffmpeg warns as it opens an MP3 whose bytes are not as many as its header counts, before it describes it.
    if (begins(line, "Input #0, mp3, from "))
        m_firstInputIsWholeMp3 = !m_mp3BytesUnlikeHeader;
    if (begins(line, "Input #"))
        m_mp3BytesUnlikeHeader = false;
    if (describesAFile(line))
        return;

    if (const auto progress = parseProgressLine(line)) {
        // ffmpeg 5 does not call a file empty that has a header, but its last progress line shows it.
        m_progressIsZero = progress->frame == 0 && line.contains(u" 0kB time=00:00:00.00 ");
        return;
    }

    // A source that makes ffmpeg repeat a line makes it repeat it millions of times: what the line holds is searched
    // for once, and each repeat counts as the first did.
    if (line != m_lastLine.words) {
        static const PhraseSearch phrases;
        m_lastLine.words.resize(line.size());
        std::ranges::copy(line, m_lastLine.words.begin());
        m_lastLine.found = phrases.foundIn(line);
        m_lastLine.refusal = refusalAtEndOf(line);
        m_lastLine.pushed =
            (m_lastLine.found & bitOf("Non-monoton")) != 0 ? streamPushedForward(line.toString()) : std::nullopt;
    }
    const std::uint64_t found = m_lastLine.found;
    // The search has found each phrase already: a flood of a line that holds one is read no further than that.
    const auto has = [found](std::uint64_t phrase) { return (found & phrase) != 0; };
    m_hasError |= (found & errorBits) != 0;
    m_sawInvalidValue |= has(bitOf("Invalid value"));
    m_sawForOption |= has(bitOf("for option"));
    m_sawEmptyOutput |= has(bitOf("Output file is empty"));
    m_guessedLength |= has(bitOf("Estimating duration from bitrate"));
    m_mp3BytesUnlikeHeader |= has(bitOf("filesize and duration do not match"));
    // An audio encoder's frame that begins before the one before it ended, as where the timestamps stand still.
    m_soundQueuedBackward += has(bitOf("Queue input is backward in time")) ? 1 : 0;
    m_madeUpShowingTimes |= has(bitOf("pts has no value"));
    if (has(bitOf("Non-monoton"))) {
        if (const std::optional<PushedStream>& pushed = m_lastLine.pushed) {
            const auto known = std::ranges::find(m_pushedStreams, pushed->index,
                                                 [](const PushedPackets& packets) { return packets.stream.index; });
            if (known == m_pushedStreams.end())
                m_pushedStreams.push_back({*pushed, 1});
            else
                ++known->count;
        }
    }
    if (m_lastLine.refusal)
        m_refusal = m_lastLine.refusal;
    // "Error while decoding stream #0:1: Invalid argument", once for each packet.
    if (const auto at =
            has(bitOf("Error while decoding stream #")) ? line.indexOf(u"Error while decoding stream #") : -1;
        at >= 0) {
        if (m_undecodedPackets++ == 0)
            m_undecodedStream = line.sliced(at + 28).toString().section(u':', 0, 1);
    }
    // A recording that was cut short or emptied under ffmpeg. A cut of a stream that begins between its key frames
    // says other things, and is no damage; nor is a packet cut short where recordings were joined.
    if (m_damage.isEmpty()
        && (ends(line, partialFile) || has(bitOf("Invalid data found when processing input"))
            || has(bitOf("File ended prematurely"))))
        m_damage = line.toString();
}

void EndStatistics::read(QStringView whole)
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
    // What ffmpeg chose for each output stream, as the report of the output tells it before the first packet: the rate
    // of a sound whose encoder takes the nearest that it can, as AC3 takes 32 kHz for 22.05 kHz.
    m_readsOutputReport = line.startsWith("Output #") || (m_readsOutputReport && line.startsWith(" "));
    // "Output #1, mp4, to '/o/a.mp4':"
    static const QRegularExpression outputFile(R"(^Output #(\d+), [^,]+, to '(.*)':$)");
    if (const QRegularExpressionMatch match = outputFile.match(line); match.hasMatch())
        m_outputNames[match.captured(1).toInt()] = match.captured(2);
    if (const QRegularExpressionMatch match = reported.match(line); m_readsOutputReport && match.hasMatch()) {
        if (match.captured(3) == "Audio")
            m_reportedRates[{match.captured(1).toInt(), match.captured(2).toInt()}] =
                rate.match(match.captured(4)).captured(1).toDouble();
        return;
    }
    if (const QRegularExpressionMatch match = stream.match(line); match.hasMatch()) {
        // Every version tells each stream's packets: a line without them was cut short, as where ffmpeg was killed as
        // it wrote its report, and counts nothing.
        const QString rest = match.captured(5);
        const QRegularExpressionMatch packetMatch = packets.match(rest);
        if (!packetMatch.hasMatch())
            return;
        std::vector<FileCount>& files = match.captured(1) == "Input" ? m_inputs : m_outputs;
        const auto file = match.captured(2).toUInt();
        StreamCount* found = streamAt(files, file, match.captured(3).toUInt());
        if (!found)
            return;
        StreamCount& count = *found;
        count.type = match.captured(4);
        count.packets = countIn(packetMatch.captured(1));
        count.bytes = countIn(packetMatch.captured(2));
        if (const QRegularExpressionMatch frameMatch = frames.match(rest); frameMatch.hasMatch())
            count.frames = countIn(frameMatch.captured(1));
        if (const QRegularExpressionMatch sampleMatch = samples.match(rest); sampleMatch.hasMatch())
            count.samples = countIn(sampleMatch.captured(1));
        if (const auto reportedRate = m_reportedRates.find({static_cast<int>(file), match.captured(3).toInt()});
            match.captured(1) == "Output" && reportedRate != m_reportedRates.end())
            count.rate = reportedRate->second;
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

void EndStatistics::keepOutputNamed(const QString& path)
{
    const auto named = std::ranges::find(m_outputNames, path, &std::map<int, QString>::value_type::second);
    if (m_outputs.size() < 2 || named == m_outputNames.end())
        return;
    const int kept = named->first;
    if (kept >= static_cast<int>(m_outputs.size()))
        return;
    m_outputs = {m_outputs[kept]};
    std::map<std::pair<int, int>, std::pair<int, int>> sources;
    for (const auto& [to, from] : m_sources) {
        if (to.first == kept)
            sources[{0, to.second}] = from;
    }
    m_sources = std::move(sources);
    m_outputNames = {{0, path}};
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

void EndStatistics::countPicturesOfInputAt(int index, double rate)
{
    if (index < 0 || index >= static_cast<int>(m_inputs.size()))
        return;
    for (StreamCount& stream : m_inputs[index].streams) {
        if (stream.type == "video" && countedRateReplaces(rate, stream.rate))
            stream.rate = rate;
    }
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

LoggedLine withoutLevel(QStringView line)
{
    // The level is the last of the names in brackets in front of the text: "[mp4 @ 0x1] [info] Starting second pass".
    for (qsizetype start = 0, end = nameEnd(line, 0); end > 0; start = end, end = nameEnd(line, end)) {
        const QStringView name = line.sliced(start, end - start);
        // By their lengths first, since most names in brackets are of ffmpeg's parts.
        bool isLevel = false;
        bool isVerbose = false;
        switch (name.size()) {
        case std::string_view("[info] ").size(): isLevel = begins(name, "[info] "); break;
        case std::string_view("[error] ").size():
            isVerbose = begins(name, "[debug] ") || begins(name, "[trace] ");
            isLevel = isVerbose || begins(name, "[error] ") || begins(name, "[fatal] ") || begins(name, "[panic] ")
                      || begins(name, "[quiet] ");
            break;
        case std::string_view("[warning] ").size():
            isVerbose = begins(name, "[verbose] ");
            isLevel = isVerbose || begins(name, "[warning] ");
            break;
        default: break;
        }
        if (isLevel)
            return {.speakers = line.first(start), .text = line.sliced(end), .isVerbose = isVerbose};
    }
    return {.text = line};
}

QStringView LoggedLine::whole(QString& room) const
{
    if (speakers.isEmpty())
        return text;
    room.resize(speakers.size() + text.size());
    std::copy(text.begin(), text.end(), std::copy(speakers.begin(), speakers.end(), room.begin()));
    return room;
}

QStringList statisticsOptions()
{
    return {"-loglevel", "level+verbose"};
}

namespace {

/// Of what ffmpeg tells at the verbose level, the user sees what it read and wrote: "  Input file #0 (a.wav):",
/// "  Output stream #0:0 (video): ..." and "  Total: 12 packets (3456 bytes) muxed".
bool isStatistics(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace())
        ++start;
    const QStringView text = line.sliced(start);
    for (const QStringView side : {u"Input ", u"Output "}) {
        if (text.startsWith(side)) {
            const QStringView rest = text.sliced(side.size());
            return rest.startsWith(u"file #") || rest.startsWith(u"stream #");
        }
    }
    if (!text.startsWith(u"Total: "))
        return false;
    const QStringView count = text.sliced(qstrlen("Total: "));
    const auto digits = std::ranges::find_if_not(count, [](QChar character) { return character.isDigit(); });
    return digits != count.begin() && count.sliced(digits - count.begin()).startsWith(u" packets");
}

/// Appends the whole lines of `all` to `shown` as the user would see them, and returns where its unfinished last line
/// begins. Most lines are shown as they stand: what is added at once is the text since the last level or hidden line.
qsizetype appendShownLines(QStringView all, QString& shown)
{
    qsizetype unchangedFrom = 0;
    qsizetype start = 0;
    for (qsizetype end = lineEndIn(all, start); end < all.size(); start = end + 1, end = lineEndIn(all, start)) {
        const LoggedLine line = withoutLevel(all.sliced(start, end - start));
        if (line.text.size() == end - start)
            continue;
        const bool isShown = !line.isVerbose || isStatistics(withoutSpeaker(line.text));
        const qsizetype unchangedTo = isShown ? start + line.speakers.size() : start;
        shown += all.sliced(unchangedFrom, unchangedTo - unchangedFrom);
        unchangedFrom = isShown ? line.text.data() - all.data() : end + 1;
    }
    shown += all.sliced(unchangedFrom, start - unchangedFrom);
    return start;
}

} // namespace

QString ConsoleLevels::shown(const QString& text)
{
    QString shown;
    shown.reserve(m_unfinished.size() + text.size());
    // Only the line that an earlier text began is joined to this one, not all that follows it: a flood comes in slices
    // of a megabyte, each of which ends within a line.
    qsizetype from = 0;
    if (!m_unfinished.isEmpty()) {
        from = std::min(lineEndIn(text, 0) + 1, text.size());
        m_unfinished += QStringView(text).first(from);
        m_unfinished.remove(0, appendShownLines(m_unfinished, shown));
    }
    if (m_unfinished.isEmpty()) {
        const QStringView rest = QStringView(text).sliced(from);
        m_unfinished = rest.sliced(appendShownLines(rest, shown)).toString();
    }
    // A line that never ends is shown as it comes, within the bound that the child keeps on a line.
    constexpr qsizetype longest = 64 << 10;
    if (m_unfinished.size() > longest) {
        const LoggedLine line = withoutLevel(m_unfinished);
        shown.append(line.speakers).append(line.text);
        m_unfinished.clear();
    }
    return shown;
}

QString ConsoleLevels::rest()
{
    QString shown;
    const LoggedLine line = withoutLevel(m_unfinished);
    if (!line.isVerbose)
        shown.append(line.speakers).append(line.text);
    m_unfinished.clear();
    return shown;
}

std::optional<QString> parseCropLine(QStringView line)
{
    if (!line.startsWith(u"[Parsed_cropdetect"))
        return std::nullopt;

    // A black picture gives negative sizes.
    static const QRegularExpression crop(R"(crop=[1-9]\d*:[1-9]\d*:\d+:\d+$)");
    return crop.match(line).captured();
}

std::optional<double> parsePeakLine(QStringView line)
{
    const QString peak = line.startsWith(u"[Parsed_volumedetect") ? field(line.toString(), "max_volume:") : QString();
    return peak.isEmpty() ? std::nullopt : std::optional(leadingNumber(peak));
}

} // namespace tovicut
