/*
 * Runs ffprobe and ffmpeg as child processes and turns what they print into values a test can
 * compare. The ffprobe readers ask for JSON and wrap its objects in `ProbedFields`, which hands
 * out fields as text whatever their JSON type. The ffmpeg readers either take decoded pictures and
 * samples from standard output or search the log on standard error with patterns. The few
 * functions at the end of these paths work on pixels and samples alone and start no program.
 * Nothing is kept between calls but the path of ffprobe and the compiled patterns, so the order of
 * calls does not matter.
 */
#include "support/inspection.h"

#include "base/numbers.h"
#include "base/text.h"
#include "platform/special_folders.h"
#include "support/programs.h"
#include "support/read_back.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tovicut {

QString ProbedFields::operator[](const QString& name) const
{
    // ffprobe writes some fields as JSON numbers (width) and others as strings (duration). Going
    // through QVariant makes text of both, where QJsonValue::toString() alone would give an empty
    // string for a number.
    return m_fields[name].toVariant().toString();
}

QString ProbedFields::tag(const QString& name) const
{
    // Matroska writes its tags in upper case.
    const QJsonObject tags = m_fields["tags"].toObject();
    // The name as given wins; the upper-case spelling is tried only when it is missing, so "title"
    // also finds "TITLE".
    return tags[tags.contains(name) ? name : name.toUpper()].toString();
}

int ProbedFields::rotation() const
{
    // The rotation lies in one entry of the side data list, and other entries may come before it,
    // so the list is searched for the first that has the field.
    for (const auto& entry : m_fields["side_data_list"].toArray()) {
        if (const QJsonObject data = entry.toObject(); data.contains("rotation"))
            return data["rotation"].toInt();
    }
    return 0;
}

QString ProbedFile::codecs() const
{
    QStringList names;
    for (const auto* streams : {&video, &audio, &subtitles}) {
        for (const ProbedFields& stream : *streams)
            names << stream["codec_name"];
    }
    return names.join(' ');
}

QString ProbedFile::size() const
{
    // Takes the first video stream alone; a file without video gives an empty string rather than
    // "x".
    return video.empty() ? QString() : video[0]["width"] + 'x' + video[0]["height"];
}

std::vector<Cue> cuesOf(const QString& path)
{
    static const QString program = findProgram("ffprobe");
    const ProgramOutput output = runAndWait(program, {"-of", "json", "-select_streams", "s:0", "-show_entries",
                                                      "packet=pts_time,duration_time,size", path});
    std::vector<Cue> cues;
    for (const auto& entry : QJsonDocument::fromJson(output.data).object()["packets"].toArray()) {
        const ProbedFields packet(entry.toObject());
        // A text sample in MP4 starts with a two-byte length, so a packet of 2 bytes holds no text
        // and only ends the cue before it. A cue "Hi" takes 4 bytes and is kept.
        constexpr int emptyTextSize = 2;
        if (leadingInt(packet["size"]) > emptyTextSize) {
            // GXF stamps its picture with decoding times alone.
            const QString pts = packet["pts_time"];
            const double start = leadingNumber(pts.isEmpty() || pts == "N/A" ? packet["dts_time"] : pts);
            cues.push_back({start, start + leadingNumber(packet["duration_time"])});
        }
    }
    return cues;
}

// Asks for frames rather than packets: ffprobe decodes the stream and lists the pictures in the
// order they are shown, where packets come in decoding order.
std::vector<double> frameTimes(const QString& path)
{
    static const QString program = findProgram("ffprobe");
    const ProgramOutput output =
        runAndWait(program, {"-of", "json", "-select_streams", "v:0", "-show_entries", "frame=pts_time", path});
    std::vector<double> times;
    for (const auto& entry : QJsonDocument::fromJson(output.data).object()["frames"].toArray())
        times.push_back(leadingNumber(ProbedFields(entry.toObject())["pts_time"]));
    return times;
}

ProbedFile ffprobe(const QString& path)
{
    static const QString program = findProgram("ffprobe");
    const ProgramOutput output = runAndWait(program, {"-of", "json", "-show_format", "-show_streams", path});
    // Output that is no JSON parses to an empty object, so a failed probe ends as a file with
    // empty stream lists and needs no check of the exit code.
    const QJsonObject report = QJsonDocument::fromJson(output.data).object();

    ProbedFile file{.format = ProbedFields(report["format"].toObject())};
    file.seconds = leadingNumber(file.format["duration"]);
    const QJsonArray streams = report["streams"].toArray();
    for (const auto& entry : streams) {
        const ProbedFields stream(entry.toObject());
        if (stream["codec_type"] == "video")
            file.video.push_back(stream);
        else if (stream["codec_type"] == "audio")
            file.audio.push_back(stream);
        else if (stream["codec_type"] == "subtitle")
            file.subtitles.push_back(stream);
    }
    return file;
}

PacketSpans packetSpans(const QString& path)
{
    static const QString program = findProgram("ffprobe");
    const ProgramOutput output = runAndWait(
        program, {"-of", "json", "-show_entries", "packet=codec_type,pts_time,dts_time,duration_time", path});
    // `first` starts at infinity so that the first packet always lowers it. With no packet at all
    // `last` stays below it, and seconds() gives 0 instead of minus infinity.
    struct Reach {
        double first = qInf();
        double last = 0;
        [[nodiscard]] double seconds() const { return last > first ? last - first : 0; }
    };
    Reach all;
    Reach video;
    Reach audio;
    for (const auto& entry : QJsonDocument::fromJson(output.data).object()["packets"].toArray()) {
        const ProbedFields packet(entry.toObject());
        const bool isVideo = packet["codec_type"] == "video";
        if (!isVideo && packet["codec_type"] != "audio")
            continue;
        // GXF stamps its picture with decoding times alone, and a program stream leaves some pictures without any,
        // which a player shows between their neighbours: such a packet tells no time.
        const QString pts = packet["pts_time"];
        const QString time = pts.isEmpty() || pts == "N/A" ? packet["dts_time"] : pts;
        if (time.isEmpty() || time == "N/A")
            continue;
        const double start = leadingNumber(time);
        const double end = start + leadingNumber(packet["duration_time"]);
        // Each packet widens the common span and that of its own kind. Minimum and maximum are
        // needed because packets come in decoding order: video from 0 to 2 and sound from 0.5 to
        // 2.5 give 2.5 for all and 2 for each kind.
        for (Reach* reach : {&all, isVideo ? &video : &audio}) {
            reach->first = std::min(reach->first, start);
            reach->last = std::max(reach->last, end);
        }
    }
    return {all.seconds(), video.seconds(), audio.seconds()};
}

double packetSeconds(const QString& path, const QString& kind)
{
    const PacketSpans spans = packetSpans(path);
    // Anything but "video" or "audio", the default empty kind included, gives the common span.
    return kind == "video" ? spans.video : kind == "audio" ? spans.audio : spans.all;
}

bool decodesCleanly(const QString& path)
{
    const ProgramOutput output =
        runAndWait(testFFmpeg(), {"-v", "error", "-i", path, "-map", "0:v?", "-map", "0:a?", "-f", "null", "-"});
    // The exit code is not enough, since ffmpeg can pass over damaged data and still end with 0.
    // At "-v error" whatever it prints is a complaint.
    return output.exitCode == 0 && output.messages.isEmpty();
}

QImage frameAt(const QString& path, double seconds)
{
    // With "-ss" behind "-i", ffmpeg decodes from the start and drops frames up to that time,
    // which is slower than a seek but does not depend on key frames. A time past the end gives no
    // bitmap and so a null image.
    return QImage::fromData(
        runFFmpeg({"-i", path, "-ss", numberText(seconds), "-frames:v", "1", "-c:v", "bmp", "-f", "image2pipe", "-"}));
}

std::vector<QImage> framesNumbered(const QString& path, const std::vector<int>& numbers)
{
    // The numbers 0 and 5 become "eq(n\,0)+eq(n\,5)", which is not zero for either frame. The
    // backslash keeps the comma from ending the filter. Frames come back in the order of the file,
    // and a number given twice yields one frame.
    QStringList chosen;
    for (const int number : numbers)
        chosen << QString(R"(eq(n\,%1))").arg(number);
    const QByteArray bitmaps = runFFmpeg({"-i", path, "-vf", "select=" + chosen.join('+'), "-fps_mode", "passthrough",
                                          "-c:v", "bmp", "-f", "image2pipe", "-"});
    std::vector<QImage> frames;
    // Each bitmap tells its own length.
    for (qsizetype at = 0; at + 6 <= bitmaps.size();) {
        const auto length = qFromLittleEndian<quint32>(bitmaps.constData() + at + 2);
        frames.push_back(QImage::fromData(bitmaps.mid(at, length)));
        at += std::max<qsizetype>(length, 6);
    }
    return frames;
}

QRect pictureIn(const QImage& frame)
{
    // A null rectangle united with a pixel becomes that pixel, so the result is the smallest box
    // around all pixels above the threshold, and stays null for a frame that is black throughout.
    QRect picture;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixelColor(x, y).lightness() > 40)
                picture |= QRect(x, y, 1, 1);
        }
    }
    return picture;
}

bool isUpright(const QImage& frame, const QRect& picture)
{
    // Looks one pixel inside the edges, where blending with a bar matters less: a picture in rows
    // 10 to 57 is read at rows 11 and 56.
    const QPoint top(picture.center().x(), picture.top() + 1);
    const QPoint bottom(picture.center().x(), picture.bottom() - 1);
    return frame.pixelColor(top).blue() > 150 && frame.pixelColor(bottom).red() > 150;
}

std::vector<double> soundOnsets(const QString& path)
{
    // silencedetect reports in ffmpeg's ordinary log, so this cannot go through runFFmpeg(), which
    // silences all but errors.
    const ProgramOutput output =
        runAndWait(testFFmpeg(), {"-i", path, "-map", "0:a:0", "-af", "silencedetect=d=0.1", "-f", "null", "-"});
    static const QRegularExpression end(R"(silence_end: (-?[\d.]+))");
    std::vector<double> onsets;
    for (const QRegularExpressionMatch& match : end.globalMatch(output.messages))
        onsets.push_back(match.captured(1).toDouble());
    return onsets;
}

double firstHeard(const QString& path, int index, double start)
{
    const ProgramOutput found =
        runAndWait(testFFmpeg(), QStringList{"-nostdin", "-i", path} + soundOnFileClock(index)
                                     + QStringList{"-af", "silencedetect=n=-50dB:d=0.005", "-f", "null", "-"});
    static const QRegularExpression silenceStart(R"(silence_start: (-?[0-9.]+))");
    static const QRegularExpression silenceEnd(R"(silence_end: (-?[0-9.]+))");
    // Only the first silence counts. With `start` 0.5, a silence from 0.501 to 0.8 gives 0.8,
    // while one that begins at 1.2 lies behind the first sound and gives 0.5.
    const QRegularExpressionMatch from = silenceStart.match(found.messages);
    const QRegularExpressionMatch to = silenceEnd.match(found.messages);
    constexpr double rounding = 0.002;
    return from.hasMatch() && to.hasMatch() && from.captured(1).toDouble() <= start + rounding
               ? to.captured(1).toDouble()
               : start;
}

double rateOf(const QString& fraction)
{
    const QStringList parts = fraction.split('/');
    // A plain "25" has no second part and is divided by 1; "0/0" gives 0 instead of a division by
    // zero.
    const double denominator = parts.value(1, "1").toDouble();
    return denominator > 0 ? parts.value(0).toDouble() / denominator : 0;
}

double peakVolume(const QString& path, const QString& before)
{
    const ProgramOutput output =
        runAndWait(testFFmpeg(), {"-i", path, "-vn", "-af", before + ",volumedetect", "-f", "null", "-"});
    const QString peak = textBetween(output.messages, "max_volume: ", " dB");
    // NaN where no volume was reported: it compares false with every bound, so a missing
    // measurement cannot pass for a quiet one.
    return peak.isEmpty() ? qQNaN() : leadingNumber(peak);
}

DecodedSound decodedSound(const QString& path)
{
    const ProgramOutput decoded = runAndWait(
        testFFmpeg(), {"-hide_banner", "-i", path, "-map", "0:a:0", "-c:a", "pcm_f32le", "-f", "f32le", "-"});
    // "Audio: pcm_f32le, 48000 Hz, 5.1(side), flt" of the output, which is the last stream that ffmpeg tells.
    static const QRegularExpression stream(R"(Stream #0:\d+[^:]*: Audio: [^\n]*?, (\d+) Hz, ([^,\n]+(?:\([^)]*\))?))");
    QRegularExpressionMatch match;
    for (const QRegularExpressionMatch& each : stream.globalMatch(decoded.messages))
        match = each;
    DecodedSound sound;
    if (decoded.exitCode != 0 || !match.hasMatch())
        return sound;
    sound.rate = match.captured(1).toInt();
    sound.layout = match.captured(2).trimmed();
    sound.layoutGuessed = decoded.messages.contains("Guessed Channel Layout");
    static const QRegularExpression counted(R"(^(\d+) channels)");
    const QRegularExpressionMatch count = counted.match(sound.layout);
    static const QHash<QString, int> named{{"mono", 1}, {"stereo", 2}};
    int channels = count.hasMatch() ? count.captured(1).toInt() : named.value(sound.layout);
    // Neither a count nor one of the two common names matched, as value() gives 0 for an unknown
    // name. The row "5.1(side) FL+FR+FC+LFE+SL+SR" then splits into 6 channels; the name is
    // escaped because its dot and brackets mean something in a pattern.
    if (channels == 0) {
        // A layout by its name: ffmpeg lists its channels.
        const QString layouts = QString::fromUtf8(runAndWait(testFFmpeg(), {"-hide_banner", "-layouts"}).data);
        const QRegularExpression row("^" + QRegularExpression::escape(sound.layout) + R"(\s+([A-Z0-9+]+)$)",
                                     QRegularExpression::MultilineOption);
        channels = static_cast<int>(row.match(layouts).captured(1).split('+', Qt::SkipEmptyParts).size());
    }
    if (channels <= 0)
        return sound;
    const auto* samples = reinterpret_cast<const float*>(decoded.data.constData());
    // The samples are interleaved: in stereo, sample 7 is frame 3 of channel 1. The division drops
    // an incomplete last frame.
    const std::size_t frames = static_cast<std::size_t>(decoded.data.size()) / sizeof(float) / std::size_t(channels);
    sound.channels.assign(std::size_t(channels), std::vector<float>(frames));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < std::size_t(channels); ++channel)
            sound.channels[channel][frame] = samples[frame * std::size_t(channels) + channel];
    }
    return sound;
}

double toneAmplitude(const std::vector<float>& samples, int rate, double pitch, double from, double to)
{
    // Both ends are clamped to the samples there are, so a span past the end gives 0. Neither time
    // may be negative, as the cast to an unsigned type would be undefined.
    const std::size_t first = std::min(samples.size(), static_cast<std::size_t>(from * rate));
    const std::size_t last = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    if (last <= first)
        return 0;
    double re = 0;
    double im = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double phase = 2 * std::numbers::pi * pitch * double(i - first) / rate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    // Sums against cosine and sine together make the result independent of the tone's phase. Over
    // whole periods a sine of amplitude 0.5 sums to half of 0.5 per sample, hence the factor 2; a
    // span that cuts a period short is slightly off.
    return 2 * std::hypot(re, im) / double(last - first);
}

} // namespace tovicut
