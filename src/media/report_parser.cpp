#include "media/report_parser.h"

#include "base/numbers.h"
#include "base/text.h"
#include "media/ffmpeg_check.h"
#include "media/packet_count.h"
#include "media/stream_line.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace tovicut {
namespace {

qsizetype indentOf(const QString& line)
{
    return std::ranges::find_if(line, [](QChar character) { return character != ' '; }) - line.begin();
}

/// A tag's name and value are the file's own text, which could pose as any other line.
QStringList linesWithoutTags(const QString& report)
{
    QStringList lines;
    std::optional<qsizetype> headingIndent;
    for (const QString& line : linesOf(report)) {
        if (headingIndent && indentOf(line) > *headingIndent)
            continue;
        headingIndent.reset();
        if (sameText(line.trimmed(), "Metadata:"))
            headingIndent = indentOf(line);
        else
            lines << line;
    }
    return lines;
}

/// The position of the first field behind the codec that holds `unit`; beyond the last field when none does.
qsizetype positionOf(const QStringList& fields, const QString& unit)
{
    qsizetype position = 1;
    while (position < fields.size() && !containsText(fields[position], unit))
        ++position;
    return position;
}

QString fieldWith(const QStringList& fields, const QString& unit)
{
    return fields.value(positionOf(fields, unit));
}

void readDuration(const QString& line, SourceInfo& source)
{
    source.PlayTime = line.section(':', 1).section(',', 0, 0).trimmed();
    source.StartTime = textBetween(line, "start: ", ",").trimmed();
    const QString bitrate = textBetween(line, "bitrate: ", "kb/s");
    source.TotalBitRate = bitrate.isEmpty() ? QString() : bitrate + "kb/s";
}

/// "29.97" of the field that holds `unit`, "60k" as ffmpeg writes a thousand and more; empty where there is none.
QString rateWith(const QStringList& fields, const char* unit)
{
    return fieldWith(fields, unit).section(' ', 0, 0);
}

/// The rate at which ffmpeg converts the picture, as every version of it reports the file. The average ("fps") is
/// what a variable rate plays at, but some demuxers fill it with what is not the picture's rate: ffmpeg 7 gives DV of
/// any container the rate of its time base, "60k fps", beside "29.97 tbr"; GIF's average comes from its first delays
/// alone, in which each version reads another; and ffmpeg 7 puts its default of 25 in the place of a raw H.264 or HEVC
/// stream's own rate, which it then counts from the codec: in fields for H.264, twice the rate.
QString frameRateOf(const QStringList& fields, const QString& inputFormat)
{
    const QString average = rateWith(fields, " FPS");
    const QString base = rateWith(fields, " TBR");
    const QStringList formats = inputFormat.toLower().split(',');
    // GXF gives its field rate as the average, twice its frames'.
    const bool guessed = average.endsWith('K') || formats.contains("gif") || formats.contains("gxf");
    const bool rawStream = formats.contains("h264") || formats.contains("hevc");
    if (rawStream && !base.isEmpty() && base != average) {
        const double counted = base.toDouble() / (fields.value(0).startsWith("H264") ? 2 : 1);
        if (counted > 0 && average == "25")
            return numberText(std::round(counted * 100) / 100) + " FPS";
    }
    const QString rate = guessed || average.isEmpty() ? base : average;
    return rate.isEmpty() ? QString() : rate + " FPS";
}

void readVideo(const QString& line, SourceInfo& source)
{
    const QStringList fields = streamFieldsOf(line.toUpper());
    source.VideoStreams = line;
    source.VideoCodec = fields.value(0);
    source.VideoResolution = ParseResolution(line).toUpper();
    source.VideoSARDAR = ParseSARDAR(line).toUpper();
    source.VideoBitrate = fieldWith(fields, "KB/S").remove("MAX.").trimmed();
    source.VideoFPS = frameRateOf(fields, source.InputFormat);

    if (fields.size() > 1) {
        const bool isSize = !source.VideoResolution.isEmpty() && fields[1].startsWith(source.VideoResolution);
        source.VideoPixelFormat = isSize ? QString("NO PIXELFORMAT") : ' ' + fields[1];
    }
}

/// The layouts that ffmpeg guessed for streams whose file names no layout, by their streams: "0:1" gives "5.1".
/// "Guessed Channel Layout for Input Stream #0.1 : 5.1" in ffmpeg 5, "[aist#0:1/pcm_s16le @ 0x…] Guessed Channel
/// Layout: 5.1" in ffmpeg 7.
std::optional<std::pair<QString, QString>> guessedLayoutIn(const QString& line)
{
    static const std::array guesses{
        QRegularExpression(R"(Guessed Channel Layout for Input Stream #(\d+)\.(\d+) : (\S+))"),
        QRegularExpression(R"(\[aist#(\d+):(\d+)/[^\]]*\] Guessed Channel Layout: (\S+))")};
    for (const QRegularExpression& guess : guesses) {
        if (const QRegularExpressionMatch match = guess.match(line); match.hasMatch())
            return std::pair(match.captured(1) + ':' + match.captured(2), match.captured(3));
    }
    return std::nullopt;
}

/// A file that holds more than two channels without their names, as Matroska's PCM or a WAV without a channel mask,
/// is reported under the layout that ffmpeg guesses of the count, whose fourth channel of six or eight would be taken
/// as an LFE and cut to its lowest tones by every encoder. Its line names the count alone, as ffmpeg names channels
/// that it does not guess. One or two channels are mono and stereo by every convention.
QString withoutGuessedLayout(const QString& line, const QHash<QString, QString>& guessed)
{
    const auto found = guessed.constFind(ParseStreamId(line));
    if (found == guessed.cend())
        return line;
    const int channels = channelsOfLayout(*found);
    if (channels <= 2)
        return line;
    QString unnamed = line;
    const QRegularExpression layout(R"((\d+ Hz, ))" + QRegularExpression::escape(*found) + R"((,|$))");
    return unnamed.replace(layout, QString(R"(\1%1 channels\2)").arg(channels));
}

/// The values of the sound all come from the first track, which the job's row names: a value that it lacks is not
/// another track's.
void readAudio(const QString& line, SourceInfo& source)
{
    const bool isFirst = source.AudioStreams.isEmpty();
    source.AudioStreams += line.trimmed() + '\n';
    if (!isFirst)
        return;
    const QStringList fields = streamFieldsOf(line.toUpper());
    const QString sampleRate = fieldWith(fields, " HZ");
    source.AudioCodec = fields.value(0);
    source.AudioSampleRate = sampleRate;
    source.AudioChannels = fields.value(sampleRate.isEmpty() ? 1 : 2);
    source.AudioBitrate = fields.mid(positionOf(fields, "KB/S")).join(", ");
}

/// "displaymatrix: rotation of -90.00 degrees" gives 270; nothing for another line.
std::optional<int> turnOf(const QString& line)
{
    static const QRegularExpression turn(R"(^\s*display ?matrix: rotation of (-?\d+(\.\d+)?) degrees)",
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = turn.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    const int degrees = static_cast<int>(std::lround(match.captured(1).toDouble()));
    return (degrees % 360 + 360) % 360;
}

/// ffmpeg turns such a picture upright as it decodes, while the stream line tells how it is stored.
void swapWidthAndHeight(SourceInfo& source)
{
    static const QRegularExpression pair(R"((\d+)([X:])(\d+))");
    source.VideoResolution.replace(pair, R"(\3\2\1)");
    source.VideoSARDAR.replace(pair, R"(\3\2\1)");
}

/// A stream as the headers of ffmpeg's checksums describe it, "#media_type 0: video" and "#tb 0: 1/25", which ffmpeg
/// writes once for each stream.
struct ChecksumStream {
    QString index; ///< As each packet's line names it
    QString kind;  ///< "video", "audio", "subtitle" ...
    double tickNumerator = 0;
    double tickDenominator = 0; ///< 0 where no header gives the stream's clock
    [[nodiscard]] bool hasTick() const { return tickDenominator > 0; }
};

QList<ChecksumStream> checksumStreamsIn(const QString& checksums)
{
    static const QRegularExpression kind(R"(^#media_type (\d+): (\w+)\s*$)");
    static const QRegularExpression base(R"(^#tb (\d+): (\d+)/(\d+)\s*$)");
    QList<ChecksumStream> streams;
    const auto streamNamed = [&](const QString& index) -> ChecksumStream& {
        const auto found = std::ranges::find(streams, index, &ChecksumStream::index);
        return found != streams.end() ? *found : streams.emplaceBack(ChecksumStream{.index = index});
    };
    for (const QString& line : linesOf(checksums)) {
        if (!line.startsWith('#'))
            continue;
        if (const QRegularExpressionMatch found = kind.match(line); found.hasMatch()) {
            if (ChecksumStream& stream = streamNamed(found.captured(1)); stream.kind.isEmpty())
                stream.kind = found.captured(2);
        } else if (const QRegularExpressionMatch tick = base.match(line); tick.hasMatch()) {
            if (ChecksumStream& stream = streamNamed(tick.captured(1)); !stream.hasTick()) {
                stream.tickNumerator = tick.captured(2).toDouble();
                stream.tickDenominator = tick.captured(3).toDouble();
            }
        }
    }
    return streams;
}

/// The first stream of that kind, in the order in which the headers name them.
std::optional<ChecksumStream> firstOfKind(const QList<ChecksumStream>& streams, const QString& kind)
{
    const auto found = std::ranges::find(streams, kind, &ChecksumStream::kind);
    return found != streams.end() ? std::optional(*found) : std::nullopt;
}

/// Whether the sound's first packet is stamped well before the file's clock begins, where the checksums count from. An
/// Ogg's reader counts the packets of the first page back from its granule, and states the start as 0 where that comes
/// out below it: a camera whose first granule falls 4.3 s short of that page's samples stamps them from -4.3 s, and its
/// later pages, whose granules catch up, step back again and again, past the first seconds that the checksums hold.
bool soundBeginsBeforeClock(const QString& checksums, const ChecksumStream& sound)
{
    // An encoder's own lead, a frame or two that the file tells a player to skip, is no step: ffmpeg 7 hands over an
    // MP4's AAC at 8 kHz from -128 ms, marked to be dropped ("F=0x5").
    constexpr double leeway = 0.5;
    constexpr int dropped = 0x4;
    if (!sound.hasTick())
        return false;
    static const QRegularExpression flags(R"(F=0x([0-9a-fA-F]+))");
    for (const QString& line : linesOf(checksums)) {
        const QStringList cells = line.split(',');
        if (line.startsWith('#') || cells.size() < 3 || cells[0].trimmed() != sound.index)
            continue;
        if (const QRegularExpressionMatch flag = flags.match(line);
            flag.hasMatch() && (flag.captured(1).toInt(nullptr, 16) & dropped) != 0)
            continue;
        bool isTime = false;
        const double stamp = cells[2].trimmed().toDouble(&isTime);
        return isTime && stamp * sound.tickNumerator / sound.tickDenominator < -leeway;
    }
    return false;
}

/// Whether the sound's packets come in bunches: each lasts at least twice the step to the next one's start, as in a
/// camera's AVI whose header times its sound by a fraction of the frames that its chunks hold. ffmpeg says nothing of
/// it, and plays such packets over one another, in a fraction of their length.
bool soundPacketsOverlap(const QString& checksums, const ChecksumStream& sound)
{
    // A few pairs that overlap, as where recordings were joined, tell nothing: most of them must.
    constexpr int fewest = 8;
    std::optional<std::pair<double, double>> previous; // Its start, and its length
    int pairs = 0;
    int overlapping = 0;
    for (const QString& line : linesOf(checksums)) {
        const QStringList cells = line.split(',');
        if (line.startsWith('#') || cells.size() < 4 || cells[0].trimmed() != sound.index)
            continue;
        bool isStart = false;
        bool isLength = false;
        const double start = cells[1].trimmed().toDouble(&isStart);
        const double length = cells[3].trimmed().toDouble(&isLength);
        if (!isStart || !isLength)
            continue;
        if (previous && previous->second > 0 && start > previous->first) {
            ++pairs;
            overlapping += previous->second >= 2 * (start - previous->first) ? 1 : 0;
        }
        previous = {start, length};
    }
    return pairs >= fewest && overlapping * 2 > pairs;
}

} // namespace

SourceInfo parseReport(const QString& report)
{
    SourceInfo source;
    QStringList languages;
    QString latestStream;
    QHash<QString, QString> guessed;
    for (const QString& line : linesWithoutTags(report)) {
        if (const auto guess = guessedLayoutIn(line))
            guessed.insert(guess->first, guess->second);
        const StreamKind kind = streamKindOf(line);
        if (kind != StreamKind::None)
            latestStream = line;

        if (kind == StreamKind::Video && source.VideoStreams.isEmpty()) {
            readVideo(line, source);
        } else if (kind == StreamKind::Audio) {
            readAudio(withoutGuessedLayout(line, guessed), source);
        } else if (kind == StreamKind::Subtitle) {
            source.SubtitlesStreams += line + '\n';
            languages << ParseStreamLanguage(line);
        } else if (startsWithText(line.trimmed(), "Duration: ")) {
            readDuration(line, source);
        } else if (startsWithText(line, "Input #0, ") && source.InputFormat.isEmpty()) {
            source.InputFormat = line.sliced(10).section(", from ", 0, 0);
        } else if (const auto turn = turnOf(line); turn && latestStream == source.VideoStreams) {
            source.VideoRotation = *turn;
        }
    }
    if (source.VideoRotation % 180 == 90)
        swapWidthAndHeight(source);
    source.SubtitlesStreamsLanguages = languages.isEmpty() ? QString("N/A") : languages.join(' ');
    return source;
}

QString reportOfInput(const QString& text, int index)
{
    static const QRegularExpression anyInput(R"(^Input #(\d+), )", QRegularExpression::MultilineOption);
    static const QRegularExpression outputs(R"(^(Stream mapping:|Output #))", QRegularExpression::MultilineOption);
    // What comes before the first input's report is ffmpeg's own, and a warning tells nothing of the file.
    qsizetype start = index == 0 ? 0 : -1;
    qsizetype end = text.size();
    for (const QRegularExpressionMatch& input : anyInput.globalMatch(text)) {
        if (input.captured(1).toInt() == index) {
            start = input.capturedStart();
        } else if (start >= 0 && input.capturedStart() > start) {
            end = input.capturedStart();
            break;
        }
    }
    if (start < 0)
        return {};
    if (const QRegularExpressionMatch output = outputs.match(text, start); output.hasMatch())
        end = std::min(end, output.capturedStart());
    // ffmpeg tells the layouts that it guesses for the input's streams before their report.
    QStringList guesses;
    for (const QString& line : linesOf(text.first(start))) {
        if (const auto guess = guessedLayoutIn(line); guess && guess->first.section(':', 0, 0).toInt() == index)
            guesses << line;
    }
    return (guesses.isEmpty() ? QString() : guesses.join('\n') + '\n') + text.sliced(start, end - start);
}

QString codecParametersIn(const QString& checksums)
{
    static const QRegularExpression parameters(R"(^#extradata 0:\s*(\d+),\s*(0x[0-9a-f]+)\s*$)",
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : linesOf(checksums)) {
        if (const QRegularExpressionMatch match = parameters.match(line.trimmed()); match.hasMatch())
            return match.captured(1) + ' ' + match.captured(2).toLower();
    }
    return {};
}

double pictureRateIn(const QString& checksums)
{
    const std::optional<ChecksumStream> video = firstOfKind(checksumStreamsIn(checksums), "video");
    if (!video || !video->hasTick())
        return 0;
    std::vector<long long> times;
    for (const QString& line : linesOf(checksums)) {
        const QStringList cells = line.split(',');
        // By the times at which they are decoded: the last pictures to be shown of the first seconds may be later ones
        // of a stream with B-frames, the rest of whose group lies past the end.
        if (cells.size() > 2 && cells[0].trimmed() == video->index)
            times.push_back(cells[1].trimmed().toLongLong());
    }
    if (times.size() < 3)
        return 0;
    const auto [first, last] = std::ranges::minmax(times);
    const double seconds = static_cast<double>(last - first) * video->tickNumerator / video->tickDenominator;
    return seconds > 0 ? static_cast<double>(times.size() - 1) / seconds : 0;
}

namespace {

struct PacketTimes {
    long long decoded = 0;
    long long shown = 0;
};

/// The decoding and showing times of the video's packets in the list of checksums, in their order; none where it holds
/// no video.
QList<PacketTimes> pictureTimesIn(const QString& checksums)
{
    const std::optional<ChecksumStream> video = firstOfKind(checksumStreamsIn(checksums), "video");
    if (!video)
        return {};
    QList<PacketTimes> times;
    for (const QString& line : linesOf(checksums)) {
        const QStringList cells = line.split(',');
        if (cells.size() < 3 || cells[0].trimmed() != video->index)
            continue;
        times.push_back({cells[1].trimmed().toLongLong(), cells[2].trimmed().toLongLong()});
    }
    return times;
}

/// What ffmpeg's checksums give as the time of a packet that has none: the smallest number.
constexpr long long noTime = std::numeric_limits<long long>::min();

} // namespace

bool pictureDecodesAheadIn(const QString& checksums)
{
    // AVI stores no presentation times, which its reader then gives as the smallest number.
    return std::ranges::any_of(pictureTimesIn(checksums), [](const PacketTimes& packet) {
        return packet.decoded != noTime && packet.shown != noTime && packet.shown > packet.decoded;
    });
}

std::optional<double> keyPictureSecondsIn(const QString& checksums)
{
    const std::optional<ChecksumStream> video = firstOfKind(checksumStreamsIn(checksums), "video");
    if (!video || !video->hasTick())
        return std::nullopt;
    // "0,      -2002,          0,     1001,   355528, 0xd81135a9": a packet without flags is a key frame.
    std::optional<long long> first;
    for (const QString& line : linesOf(checksums)) {
        const QStringList cells = line.split(',');
        const bool isKey =
            std::ranges::none_of(cells, [](const QString& cell) { return cell.trimmed().startsWith(u"F="); });
        if (line.startsWith('#') || cells.size() < 6 || cells[0].trimmed() != video->index || !isKey)
            continue;
        const long long decoded = cells[1].trimmed().toLongLong();
        if (decoded == noTime)
            return std::nullopt;
        if (!first)
            first = decoded;
        else if (decoded > *first)
            return static_cast<double>(decoded - *first) * video->tickNumerator / video->tickDenominator;
    }
    return std::nullopt;
}

bool pictureShownAsDecodedIn(const QString& checksums)
{
    const QList<PacketTimes> times = pictureTimesIn(checksums);
    return !times.isEmpty() && std::ranges::all_of(times, [](const PacketTimes& packet) {
        return packet.decoded != noTime && packet.shown == packet.decoded;
    });
}

bool pictureLargerThanPacksIn(const QString& checksums)
{
    const std::optional<ChecksumStream> video = firstOfKind(checksumStreamsIn(checksums), "video");
    if (!video)
        return false;
    constexpr qint64 packBytes = 2048;
    bool any = false;
    for (const QString& line : linesOf(checksums)) {
        // "0,          0,          0,        1,    20136, 0x1f2e3d4c": the stream, its times, its duration and size.
        const QStringList cells = line.split(',');
        if (line.startsWith('#') || cells.size() < 5 || cells[0].trimmed() != video->index)
            continue;
        if (cells[4].trimmed().toLongLong() <= packBytes)
            return false;
        any = true;
    }
    return any;
}

bool pictureTimesOwnIn(const QString& checksums)
{
    const QList<PacketTimes> times = pictureTimesIn(checksums);
    std::optional<long long> first;
    for (const PacketTimes& packet : times) {
        if (packet.shown != noTime)
            first = std::min(first.value_or(packet.shown), packet.shown);
    }
    if (!first)
        return false;
    QSet<long long> shown;
    for (const PacketTimes& packet : times) {
        // One shown at its decoding time before the first picture's would be cut off with what precedes the start.
        const long long at = packet.shown != noTime ? packet.shown : packet.decoded;
        if (at == noTime || at < *first || shown.contains(at))
            return false;
        shown.insert(at);
    }
    return true;
}

namespace {

/// Whether a packet of the video that has no showing time has, at its decoding time, none, or that of a packet shown
/// then, or, where `beforeFirst` counts, one before the first picture's showing time.
bool pictureTimesMisplacedIn(const QString& checksums, bool beforeFirst)
{
    const QList<PacketTimes> times = pictureTimesIn(checksums);
    QSet<long long> shown;
    for (const PacketTimes& packet : times) {
        if (packet.shown != noTime)
            shown.insert(packet.shown);
    }
    if (shown.isEmpty())
        return false;
    const long long first = *std::ranges::min_element(shown);
    for (const PacketTimes& packet : times) {
        if (packet.shown != noTime)
            continue;
        if (packet.decoded == noTime || (beforeFirst && packet.decoded < first) || shown.contains(packet.decoded))
            return true;
        shown.insert(packet.decoded);
    }
    return false;
}

} // namespace

bool pictureTimesLostIn(const QString& checksums)
{
    return pictureTimesMisplacedIn(checksums, true);
}

bool pictureTimesTakenIn(const QString& checksums)
{
    return pictureTimesMisplacedIn(checksums, false);
}

std::optional<double> shortPictureIn(const QString& checksums, double copiedSeconds)
{
    QHash<QString, QString> kinds;
    QHash<QString, double> ticks;
    for (const ChecksumStream& stream : checksumStreamsIn(checksums)) {
        if ((stream.kind == "video" || stream.kind == "audio") && stream.hasTick()) {
            kinds.insert(stream.index, stream.kind);
            ticks.insert(stream.index, stream.tickNumerator / stream.tickDenominator);
        }
    }
    std::optional<double> begins;
    QHash<QString, double> ends;
    for (const QString& line : linesOf(checksums)) {
        const QStringList cells = line.split(',');
        const QString stream = cells.value(0).trimmed();
        if (cells.size() < 4 || line.startsWith('#') || !kinds.contains(stream) || !ticks.contains(stream))
            continue;
        // A packet that AVI stores without a presentation time is shown at its decoding time.
        constexpr long long noTime = std::numeric_limits<long long>::min();
        const long long presented = cells[2].trimmed().toLongLong();
        const long long at = presented != noTime ? presented : cells[1].trimmed().toLongLong();
        if (at == noTime)
            continue;
        const double tick = ticks.value(stream);
        const double shown = static_cast<double>(at) * tick;
        begins = std::min(begins.value_or(shown), shown);
        ends[kinds.value(stream)] =
            std::max(ends.value(kinds.value(stream)), shown + cells[3].trimmed().toDouble() * tick);
    }
    if (!begins || !ends.contains("video") || !ends.contains("audio"))
        return std::nullopt;
    const double picture = ends.value("video") - *begins;
    const double sound = ends.value("audio") - *begins;
    // The sound runs to the end of what was copied, and the picture stopped well before: a picture a frame or two
    // short of its sound is only how the two streams end.
    constexpr double wellBefore = 0.5;
    constexpr double toTheEnd = 0.1;
    if (sound < copiedSeconds - toTheEnd || picture > sound - wellBefore)
        return std::nullopt;
    return picture;
}

bool countedRateReplaces(double counted, double stated)
{
    constexpr double wellBelow = 0.9;
    return counted > 0 && counted < stated * wellBelow;
}

double countedFrameRateOf(const QString& videoLine, const QString& checksums)
{
    const QStringList fields = streamFieldsOf(videoLine.toUpper());
    bool isAverage = false;
    bool isBase = false;
    const double average = rateWith(fields, " FPS").toDouble(&isAverage);
    const double base = rateWith(fields, " TBR").toDouble(&isBase);
    if (!isAverage || !isBase || average <= 0 || !qFuzzyCompare(average, base))
        return 0;
    const double counted = pictureRateIn(checksums);
    return countedRateReplaces(counted, average) ? counted : 0;
}

bool soundNeedsStampingIn(const QString& text, const QString& checksums)
{
    if (!firstOfKind(checksumStreamsIn(checksums), "audio"))
        return false;
    // An Ogg stamps its sound by its samples, and each recording of a chain, as `cat` joins them, begins that count
    // again, at a rate that may be another one's: ffmpeg goes on at the first rate, or pushes the restarted stamps
    // forward, and the sound plays short. Stamped anew from its samples, a file that is one recording stays as it was.
    static const QRegularExpression ogg(R"(^Input #0, ogg, )", QRegularExpression::MultilineOption);
    return ogg.match(text).hasMatch() || soundStepsBackIn(text, checksums)
           || soundPacketsOverlap(checksums, *firstOfKind(checksumStreamsIn(checksums), "audio"));
}

bool soundStepsBackIn(const QString& text, const QString& checksums)
{
    const std::optional<ChecksumStream> sound = firstOfKind(checksumStreamsIn(checksums), "audio");
    if (!sound)
        return false;
    const int stream = sound->index.toInt();
    const bool pushed = std::ranges::any_of(linesOf(text), [&](const QString& line) {
        const auto pushedStream = streamPushedForward(line);
        return pushedStream && pushedStream->index == stream;
    });
    return pushed || soundBeginsBeforeClock(checksums, *sound);
}

std::optional<bool> soundBunchedIn(const QString& checksums)
{
    const std::optional<ChecksumStream> sound = firstOfKind(checksumStreamsIn(checksums), "audio");
    if (!sound)
        return std::nullopt;
    // ffmpeg moves a packet that steps back to the time of the one before, in checksums as in any output whose clock
    // may stand still: both count. A step back of more than a tenth of a second in a transport or program stream it
    // takes for a clock begun again, and moves the whole file's clock on instead.
    // A writer that takes no equal timestamps, as NUT's, stamps such a packet a tick or two after the one before, which
    // plays it as bunched up. A clock that stands still for a packet and then catches up plays each in its place.
    constexpr qint64 pushedTicks = 2;
    std::int64_t packets = 0;
    std::int64_t stepsBack = 0;
    std::int64_t pushed = 0;
    std::map<std::int64_t, std::int64_t> steps;
    std::optional<qint64> first;
    std::optional<qint64> previous;
    for (const QString& line : linesOf(checksums)) {
        const QStringList cells = line.split(',');
        if (line.startsWith('#') || cells.size() < 2 || cells[0].trimmed() != sound->index)
            continue;
        bool isTime = false;
        const qint64 decoded = cells[1].trimmed().toLongLong(&isTime);
        if (!isTime)
            continue;
        ++packets;
        if (previous) {
            stepsBack += decoded <= *previous ? 1 : 0;
            pushed += decoded > *previous && decoded - *previous <= pushedTicks ? 1 : 0;
            ++steps[decoded - *previous];
        }
        first = first.value_or(decoded);
        previous = decoded;
    }
    // Only the packets that the sound's span cannot hold at its usual step count, however they came to stand: a read
    // of part of a file begins and ends where its own clock does.
    if (stepsBack + pushed > 0 && previous)
        stepsBack = std::min(stepsBack + pushed, notAccountedFor(steps, *previous - *first));
    return isBunched(stepsBack, packets);
}

namespace {

/// The whole number that `text` begins with, and what follows it; none where it begins with no digit.
std::optional<std::pair<qint64, QStringView>> leadingWhole(QStringView text)
{
    const bool isNegative = text.startsWith(u'-');
    const QStringView digits = text.sliced(isNegative ? 1 : 0);
    const auto end = std::ranges::find_if_not(digits, [](QChar character) { return character.isDigit(); });
    const qsizetype length = end - digits.begin();
    // No timestamp of ours has more digits than this.
    constexpr qsizetype longest = 18;
    if (length == 0 || length > longest)
        return std::nullopt;
    const qint64 value = digits.first(length).toLongLong();
    return std::pair(isNegative ? -value : value, digits.sliced(length));
}

/// "previous: 3648, current: 262;" at the start of `text`: whether the second steps back from the first.
std::optional<bool> stepsBack(QStringView text)
{
    constexpr QStringView previous = u"previous: ";
    constexpr QStringView current = u", current: ";
    if (!text.startsWith(previous))
        return std::nullopt;
    const auto before = leadingWhole(text.sliced(previous.size()));
    if (!before || !before->second.startsWith(current))
        return std::nullopt;
    const auto after = leadingWhole(before->second.sliced(current.size()));
    if (!after || !after->second.startsWith(u';'))
        return std::nullopt;
    return after->first < before->first;
}

} // namespace

std::optional<PushedStream> streamPushedForward(const QString& line)
{
    // "Non-monotonous DTS in output stream 0:1; previous: 3648, current: 262; changing to 3648" in ffmpeg 5, and
    // "[aost#0:1/copy @ 0x…] Non-monotonic DTS; previous: 3648, current: 262; …" in ffmpeg 7. A timestamp that only
    // repeats the one before steps nowhere. ffmpeg may say this of every packet, so the line is read by hand.
    constexpr QStringView older = u"Non-monotonous DTS in output stream 0:";
    if (const qsizetype at = line.indexOf(older); at >= 0) {
        const auto stream = leadingWhole(QStringView(line).sliced(at + older.size()));
        if (stream && stream->first >= 0 && stream->second.startsWith(u"; ")
            && stepsBack(stream->second.sliced(2)).value_or(false))
            return PushedStream{static_cast<int>(stream->first), false};
    }
    constexpr QStringView newer = u"] Non-monotonic DTS; ";
    const qsizetype at = line.indexOf(newer);
    if (at < 0 || !stepsBack(QStringView(line).sliced(at + newer.size())).value_or(false))
        return std::nullopt;
    // The speaker in brackets just before, "[aost#0:1/copy @ 0x…" without its end.
    const qsizetype open = line.lastIndexOf(u'[', at);
    const QStringView speaker = QStringView(line).sliced(open + 1, at - open - 1);
    if (open < 0 || speaker.contains(u']') || speaker.size() < 2 || (speaker[0] != u'a' && speaker[0] != u'v')
        || !speaker.sliced(1).startsWith(u"ost#0:"))
        return std::nullopt;
    const auto stream = leadingWhole(speaker.sliced(qstrlen("aost#0:")));
    if (!stream || stream->first < 0 || !stream->second.startsWith(u'/'))
        return std::nullopt;
    return PushedStream{static_cast<int>(stream->first), speaker[0] == u'a'};
}

bool isMedia(const SourceInfo& source)
{
    return !source.VideoStreams.isEmpty() || !source.AudioStreams.isEmpty();
}

} // namespace tovicut
