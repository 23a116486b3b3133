#include "support/read_back.h"

#include "support/programs.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace tovicut {
namespace {

ReadStream streamOf(const QJsonObject& fields)
{
    ReadStream stream;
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
    for (const QJsonValue& level : fields["levels_db"].toArray())
        stream.levelsDb.push_back(level.toDouble());
    for (const QJsonValue& channel : fields["tones_db"].toArray()) {
        std::map<double, double>& heard = stream.tonesDb.emplace_back();
        const QJsonObject tones = channel.toObject();
        for (auto tone = tones.begin(); tone != tones.end(); ++tone)
            heard[tone.key().toDouble()] = tone.value().toDouble();
    }
    return stream;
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

QString readBackProgram()
{
    return qEnvironmentVariable("TOVICUT_READBACK", QStringLiteral(TOVICUT_SHARED_FOLDER "/readback"));
}

ReadBack readBack(const QString& path, const QList<double>& tones, const QString& ffmpeg)
{
    QStringList arguments{path, "--ffmpeg", ffmpeg.isEmpty() ? testFFmpeg() : ffmpeg};
    if (!tones.isEmpty()) {
        QStringList hertz;
        for (const double tone : tones)
            hertz << QString::number(tone, 'g', 10);
        arguments << "--tones" << hertz.join(',');
    }
    const ProgramOutput output = runAndWait(readBackProgram(), arguments);
    ReadBack result;
    // The reader writes a claim that the container does not make as a bare NaN, which is not JSON.
    QByteArray text = output.data;
    text.replace(": NaN", ": null").replace(": Infinity", ": null").replace(": -Infinity", ": null");
    const QJsonObject file = QJsonDocument::fromJson(text).object();
    if (file.isEmpty()) {
        result.error = output.messages.isEmpty() ? QStringLiteral("The reader printed nothing.") : output.messages;
        return result;
    }
    result.readable = file["readable"].toBool();
    result.error = file["error"].toString();
    result.format = file["format"].toString();
    const QJsonValue stated = file["stated_seconds"];
    result.statedSeconds = stated.isDouble() ? stated.toDouble() : std::numeric_limits<double>::quiet_NaN();
    for (const QJsonValue& stream : file["streams"].toArray())
        result.streams.push_back(streamOf(stream.toObject()));
    const QJsonObject seek = file["after_seek"].toObject();
    result.seekAt = seek["at"].toDouble();
    result.errorsAfterSeek = seek["errors"].toInt();
    result.seekExit = seek["exit"].toInt();
    return result;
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
