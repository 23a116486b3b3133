/*
 * Carries a ReadBack to JSON and back. The writing half and the reading half name the same keys
 * separately, so a key renamed in one must be renamed in the other. Writing leaves out what does
 * not apply: an unreadable file gets its path, the flag and the error, and a stream gets the
 * fields of its kind. Reading fills such gaps with zeros, empty strings and empty lists. The path
 * is written but not read back.
 */
#include "support/read_back_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace tovicut {
namespace {

/// A tone's name as a key: "440", "1234.5".
QString toneName(double tone)
{
    return QString::number(tone, 'g', 10);
}

QJsonObject jsonOf(const ReadStream& stream)
{
    QJsonObject fields{{"index", stream.index}, {"kind", stream.kind}, {"codec", stream.codec}};
    if (stream.kind == "video") {
        fields["width"] = stream.width;
        fields["height"] = stream.height;
        fields["sar"] = stream.sar;
        fields["dar"] = stream.dar;
        fields["rate"] = stream.rate;
        fields["frames"] = stream.frames;
        fields["distinct"] = stream.distinct;
    } else if (stream.kind == "audio") {
        fields["channels"] = stream.channels;
        // Null stands for a layout without a name, and toString() makes it an empty string again.
        fields["layout"] = stream.layout.isEmpty() ? QJsonValue() : QJsonValue(stream.layout);
        fields["sample_rate"] = stream.sampleRate;
        fields["samples"] = stream.samples;
        QJsonArray levels;
        for (const double level : stream.levelsDb)
            levels.append(level);
        fields["levels_db"] = levels;
        if (!stream.tonesDb.empty()) {
            QJsonArray channels;
            for (const std::map<double, double>& heard : stream.tonesDb) {
                QJsonObject tones;
                for (const auto& [tone, level] : heard)
                    tones[toneName(tone)] = level;
                channels.append(tones);
            }
            fields["tones_db"] = channels;
        }
    } else {
        // Subtitles, data and the like stop at index, kind and codec, so their seconds, start and
        // errors read back as 0.
        return fields;
    }
    fields["seconds"] = stream.seconds;
    fields["start"] = stream.start;
    fields["errors"] = stream.errors;
    return fields;
}

ReadStream streamOf(const QJsonObject& fields)
{
    ReadStream stream;
    // 0 is a real stream's index, so a missing one becomes -1 instead.
    stream.index = fields["index"].toInt(-1);
    stream.kind = fields["kind"].toString();
    stream.codec = fields["codec"].toString();
    stream.errors = fields["errors"].toInt();
    stream.seconds = fields["seconds"].toDouble();
    stream.start = fields["start"].toDouble();
    stream.width = fields["width"].toInt();
    stream.height = fields["height"].toInt();
    stream.sar = fields["sar"].toString();
    stream.dar = fields["dar"].toString();
    stream.rate = fields["rate"].toString();
    stream.frames = fields["frames"].toInt();
    stream.distinct = fields["distinct"].toInt();
    stream.channels = fields["channels"].toInt();
    stream.layout = fields["layout"].toString();
    stream.sampleRate = fields["sample_rate"].toInt();
    // 64 bits, since an int is full after 2147483647 samples, about 12.4 hours at 48000 Hz.
    stream.samples = fields["samples"].toInteger();
    for (const QJsonValue& level : fields["levels_db"].toArray())
        stream.levelsDb.push_back(level.toDouble());
    for (const QJsonValue& channel : fields["tones_db"].toArray()) {
        // Added before its tones are read, so that a channel with none still keeps its place and
        // the later ones keep their numbers.
        std::map<double, double>& heard = stream.tonesDb.emplace_back();
        const QJsonObject tones = channel.toObject();
        for (auto tone = tones.begin(); tone != tones.end(); ++tone)
            heard[tone.key().toDouble()] = tone.value().toDouble();
    }
    return stream;
}

} // namespace

QByteArray readBackJson(const QString& path, const ReadBack& file)
{
    QJsonObject fields{{"file", path}, {"readable", file.readable}};
    if (!file.readable) {
        fields["error"] = file.error;
        return QJsonDocument(fields).toJson();
    }
    fields["format"] = file.format;
    // A length that the container does not state is null (NaN is not JSON).
    fields["stated_seconds"] = std::isnan(file.statedSeconds) ? QJsonValue() : QJsonValue(file.statedSeconds);
    QJsonArray streams;
    for (const ReadStream& stream : file.streams)
        streams.append(jsonOf(stream));
    fields["streams"] = streams;
    QJsonObject frames;
    // JSON keys are text: 25 frames of stream 0 become "0": 25, and the reader undoes it with
    // toInt().
    for (const auto& [index, count] : file.framesAfterSeek)
        frames[QString::number(index)] = count;
    QJsonObject seek{
        {"at", file.seekAt}, {"errors", file.errorsAfterSeek}, {"exit", file.seekExit}, {"frames", frames}};
    // The key is there only when the optional holds a value, which keeps "no sound in the file"
    // apart from "sound with 0 errors".
    if (file.audioErrorsAfterSeek)
        seek["audio_errors"] = *file.audioErrorsAfterSeek;
    if (file.videoErrorsAfterSeek)
        seek["video_errors"] = *file.videoErrorsAfterSeek;
    fields["after_seek"] = seek;
    return QJsonDocument(fields).toJson();
}

ReadBack readBackOfJson(QByteArray text)
{
    ReadBack result;
    // Another reader may write a claim that the container does not make as a bare NaN, which is not JSON.
    text.replace(": NaN", ": null").replace(": Infinity", ": null").replace(": -Infinity", ": null");
    const QJsonObject file = QJsonDocument::fromJson(text).object();
    // Text that does not parse and a top level that is no object both arrive here as an empty
    // object.
    if (file.isEmpty())
        return result;
    result.readable = file["readable"].toBool();
    result.error = file["error"].toString();
    result.format = file["format"].toString();
    const QJsonValue stated = file["stated_seconds"];
    result.statedSeconds = stated.isDouble() ? stated.toDouble() : std::numeric_limits<double>::quiet_NaN();
    for (const QJsonValue& stream : file["streams"].toArray())
        result.streams.push_back(streamOf(stream.toObject()));
    // Without this object the fields below become 0, for which decodesAfterSeek() is true, so
    // `readable` has to be asked first.
    const QJsonObject seek = file["after_seek"].toObject();
    result.seekAt = seek["at"].toDouble();
    result.errorsAfterSeek = seek["errors"].toInt();
    result.seekExit = seek["exit"].toInt();
    if (seek.contains("audio_errors"))
        result.audioErrorsAfterSeek = seek["audio_errors"].toInt();
    if (seek.contains("video_errors"))
        result.videoErrorsAfterSeek = seek["video_errors"].toInt();
    const QJsonObject frames = seek["frames"].toObject();
    for (auto count = frames.begin(); count != frames.end(); ++count)
        result.framesAfterSeek[count.key().toInt()] = count.value().toInt();
    return result;
}

} // namespace tovicut
