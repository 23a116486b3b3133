#include "media/finished_mark.h"

#include "support/programs.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QFile>

namespace tovicut {
namespace {

struct Written {
    const char* name;
    QStringList options;
    bool keepsMark = true; ///< Its kind keeps a mark that its muxer writes at the end
};

/// The file as ffmpeg writes it from 8 s of a picture and 20 s of a sound, whole, or killed once it has written its
/// first 256 KB: a write that begins past that many bytes kills it, as where it was killed between two of them.
QString written(const Written& file, bool killed)
{
    const QString path = scratchPath(QString(killed ? "killed " : "whole ") + file.name);
    QStringList arguments{"-y",
                          "-v",
                          "error",
                          "-f",
                          "lavfi",
                          "-i",
                          "testsrc2=size=320x240:rate=25:duration=8",
                          "-f",
                          "lavfi",
                          "-i",
                          "sine=frequency=440:sample_rate=48000:duration=20",
                          "-ac",
                          "2"};
    arguments << file.options << path;
    if (!killed) {
        runFFmpeg(arguments);
        return path;
    }
    runAndWait("/bin/bash", QStringList{"-c", R"(ulimit -f 256; exec "$0" "$@")", testFFmpeg()} + arguments);
    return path;
}

const Written files[]{
    {"a.flac", {"-vn", "-c:a", "flac"}},
    {"a.mp3", {"-vn", "-c:a", "libmp3lame", "-b:a", "320k"}},
    {"a.wav", {"-vn", "-c:a", "pcm_s16le"}},
    {"a.wma", {"-vn", "-c:a", "wmav2", "-b:a", "320k"}},
    {"a.avi", {"-t", "8", "-c:v", "mpeg4", "-q:v", "2", "-c:a", "libmp3lame"}},
    {"a.mkv", {"-t", "8", "-c:v", "mpeg4", "-q:v", "2", "-c:a", "aac"}},
    {"a.flv", {"-t", "8", "-c:v", "flv1", "-q:v", "2", "-c:a", "libmp3lame", "-ar", "44100"}},
    {"a.rm", {"-t", "8", "-c:v", "rv10", "-q:v", "2", "-c:a", "ac3"}},
    {"a.mxf", {"-t", "8", "-c:v", "mpeg2video", "-q:v", "2", "-c:a", "pcm_s16le"}},
    {"a.ogv", {"-t", "8", "-c:v", "libtheora", "-q:v", "8", "-c:a", "libvorbis"}},
    {"a.gif", {"-an", "-t", "8"}},
    // A stream of its own packets alone, which a player reads as far as it came.
    {"a.ts", {"-t", "8", "-c:v", "mpeg2video", "-q:v", "2", "-c:a", "mp2"}, false},
    {"a.ac3", {"-vn", "-c:a", "ac3", "-b:a", "640k"}, false},
};

class KilledWriter : public testing::TestWithParam<Written> {};

TEST_P(KilledWriter, AFileWhoseWriterWasKilledBeforeItsEndShowsIt)
{
    const Written& file = GetParam();
    const QString wholePath = written(file, false);
    {
        FileBytes whole(wholePath);
        ASSERT_TRUE(whole.isOpen());
        EXPECT_EQ(unfinishedMark(whole), QString());
        FileBytes killed(written(file, true));
        ASSERT_TRUE(killed.isOpen());
        ASSERT_GT(killed.size(), 0);
        ASSERT_LT(killed.size(), whole.size());
        EXPECT_EQ(unfinishedMark(killed).isEmpty(), !file.keepsMark) << unfinishedMark(killed).toStdString();
    }

    // A file that fits in ffmpeg's buffer is written once, header and all, by its end: one killed within that write
    // is cut short behind a finished header, which states more than it holds, or ends within a frame.
    const QString cutPath = scratchPath(QString("cut ") + file.name);
    ASSERT_TRUE(QFile::copy(wholePath, cutPath));
    QFile cut(cutPath);
    ASSERT_TRUE(cut.resize(cut.size() * 19 / 20));
    FileBytes bytes(cutPath);
    EXPECT_EQ(unfinishedMark(bytes).isEmpty(), !file.keepsMark) << unfinishedMark(bytes).toStdString();
}

INSTANTIATE_TEST_SUITE_P(FinishedMark, KilledWriter, testing::ValuesIn(files),
                         [](const testing::TestParamInfo<Written>& info) {
                             return QString(info.param.name).replace('.', '_').toStdString();
                         });

TEST(FinishedMark, AFlacCutWhereAFrameEndsLacksWhatItsHeaderCounts)
{
    // A FLAC cut where a frame ends holds fewer samples than its header counts. Its last frame, of 1536 samples at
    // 48 kHz, lasts 32 ms: a FLAC that lacks only that decodes as whole.
    const QString flacPath = written(files[0], false);
    std::vector<qint64> frameSizes;
    for (const QByteArray& line : runFFmpeg({"-i", flacPath, "-c", "copy", "-f", "framecrc", "-"}).split('\n')) {
        if (const QList<QByteArray> fields = line.split(','); !line.startsWith('#') && fields.size() >= 6)
            frameSizes.push_back(fields[4].trimmed().toLongLong());
    }
    ASSERT_GT(frameSizes.size(), 3U);
    const qint64 lastFrame = frameSizes.back();
    const qint64 twoFrames = lastFrame + frameSizes[frameSizes.size() - 2];
    const struct {
        qint64 lacks;
        bool whole;
    } flacCuts[]{{0, true}, {lastFrame, true}, {twoFrames, false}, {1, false}, {lastFrame + 1, false}};
    QFile flac(flacPath);
    ASSERT_TRUE(flac.open(QIODevice::ReadOnly));
    const QByteArray wholeFlac = flac.readAll();
    for (const auto& flacCut : flacCuts) {
        SCOPED_TRACE(flacCut.lacks);
        const QByteArray kept = wholeFlac.first(wholeFlac.size() - flacCut.lacks);
        MemoryBytes bytes({reinterpret_cast<const std::uint8_t*>(kept.data()), static_cast<std::size_t>(kept.size())});
        EXPECT_EQ(unfinishedMark(bytes).isEmpty(), flacCut.whole) << unfinishedMark(bytes).toStdString();
    }
}

TEST(FinishedMark, AWavOrMp3ThatLacksOnlyItsLastMomentIsWhole)
{
    // A WAV that lacks its last 5 ms, and an MP3 cut within its last frame, which holds the encoder's padding, decode
    // to their end as whole ones do.
    for (const auto& [file, lacks] : {std::pair{files[2], 1000}, std::pair{files[1], 100}}) {
        const QString path = written(file, false);
        QFile nearly(path);
        ASSERT_TRUE(nearly.resize(nearly.size() - lacks));
        FileBytes nearlyWhole(path);
        EXPECT_EQ(unfinishedMark(nearlyWhole), QString()) << file.name;
    }
}

} // namespace
} // namespace tovicut
