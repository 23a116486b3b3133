#include "support/read_back.h"

#include "support/programs.h"
#include "support/read_back_json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <tuple>

namespace tovicut {
namespace {

constexpr double silence = -90;
constexpr double levelSeconds = 4; ///< of sound read for the levels of its channels

struct Reader {
    QString path;
    QString ffmpeg;
    QString ffprobe;
};

/// The ffprobe of the ffmpeg in use where one lies beside it, or else the one on the search path.
QString ffprobeBeside(const QString& ffmpeg)
{
    if (ffmpeg.contains('/')) {
        const QString beside = QFileInfo(ffmpeg).dir().filePath("ffprobe");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    const QString found = QStandardPaths::findExecutable("ffprobe");
    return found.isEmpty() ? QStringLiteral("ffprobe") : found;
}

int complaintsIn(const QString& messages)
{
    int lines = 0;
    for (const QStringView line : QStringView(messages).split('\n')) {
        if (!line.trimmed().isEmpty())
            ++lines;
    }
    return lines;
}

double decibels(double value)
{
    const double level = value > 0 ? std::max(silence, 20 * std::log10(value)) : silence;
    return std::round(level * 10) / 10;
}

double rounded(double value, int decimals)
{
    const double scale = std::pow(10, decimals);
    return std::round(value * scale) / scale;
}

struct Frame {
    qint64 time = 0;
    qint64 length = 0;
    QByteArray hash;
};

struct Decoded {
    std::vector<Frame> frames;
    double timeBase = 1;
    int errors = 0;

    /// The first frame's time and the span from it to the last frame's end, in seconds.
    [[nodiscard]] std::pair<double, double> startAndSpan() const
    {
        if (frames.empty())
            return {0, 0};
        qint64 first = std::numeric_limits<qint64>::max();
        qint64 last = std::numeric_limits<qint64>::min();
        for (const Frame& frame : frames) {
            first = std::min(first, frame.time);
            last = std::max(last, frame.time + frame.length);
        }
        return {rounded(double(first) * timeBase, 4), rounded(double(last - first) * timeBase, 4)};
    }
};

/// The rows of ffmpeg's frame list: "stream, decoding time, time, length, bytes, hash", after a head of "#" lines.
std::vector<QList<QByteArray>> frameRows(const QByteArray& listed)
{
    std::vector<QList<QByteArray>> rows;
    for (const QByteArray& line : listed.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QList<QByteArray> fields = line.split(',');
        for (QByteArray& field : fields)
            field = field.trimmed();
        rows.push_back(fields);
    }
    return rows;
}

/// The frames of a frame list, by the list's own numbering of its streams, with the time base of each.
std::map<int, Decoded> framesListed(const QByteArray& listed)
{
    std::map<int, Decoded> decoded;
    for (const QByteArray& line : listed.split('\n')) {
        // "#tb 1: 1/48000"
        if (!line.startsWith("#tb"))
            continue;
        const qsizetype colon = line.indexOf(':');
        const QList<QByteArray> fraction = line.mid(colon + 1).trimmed().split('/');
        if (colon > 3 && fraction.size() == 2 && fraction[1].toLongLong() != 0)
            decoded[line.mid(3, colon - 3).trimmed().toInt()].timeBase =
                fraction[0].toDouble() / fraction[1].toDouble();
    }
    for (const QList<QByteArray>& fields : frameRows(listed)) {
        if (fields.size() >= 6)
            decoded[fields[0].toInt()].frames.push_back({fields[2].toLongLong(), fields[3].toLongLong(), fields[5]});
    }
    return decoded;
}

/// Stream `index` decoded alone, as a player's decoder of its kind meets it: the demuxer applies the edit lists, and
/// the decoder drops what they leave out.
Decoded decodedAlone(const Reader& reader, int index)
{
    const ProgramOutput out = runAndWait(reader.ffmpeg, {"-nostdin", "-v", "error", "-i", reader.path, "-map",
                                                         QString("0:%1").arg(index), "-f", "framemd5", "-"});
    Decoded decoded = framesListed(out.data)[0];
    decoded.errors = complaintsIn(out.messages);
    return decoded;
}

/// The streams `indices` decoded together in one run, as a player plays them: on one clock, from the file's start as
/// its demuxer gives it, so that a stream that a container begins late shows its lateness beside the others. Alone,
/// ffmpeg begins a stream of a transport or program stream (and on 7.1 of an Ogg) near 0 whatever its packets say.
/// Each stream's complaints are its own: where the run complains of anything and holds more than one stream, each is
/// decoded alone again to count them; where it fails before a stream gave anything, each is read alone.
std::map<int, Decoded> decodedTogether(const Reader& reader, const std::vector<int>& indices)
{
    if (indices.empty())
        return {};
    QStringList arguments{"-nostdin", "-v", "error", "-i", reader.path};
    for (const int index : indices)
        arguments << "-map" << QString("0:%1").arg(index);
    const ProgramOutput out = runAndWait(reader.ffmpeg, arguments + QStringList{"-f", "framemd5", "-"});
    std::map<int, Decoded> listed = framesListed(out.data);
    std::map<int, Decoded> decoded;
    for (size_t n = 0; n < indices.size(); ++n)
        decoded[indices[n]] = std::move(listed[int(n)]);
    const bool gaveEveryStream =
        std::ranges::all_of(decoded, [](const auto& stream) { return !stream.second.frames.empty(); });
    if (out.exitCode != 0 && !gaveEveryStream) {
        for (const int index : indices)
            decoded[index] = decodedAlone(reader, index);
        return decoded;
    }
    const int complaints = complaintsIn(out.messages);
    if (indices.size() == 1)
        decoded.begin()->second.errors = complaints;
    else if (complaints > 0) {
        for (const int index : indices)
            decoded[index].errors = decodedAlone(reader, index).errors;
    }
    return decoded;
}

/// The level of one tone over `part`, by Goertzel's filter: the amplitude of a sine of that pitch, in dB.
double toneLevel(const std::vector<float>& part, double tone, int rate)
{
    const double k = 2 * std::cos(2 * std::numbers::pi * tone / rate);
    double s1 = 0;
    double s2 = 0;
    for (const float x : part) {
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return decibels(2 * std::sqrt(std::max(power, 0.0)) / double(part.size()));
}

/// Each channel's level over the first seconds of the stream, and each tone's level in each channel. The sound is
/// decoded to floats in the stream's own layout: "-ac" would remix it to the usual layout of its count. The seconds
/// are the stream's own, from its first sample: "-t" would count them from the file's start, and miss a sound that
/// begins later.
void measureChannels(const Reader& reader, ReadStream& stream, const QList<double>& tones)
{
    const ProgramOutput out = runAndWait(
        reader.ffmpeg, {"-nostdin", "-v", "error", "-i", reader.path, "-map", QString("0:%1").arg(stream.index), "-af",
                        QString("atrim=duration=%1").arg(levelSeconds), "-f", "f32le", "-acodec", "pcm_f32le", "-"});
    const int channels = stream.channels;
    if (channels <= 0)
        return;
    const qsizetype count = out.data.size() / qsizetype(sizeof(float) * channels);
    std::vector<float> samples(size_t(count * channels));
    // A stream that decodes to nothing gives no bytes at all, and no address to copy from.
    if (!samples.empty())
        std::memcpy(samples.data(), out.data.constData(), samples.size() * sizeof(float));
    for (int channel = 0; channel < channels; ++channel) {
        std::vector<float> column;
        column.reserve(size_t(count));
        for (qsizetype n = 0; n < count; ++n)
            column.push_back(samples[size_t(n * channels + channel)]);
        double squares = 0;
        for (const float x : column)
            squares += double(x) * x;
        stream.levelsDb.push_back(column.empty() ? silence : decibels(std::sqrt(squares / double(column.size()))));
        if (tones.isEmpty() || column.empty())
            continue;
        // A second or half the sound, from a quarter in: past a fade-in and a filter's first samples.
        const size_t from = column.size() / 4;
        const size_t length = std::min(column.size() / 2, size_t(stream.sampleRate));
        const std::vector<float> part(column.begin() + qsizetype(from), column.begin() + qsizetype(from + length));
        std::map<double, double>& heard = stream.tonesDb.emplace_back();
        for (const double tone : tones)
            heard[tone] = part.empty() ? silence : toneLevel(part, tone, stream.sampleRate);
    }
}

ReadStream streamOf(const Reader& reader, const QJsonObject& probed, const Decoded& decoded, const QList<double>& tones)
{
    ReadStream stream;
    stream.index = probed["index"].toInt(-1);
    stream.kind = probed["codec_type"].toString();
    stream.codec = probed["codec_name"].toString();
    if (stream.kind == "video") {
        std::tie(stream.start, stream.seconds) = decoded.startAndSpan();
        stream.errors = decoded.errors;
        stream.width = probed["width"].toInt();
        stream.height = probed["height"].toInt();
        stream.sar = probed["sample_aspect_ratio"].toString();
        stream.dar = probed["display_aspect_ratio"].toString();
        stream.rate = probed["avg_frame_rate"].toString();
        stream.frames = int(decoded.frames.size());
        std::set<QByteArray> pictures;
        for (const Frame& frame : decoded.frames)
            pictures.insert(frame.hash);
        stream.distinct = int(pictures.size());
    } else if (stream.kind == "audio") {
        std::tie(stream.start, stream.seconds) = decoded.startAndSpan();
        stream.errors = decoded.errors;
        stream.sampleRate = probed["sample_rate"].toString().toInt();
        stream.channels = probed["channels"].toInt();
        stream.layout = probed["channel_layout"].toString();
        stream.samples = qRound64(stream.seconds * stream.sampleRate);
        if (stream.channels > 0 && stream.sampleRate > 0)
            measureChannels(reader, stream, tones);
    }
    return stream;
}

/// One second decoded from `at`, as a player sent there decodes it, with `choice` of the streams.
ProgramOutput decodedFrom(const Reader& reader, double at, const QStringList& choice, const QString& format)
{
    return runAndWait(reader.ffmpeg,
                      QStringList{"-nostdin", "-v", "error", "-ss", QString::number(at, 'f', 3), "-i", reader.path}
                          + choice + QStringList{"-t", "1", "-f", format, "-"});
}

void readAfterSeek(const Reader& reader, ReadBack& file)
{
    const double middle = std::isnan(file.statedSeconds) ? 0 : file.statedSeconds / 2;
    file.seekAt = rounded(middle, 3);
    const ProgramOutput all = decodedFrom(reader, middle, {}, "null");
    file.errorsAfterSeek = complaintsIn(all.messages);
    file.seekExit = all.exitCode;
    // A file may complain of nothing and give nothing: count what decodes there.
    for (const QList<QByteArray>& fields : frameRows(decodedFrom(reader, middle, {}, "framemd5").data))
        ++file.framesAfterSeek[fields[0].toInt()];
    // Each kind decoded alone: a picture decoder that lands between key frames complains until the next one, as any
    // player's does, which says nothing of the sound.
    if (!file.ofKind("audio").empty())
        file.audioErrorsAfterSeek = complaintsIn(decodedFrom(reader, middle, {"-map", "0:a"}, "null").messages);
    if (!file.ofKind("video").empty())
        file.videoErrorsAfterSeek = complaintsIn(decodedFrom(reader, middle, {"-map", "0:v"}, "null").messages);
}

ReadBack readOurselves(const Reader& reader, const QList<double>& tones)
{
    ReadBack file;
    const ProgramOutput probe =
        runAndWait(reader.ffprobe, {"-v", "error", "-show_streams", "-show_format", "-of", "json", reader.path});
    if (probe.exitCode != 0) {
        file.error = probe.messages.trimmed().right(400);
        if (file.error.isEmpty())
            file.error = QString("%1 did not run.").arg(reader.ffprobe);
        return file;
    }
    const QJsonObject probed = QJsonDocument::fromJson(probe.data).object();
    const QJsonObject format = probed["format"].toObject();
    file.readable = true;
    file.format = format["format_name"].toString();
    bool stated = false;
    file.statedSeconds = format["duration"].toString().toDouble(&stated);
    if (!stated)
        file.statedSeconds = std::numeric_limits<double>::quiet_NaN();
    const QJsonArray streams = probed["streams"].toArray();
    std::vector<int> decodable;
    for (const QJsonValue& stream : streams) {
        const QString kind = stream["codec_type"].toString();
        if (kind == "video" || kind == "audio")
            decodable.push_back(stream["index"].toInt());
    }
    std::map<int, Decoded> decoded = decodedTogether(reader, decodable);
    for (const QJsonValue& stream : streams)
        file.streams.push_back(streamOf(reader, stream.toObject(), decoded[stream["index"].toInt(-1)], tones));
    readAfterSeek(reader, file);
    return file;
}

ReadBack secondOpinion(const QString& program, const Reader& reader, const QList<double>& tones)
{
    QStringList arguments{reader.path, "--ffmpeg", reader.ffmpeg};
    if (!tones.isEmpty()) {
        QStringList hertz;
        for (const double tone : tones)
            hertz << QString::number(tone, 'g', 10);
        arguments << "--tones" << hertz.join(',');
    }
    const ProgramOutput output = runAndWait(program, arguments);
    ReadBack file = readBackOfJson(output.data);
    if (!file.readable && file.error.isEmpty())
        file.error = output.messages.isEmpty() ? QString("%1 printed nothing.").arg(program) : output.messages;
    return file;
}

} // namespace

std::vector<const ReadStream*> ReadBack::ofKind(const QString& kind) const
{
    std::vector<const ReadStream*> found;
    for (const ReadStream& stream : streams) {
        if (stream.kind == kind)
            found.push_back(&stream);
    }
    return found;
}

ReadBack readBack(const QString& path, const QList<double>& tones, const QString& ffmpeg)
{
    const QString program = ffmpeg.isEmpty() ? testFFmpeg() : ffmpeg;
    const Reader reader{.path = path, .ffmpeg = program, .ffprobe = ffprobeBeside(program)};
    const QString other = qEnvironmentVariable("TOVICUT_READBACK");
    return other.isEmpty() ? readOurselves(reader, tones) : secondOpinion(other, reader, tones);
}

QStringList soundOnFileClock(int track)
{
    return {"-map", "0:V?", "-c:v", "copy", "-map", QString("0:a:%1").arg(track)};
}

StoredChannels readBackChannels(const QString& path, const QList<double>& tones, const QString& ffmpeg)
{
    const QString program = ffmpeg.isEmpty() ? testFFmpeg() : ffmpeg;
    StoredChannels stored{.file = readBack(path, {}, program)};
    const auto sounds = stored.file.ofKind("audio");
    if (sounds.empty())
        return stored;
    // ffprobe of another version may name the layout otherwise: the version that decodes it says what a player hears.
    const QString told = runAndWait(program, {"-hide_banner", "-i", path}).messages;
    static const QRegularExpression layout(R"(Audio: .*? Hz, ([^,]+),)");
    stored.layout = layout.match(told).captured(1).trimmed();
    // A file that names no layout holds channels without names, whatever ffmpeg guesses of their count.
    // ffmpeg 5 tells "Guessed Channel Layout for Input Stream #0.1 : 5.1", ffmpeg 7 "[aist#0:1/pcm_s16le @ ...] Guessed
    // Channel Layout: 5.1".
    const QRegularExpression guessed(
        QString(R"(Guessed Channel Layout for Input Stream #0\.%1 :|aist#0:%1/[^\]]*\] Guessed Channel Layout)")
            .arg(sounds.front()->index));
    if (told.contains(guessed) && sounds.front()->channels > 2)
        stored.layout = QString("%1 channels").arg(sounds.front()->channels);
    const QTemporaryDir folder;
    const QString unnamed = folder.path() + "/channels.mkv";
    // Matroska's PCM names no layout, which the reader takes channel by channel as they are.
    const ProgramOutput decoded = runAndWait(
        program, {"-v", "error", "-nostdin", "-i", path, "-map", "0:a:0", "-c:a", "pcm_f32le", "-y", unnamed});
    const ReadBack channels = readBack(unnamed, tones, program);
    if (decoded.exitCode != 0 || channels.ofKind("audio").empty())
        return stored;
    stored.sound = *channels.ofKind("audio").front();
    stored.sound.layout = stored.layout;
    stored.sound.errors = sounds.front()->errors;
    stored.sound.seconds = sounds.front()->seconds;
    stored.sound.start = sounds.front()->start;
    return stored;
}

} // namespace tovicut
