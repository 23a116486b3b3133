#include "support/clips.h"

#include "base/numbers.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTime>
#include <QTransform>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <unistd.h>

namespace tovicut {
namespace {

QString videoSource(const Clip& clip)
{
    const QString source = clip.picture.section(',', 0, 0);
    const QString filters = clip.picture.mid(source.size());
    return source + (source.contains('=') ? ':' : '=') + "size=" + clip.size + ":rate=" + clip.rate + filters
           + (clip.droppedFrames ? R"(,select=not(eq(mod(n\,9)\,4)))" : "") + ",format=yuv420p";
}

QStringList delayed(double seconds)
{
    return seconds > 0 ? QStringList{"-itsoffset", numberText(seconds)} : QStringList();
}

/// Rewrites the first sound's stream header of an AVI, through `change` given its scale, which its rate and its start
/// follow, and keeps `keep` of the file's bytes. The header is "strh", its size, "auds", then its handler, flags,
/// priority, language, initial frames, scale, rate and start.
void rewriteAviSoundHeader(const QString& path, double keep, const std::function<void(uchar*)>& change)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("The AVI could not be opened again.");
    QByteArray bytes = file.readAll();
    constexpr qsizetype scaleAfterType = 20;
    const qsizetype type = bytes.indexOf("auds");
    if (type < 8 || bytes.mid(type - 8, 4) != "strh" || bytes.size() < type + scaleAfterType + 12)
        throw std::runtime_error("The AVI holds no sound header.");
    change(reinterpret_cast<uchar*>(bytes.data() + type + scaleAfterType));
    file.seek(0);
    file.write(bytes.first(static_cast<qsizetype>(static_cast<double>(bytes.size()) * keep)));
    file.resize(file.pos());
}

QString cueTime(double seconds)
{
    return QTime::fromMSecsSinceStartOfDay(qRound(seconds * 1000)).toString("hh:mm:ss,zzz");
}

/// Everything that makes the clip what it is.
QByteArray fingerprintOf(const Clip& clip)
{
    const QStringList parts{numberText(clip.seconds),
                            clip.size,
                            clip.rate,
                            clip.picture,
                            clip.sounds.join('|'),
                            clip.subtitleFiles.join('|'),
                            clip.options.join('|'),
                            numberText(clip.pictureStart),
                            numberText(clip.soundStart),
                            numberText(clip.soundEndsEarly),
                            clip.droppedFrames ? "dropped" : "",
                            testFFmpeg()};
    return QCryptographicHash::hash(parts.join('\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

} // namespace

QString sharedClip(const QString& name, const Clip& clip)
{
    const QString folder = QFileInfo("/proc/self/exe").canonicalPath() + "/shared-clips";
    const QString path = QString("%1/%2-%3").arg(folder, QString::fromLatin1(fingerprintOf(clip)), name);
    if (QFileInfo::exists(path))
        return path;
    // Made aside and renamed, so that a test that runs beside this one finds the whole file or none.
    const QString made = makeClip(name, clip);
    const QString aside = QString("%1.%2.part").arg(path).arg(::getpid());
    if (!QDir().mkpath(folder) || !QFile::copy(made, aside) || ::rename(qPrintable(aside), qPrintable(path)) != 0)
        throw std::runtime_error("Could not keep " + path.toStdString());
    return path;
}

QStringList clipArguments(const Clip& clip)
{
    QStringList sources = clip.sounds;
    if (!clip.picture.isEmpty())
        sources.prepend(videoSource(clip));

    QStringList arguments;
    for (const QString& source : sources) {
        const bool isPicture = source == sources.first() && !clip.picture.isEmpty();
        arguments << delayed(isPicture ? clip.pictureStart : clip.soundStart) << "-f"
                  << "lavfi"
                  << "-t" << numberText(isPicture ? clip.seconds : clip.seconds - clip.soundStart - clip.soundEndsEarly)
                  << "-i" << source;
    }
    for (const QString& file : clip.subtitleFiles)
        arguments << "-i" << file;
    for (qsizetype input = 0; input < sources.size() + clip.subtitleFiles.size(); ++input)
        arguments << "-map" << QString::number(input);

    if (clip.droppedFrames)
        arguments << "-fps_mode"
                  << "vfr";
    return arguments + clip.options;
}

QString makeClip(const QString& name, const Clip& clip)
{
    const QString path = scratchPath(name);
    runFFmpeg(clipArguments(clip) + QStringList{path});
    // As a recording finished a while ago: one written a moment ago may still be being written, and its conversion is
    // judged only once it has stood still for a moment.
    QFile made(path);
    if (!made.open(QIODevice::ReadOnly)
        || !made.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime))
        throw std::runtime_error(("Cannot date " + path).toStdString());
    return path;
}

Clip phoneCut()
{
    return {.seconds = 1,
            .size = "1280x720",
            .rate = "30",
            .options = {"-c:a", "aac"},
            .soundStart = 0.009,
            .soundEndsEarly = -0.012};
}

Clip programStream()
{
    return {.seconds = 1.5,
            .size = "640x480",
            .rate = "30000/1001",
            .options = {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob", "-output_ts_offset", "0.52"},
            .soundEndsEarly = 0.1};
}

Clip jumpingSound(double seconds)
{
    return {.seconds = seconds,
            .size = "160x120",
            .rate = "30",
            .sounds = {"sine=frequency=500:sample_rate=44100"},
            .options = {"-c:v", "libtheora", "-c:a", "libvorbis", "-bsf:a", "setts=ts=PTS-floor(N/8)*4410",
                        "-page_duration", "80000"}};
}

namespace {

/// A camera's AVI of MJPEG at 30 fps and MP3 at 32 kHz, each chunk of its sound a frame.
QString makeCameraAvi(const QString& name, double seconds, const QString& soundCodec = "libmp3lame",
                      const QString& size = "320x240")
{
    return makeClip(name, {.seconds = seconds,
                           .size = size,
                           .rate = "30",
                           .sounds = {"sine=frequency=300:sample_rate=32000"},
                           .options = {"-c:v", "mjpeg", "-q:v", "3", "-c:a", soundCodec, "-b:a", "64k"}});
}

/// Rewrites a camera's AVI so that each chunk of its sound from `from` seconds on takes the next one's frame too, as a
/// camera that fell behind wrote them, with an index at its end or none.
void bunchAviSoundFrom(const QString& path, double from, bool indexed)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("The AVI could not be opened again.");
    const QByteArray bytes = file.readAll();
    const auto number = [&](qsizetype at) {
        return static_cast<qsizetype>(qFromLittleEndian<quint32>(bytes.data() + at));
    };
    const qsizetype list = bytes.indexOf("movi") - 8;
    if (list < 12 || bytes.mid(list, 4) != "LIST")
        throw std::runtime_error("The AVI holds no list of packets.");
    // Its chunks as they are, and then anew: each chunk of sound from `from` on takes the next one's frame too.
    const auto littleEndian = [](qsizetype value) {
        QByteArray four(4, '\0');
        qToLittleEndian<quint32>(static_cast<quint32>(value), four.data());
        return four;
    };
    constexpr double frameSeconds = 1152 / 32000.0;
    QByteArray packets = "movi";
    QByteArray index;
    const auto add = [&](const QByteArray& code, const QByteArray& data) {
        index += code + littleEndian(0x10) + littleEndian(packets.size()) + littleEndian(data.size());
        packets += code + littleEndian(data.size()) + data + QByteArray(data.size() % 2, '\0');
    };
    QByteArray held;
    int sounds = 0;
    for (qsizetype at = list + 12; at + 8 <= list + 8 + number(list + 4);) {
        const QByteArray code = bytes.mid(at, 4);
        const qsizetype size = number(at + 4);
        const QByteArray data = bytes.mid(at + 8, size);
        at += 8 + size + size % 2;
        if (code != "01wb" || sounds++ * frameSeconds < from) {
            add(code, data);
        } else if (held.isEmpty()) {
            held = data;
        } else {
            add(code, std::exchange(held, {}) + data);
        }
    }
    if (!held.isEmpty())
        add("01wb", held);
    const QByteArray whole = "AVI " + bytes.mid(12, list - 12) + "LIST" + littleEndian(packets.size()) + packets
                             + (indexed ? "idx1" + littleEndian(index.size()) + index : QByteArray());
    file.seek(0);
    file.write("RIFF" + littleEndian(whole.size()) + whole);
    file.resize(file.pos());
}

/// A time of a packetised stream's header: '0010' or '0011' for a showing time beside a decoding time, three bits, a
/// marker, fifteen bits, a marker, fifteen bits, a marker, on a clock of 90 kHz.
qint64 packetTimeAt(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype offset) { return static_cast<qint64>(static_cast<uchar>(bytes[at + offset])); };
    return (byte(0) >> 1 & 0x07) << 30 | byte(1) << 22 | (byte(2) >> 1) << 15 | byte(3) << 7 | byte(4) >> 1;
}

void setPacketTimeAt(QByteArray& bytes, qsizetype at, qint64 time)
{
    const auto prefix = static_cast<uchar>(bytes[at]) & 0xf0;
    bytes[at] = static_cast<char>(prefix | (time >> 30 & 0x07) << 1 | 1);
    bytes[at + 1] = static_cast<char>(time >> 22 & 0xff);
    bytes[at + 2] = static_cast<char>((time >> 15 & 0x7f) << 1 | 1);
    bytes[at + 3] = static_cast<char>(time >> 7 & 0xff);
    bytes[at + 4] = static_cast<char>((time & 0x7f) << 1 | 1);
}

/// Where each header of the first sound's packets holds its showing time, and its decoding time where it has one,
/// in a transport stream of packets of 188 bytes or a program stream of MPEG-2's packs.
std::vector<std::pair<qsizetype, bool>> soundTimesIn(const QByteArray& bytes)
{
    std::vector<std::pair<qsizetype, bool>> times;
    const auto header = [&](qsizetype at) {
        // A packet of sound, "00 00 01 Cx", whose flags say that a showing time follows its header's length.
        const auto byte = [&](qsizetype offset) { return static_cast<uchar>(bytes[at + offset]); };
        if (at + 14 > bytes.size() || byte(0) != 0 || byte(1) != 0 || byte(2) != 1 || (byte(3) & 0xe0) != 0xc0
            || (byte(7) & 0x80) == 0)
            return std::optional<std::pair<uchar, bool>>();
        return std::optional(std::pair(byte(3), (byte(7) & 0x40) != 0));
    };
    std::optional<int> sound;
    if (bytes.startsWith('\x47')) {
        constexpr qsizetype packet = 188;
        for (qsizetype at = 0; at + packet <= bytes.size(); at += packet) {
            const auto byte = [&](qsizetype offset) { return static_cast<uchar>(bytes[at + offset]); };
            const int pid = (byte(1) & 0x1f) << 8 | byte(2);
            const bool starts = (byte(1) & 0x40) != 0;
            const int control = byte(3) >> 4 & 0x03;
            const qsizetype payload = at + 4 + ((control & 0x02) != 0 ? 1 + byte(4) : 0);
            const auto found = starts && (control & 0x01) != 0 ? header(payload) : std::nullopt;
            if (found && sound.value_or(pid) == pid) {
                sound = pid;
                times.emplace_back(payload + 9, found->second);
            }
        }
        return times;
    }
    for (qsizetype at = bytes.indexOf(QByteArray("\0\0\1", 3)); at >= 0 && at + 6 <= bytes.size();) {
        const auto byte = [&](qsizetype offset) { return static_cast<uchar>(bytes[at + offset]); };
        constexpr uchar pack = 0xba;
        if (byte(3) == pack) {
            at += 14 + (byte(13) & 0x07);
            continue;
        }
        if (const auto found = header(at); found && sound.value_or(found->first) == found->first) {
            sound = found->first;
            times.emplace_back(at + 9, found->second);
        }
        at += 6 + (byte(4) << 8 | byte(5));
    }
    return times;
}

} // namespace

QString makeBunchedSoundAvi(const QString& name, double seconds, double cutTo)
{
    const QString path = makeCameraAvi(name, seconds);
    // ffmpeg's muxer gives an MP3 frame of 1152 samples at 32 kHz the scale 9 and the rate 250.
    rewriteAviSoundHeader(path, cutTo, [](uchar* scale) {
        uchar* rate = scale + 4;
        qToLittleEndian<quint32>(qFromLittleEndian<quint32>(rate) * 4, rate);
    });
    return path;
}

QString makeTakesJoinedWithCat(const QString& name)
{
    const auto take = [&](const char* which, const char* offset) {
        return contentOf(
            makeClip(which + name, {.seconds = 3,
                                    .size = "160x120",
                                    .rate = "25",
                                    .options = {"-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", offset}}));
    };
    return makeFile(name, take("first take of ", "1") + take("second take of ", "16"));
}

QString makeAviWithLateSound(const QString& name, double seconds)
{
    const QString path = makeClip(name, {.seconds = 2, .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}});
    // The start counts in units of the scale over the rate, in seconds.
    rewriteAviSoundHeader(path, 1, [seconds](uchar* scale) {
        const double unit = double(qFromLittleEndian<quint32>(scale)) / qFromLittleEndian<quint32>(scale + 4);
        qToLittleEndian<quint32>(quint32(qRound(seconds / unit)), scale + 8);
    });
    return path;
}

QString makeLaterBunchedSoundAvi(const QString& name, double seconds, double from, const QString& soundCodec,
                                 bool indexed)
{
    const QString path = makeCameraAvi(name, seconds, soundCodec);
    bunchAviSoundFrom(path, from, indexed);
    return path;
}

QString makeLongLaterBunchedSoundAvi(const QString& name, double seconds, double from)
{
    // Its chunks are many, and their pictures small: a few seconds of them again and again, as they were.
    const QString few = makeCameraAvi("few seconds of " + name, 5, "libmp3lame", "32x24");
    const QString path = scratchPath(name);
    runFFmpeg({"-stream_loop", "-1", "-i", few, "-c", "copy", "-t", QString::number(seconds), "-y", path});
    bunchAviSoundFrom(path, from, false);
    return path;
}

QString makeStreamOfBunchedSound(const QString& name, double seconds, double from)
{
    // Each frame of AAC a packet of its own, as a tuner writes them; MP2 in packs of a DVD's size, some three frames to
    // a packet.
    const bool isTransport = name.endsWith(".ts");
    const QString path =
        makeClip(name, {.seconds = seconds,
                        .size = "160x120",
                        .options = isTransport ? QStringList{"-c:v", "libx264", "-c:a", "aac", "-pes_payload_size", "0"}
                                               : QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}});
    QByteArray bytes = contentOf(path);
    const auto times = soundTimesIn(bytes);
    if (times.empty())
        throw std::runtime_error("The stream holds no times of sound.");
    // From `from` on, the sound's clock goes at half its pace, a whole frame at a time.
    constexpr qint64 clock = 90000;
    const qint64 frame = isTransport ? 1024 * clock / 48000 : 1152 * clock / 48000;
    const qint64 first = packetTimeAt(bytes, times.front().first);
    std::optional<qint64> slows;
    for (const auto& [at, decoded] : times) {
        const qint64 time = packetTimeAt(bytes, at);
        if (time - first < static_cast<qint64>(from * clock))
            continue;
        slows = slows.value_or(time);
        const qint64 slowed = *slows + (time - *slows) / 2 / frame * frame;
        setPacketTimeAt(bytes, at, slowed);
        if (decoded)
            setPacketTimeAt(bytes, at + 5, slowed);
    }
    return makeFile(name, bytes);
}

QString makeTakesJoinedEndToEnd(const QString& name, double seconds)
{
    // The second begins a frame of sound before the first one ends, as a camera that splits a recording into files
    // each of whose sound runs on past its picture: the sound steps back once, by that frame.
    const bool isTransport = name.endsWith(".ts");
    const auto take = [&](const char* which, double offset) {
        return contentOf(
            makeClip(which + name,
                     {.seconds = seconds,
                      .size = "160x120",
                      .options = QStringList{"-output_ts_offset", QString::number(offset)}
                                 + (isTransport ? QStringList{"-c:v", "libx264", "-c:a", "aac"}
                                                : QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"})}));
    };
    return makeFile(name, take("first take of ", 1) + take("second take of ", 1 + seconds - 0.02));
}

Clip cameraOgg(const QString& size)
{
    // In samples at 48 kHz. The first page takes every packet up to 4.4 s, all stamped alike so that the muxer's
    // pages of 30 ms do not close it, and closes with the next one, stamped 80 ms on: its granule is 0.1 s, of which
    // the reader counts its 4.4 s back. Later pages lag behind by 512 samples more at each packet for 18 packets and
    // catch up in two; the last claims 50 ms past its end.
    const QString stamps = "setts=ts='if(lt(PTS,211200),960,if(lt(PREV_INPTS,211200),4800,if(gte(PTS,394000),PTS+2400,"
                           "PTS-if(lt(mod(N,20),18),512*mod(N,20),4608*(20-mod(N,20))))))'";
    // A syllable's rise and fall four times a second, on a tone of 300 Hz that rises by 200 Hz every 2 s, its phase
    // kept where the tone changes so that the encoder keeps its long blocks and its first page its packets.
    const QString step = "floor(t/2)";
    const QString voice =
        QString("aevalsrc='(0.25+0.15*cos(8*PI*t))*sin(2*PI*((300+200*%1)*(t-2*%1)+600*%1+200*%1*(%1-1)))'"
                ":s=48000:c=stereo")
            .arg(step);
    return {.seconds = 8.07,
            .size = size,
            .rate = "30000/1001",
            .sounds = {voice},
            .options = {"-fps_mode", "passthrough", "-c:v", "libtheora", "-c:a", "libvorbis", "-q:a", "2", "-bsf:a",
                        stamps, "-page_duration", "30000"},
            .pictureStart = 0.033367,
            .soundEndsEarly = -0.17};
}

QString laterGranuleOgg()
{
    Clip clip = cameraOgg("160x120");
    clip.seconds = 6.3;
    clip.rate = "25";
    clip.pictureStart = 0;
    clip.soundEndsEarly = 0;
    clip.options = {"-c:v", "libtheora", "-c:a", "flac", "-output_ts_offset", "10"};
    return sharedClip("granule.ogv", clip);
}

Clip transportStreamCut()
{
    // The muxer adds its 1.4 s of delay.
    return {.seconds = 2, .size = "320x240", .options = {"-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", "10"}};
}

Clip variableRate(double seconds)
{
    return {.seconds = seconds, .size = "320x240", .rate = "30", .droppedFrames = true};
}

Clip anamorphicPal()
{
    return {.seconds = 0.4, .size = "720x576", .picture = "testsrc2,setsar=64/45"};
}

QString makeTurnedClip(const QString& name, Clip clip)
{
    clip.picture += ",transpose=1";
    const QString stored = makeClip("stored-" + name, clip);
    const QString turned = scratchPath(name);
    const QStringList input{"-i", stored, "-c", "copy"};
    runFFmpeg(testFFmpegMajorVersion() >= 6 ? QStringList{"-display_rotation", "90"} + input + QStringList{turned}
                                            : input + QStringList{"-metadata:s:v", "rotate=90", turned});
    return turned;
}

QString makeSubtitles(const QString& name, const QString& text, double from, double to)
{
    return makeFile(name, QString("1\n%1 --> %2\n%3\n").arg(cueTime(from), cueTime(to), text).toUtf8());
}

QString makePhotograph(const QString& name, int orientation, int width, int height)
{
    QImage shown(width, height, QImage::Format_RGB32);
    shown.fill(Qt::red);
    QPainter(&shown).fillRect(0, 0, width, height / 2, Qt::blue);
    const std::map<int, int> storedTurn{{1, 0}, {3, 180}, {6, -90}, {8, 90}};
    const QString path = scratchPath(name);
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    if (!shown.transformed(QTransform().rotate(storedTurn.at(orientation))).save(&jpeg, "JPEG", 95))
        throw std::runtime_error("The photograph could not be made.");

    // An EXIF block of one entry, the orientation, in a big-endian TIFF directory, right after the start of the image.
    QByteArray exif("\xFF\xE1\x00\x22"
                    "Exif\0\0"
                    "MM\0\x2A\0\0\0\x08"
                    "\0\x01"
                    "\x01\x12\0\x03\0\0\0\x01\0\0\0\0"
                    "\0\0\0\0",
                    36);
    exif[29] = static_cast<char>(orientation);
    QByteArray file = jpeg.data();
    file.insert(2, exif);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        throw std::runtime_error("The photograph could not be written.");
    return path;
}

QString makePicture(const QString& name, const QString& colour, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(colour));
    const QString path = scratchPath(name);
    picture.save(path);
    return path;
}

bool clearChannelMask(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The format chunk's tag, then at 20 bytes into it the mask of WAVE_FORMAT_EXTENSIBLE.
    const QByteArray head = file.read(64);
    const qsizetype format = head.indexOf("fmt ");
    if (format < 0 || head.mid(format + 8, 2) != QByteArray::fromHex("feff"))
        return false;
    return file.seek(format + 8 + 20) && file.write(QByteArray(4, '\0')) == 4;
}

QString makeProgramStreamWithUntimedPicture(const QString& name, Untimed untimed)
{
    const QString made = makeClip(
        "timed-" + name, {.seconds = 2,
                          .size = "320x240",
                          .options = {"-c:v", "libx264", "-qp", "4", "-x264-params",
                                      "bframes=3:b-adapt=0:b-pyramid=normal:scenecut=0", "-c:a", "mp2", "-f", "vob"}});
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot read " + made).toStdString());
    QByteArray bytes = file.readAll();
    const auto byte = [&](qsizetype at) { return static_cast<std::uint8_t>(bytes[at]); };
    const auto timeAt = [&](qsizetype at) {
        return (qint64(byte(at) >> 1 & 7) << 30) | (qint64(byte(at + 1)) << 22) | (qint64(byte(at + 2) >> 1) << 15)
               | (qint64(byte(at + 3)) << 7) | (byte(at + 4) >> 1);
    };
    // Walked pack by pack and packet by packet; the first few pictures are left as they are.
    constexpr int keptPictures = 8;
    int timed = 0;
    std::optional<qint64> lastShown;
    for (qsizetype at = 0; at + 9 < bytes.size() && byte(at) == 0 && byte(at + 1) == 0 && byte(at + 2) == 1;) {
        const std::uint8_t id = byte(at + 3);
        if (id == 0xBA) {
            at += 14 + (byte(at + 13) & 7);
            continue;
        }
        const qsizetype next = at + 6 + (byte(at + 4) << 8 | byte(at + 5));
        const std::uint8_t times = byte(at + 7) >> 6;
        if (id >= 0xE0 && id <= 0xEF && times >= 2) {
            const qint64 shown = timeAt(at + 9);
            const bool both = times == 3;
            const bool decodedBefore = lastShown && shown < *lastShown;
            lastShown = std::max(lastShown.value_or(shown), shown);
            if (++timed > keptPictures && decodedBefore && both == (untimed == Untimed::DecodedAhead)) {
                // No times, and as many bytes of stuffing in their place, behind what else the header holds.
                const int length = byte(at + 8);
                const int timeBytes = both ? 10 : 5;
                QByteArray header = bytes.mid(at + 9 + timeBytes, length - timeBytes);
                header.append(timeBytes, char(0xFF));
                bytes.replace(at + 9, length, header);
                bytes[at + 7] = char(byte(at + 7) & 0x3F);
                const QString path = scratchPath(name);
                QFile patched(path);
                if (!patched.open(QIODevice::WriteOnly) || patched.write(bytes) != bytes.size())
                    throw std::runtime_error(("Cannot write " + path).toStdString());
                return path;
            }
        }
        at = next;
    }
    throw std::runtime_error(("No such B-frame in " + made).toStdString());
}

} // namespace tovicut
