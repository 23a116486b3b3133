#include "support/clips.h"
#include "support/read_back.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace tovicut {
namespace {

/// An AVI of a camera's MJPEG and PCM whose sound's header begins it `seconds` after the picture: ffmpeg's muxer
/// writes every stream from 0, and a reader takes the header's start as that of the sound's first chunk.
QString makeAviWithLateSound(const QString& name, double seconds)
{
    const QString path = makeClip(name, {.seconds = 2, .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}});
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("The AVI could not be opened again.");
    QByteArray bytes = file.readAll();
    // The sound's stream header: "strh", its size, "auds", then its handler, flags, priority, language, initial frames,
    // scale, rate and start, the last in units of scale over rate seconds.
    constexpr qsizetype scaleAfterType = 20;
    const qsizetype type = bytes.indexOf("auds");
    if (type < 8 || bytes.mid(type - 8, 4) != "strh" || bytes.size() < type + scaleAfterType + 12)
        throw std::runtime_error("The AVI holds no sound header.");
    auto* fields = reinterpret_cast<uchar*>(bytes.data() + type + scaleAfterType);
    const double scale = qFromLittleEndian<quint32>(fields);
    const double rate = qFromLittleEndian<quint32>(fields + 4);
    qToLittleEndian<quint32>(quint32(qRound(seconds * rate / scale)), fields + 8);
    file.seek(0);
    file.write(bytes);
    return path;
}

TEST(ReadingBack, EachStreamBeginsWhereAPlayerPlaysItBesideTheOthers)
{
    // Each sound begins 0.5 s after its picture, as the container keeps it: MP4 by an edit list, AVI by its header.
    const auto late = [](const QString& name, const QStringList& codecs) {
        return makeClip(name, {.seconds = 2, .options = codecs, .soundStart = 0.5});
    };
    const struct {
        const char* name;
        QString path;
        double pictureStart;
        double soundStart;
        double pictureSeconds;
        double soundSeconds;
    } cases[] = {
        {"MPEG TS", late("late.ts", {"-c:v", "libx264", "-c:a", "aac"}), 0, 0.5, 2, 1.5},
        {"Ogg", late("late.ogv", {"-c:v", "libtheora", "-c:a", "libvorbis"}), 0, 0.5, 2, 1.5},
        {"MPEG program stream", late("late.mpg", {"-c:v", "mpeg2video", "-c:a", "mp2"}), 0, 0.5, 2, 1.5},
        {"FLV", late("late.flv", {"-c:v", "libx264", "-c:a", "aac"}), 0, 0.5, 2, 1.5},
        {"MP4", late("late.mp4", {"-c:v", "libx264", "-c:a", "aac"}), 0, 0.5, 2, 1.5},
        {"Matroska", late("late.mkv", {"-c:v", "libx264", "-c:a", "libvorbis"}), 0, 0.5, 2, 1.5},
        {"AVI", makeAviWithLateSound("late.avi", 0.5), 0, 0.5, 2, 2},
        // Its level is read over its own first seconds, not those of the file.
        {"Matroska, 6 s late",
         makeClip("later.mkv", {.seconds = 8, .options = {"-c:v", "libx264", "-c:a", "libvorbis"}, .soundStart = 6}), 0,
         6, 8, 2},
        // Its first sound page holds 4.4 s under a granule of 0.1 s: the packets are stamped from -4.3 s on.
        {"a camera's Ogg", makeClip("camera.ogv", cameraOgg("160x120")), 0.033, -4.32, 8.07, 12.5},
    };
    for (const auto& each : cases) {
        const ReadBack read = readBack(each.path);
        ASSERT_EQ(read.ofKind("video").size(), 1) << each.name;
        ASSERT_EQ(read.ofKind("audio").size(), 1) << each.name;
        const ReadStream& picture = *read.ofKind("video").front();
        const ReadStream& sound = *read.ofKind("audio").front();
        // Within a frame of AAC's priming.
        EXPECT_NEAR(picture.start, each.pictureStart, 0.025) << each.name;
        EXPECT_NEAR(sound.start, each.soundStart, 0.025) << each.name;
        // Read together, no stream is cut short by the others.
        EXPECT_NEAR(picture.seconds, each.pictureSeconds, 0.05) << each.name;
        EXPECT_NEAR(sound.seconds, each.soundSeconds, 0.05) << each.name;
        EXPECT_EQ(picture.errors + sound.errors, 0) << each.name;
        ASSERT_FALSE(sound.levelsDb.empty()) << each.name;
        EXPECT_GT(sound.levelsDb.front(), -30) << each.name;
    }
}

} // namespace
} // namespace tovicut
