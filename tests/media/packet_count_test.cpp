#include "media/packet_count.h"

#include "base/numbers.h"
#include "platform/special_folders.h"
#include "support/clips.h"
#include "support/programs.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <ostream>

namespace tovicut {
namespace {

struct Probed {
    std::vector<std::pair<StreamKind, qint64>> packets; ///< Of each stream, in their order
    std::vector<double> ends;                           ///< Where each stream's last packet ends, in seconds
    std::vector<double> gaps; ///< How long each stream of sound is silent between its packets, beyond a tick
    double seconds = 0;
};

/// What ffmpeg reads of a file: each stream's kind and packets, where its packets end and how far apart they lie, and
/// the length that it reports.
Probed probed(const QString& path)
{
    static const QString program = findProgram("ffprobe");
    const ProgramOutput output =
        runAndWait(program, {"-v", "error", "-count_packets", "-of", "json", "-show_streams", "-show_format",
                             "-show_entries", "packet=stream_index,pts,dts,duration", "-show_packets", path});
    const QJsonObject report = QJsonDocument::fromJson(output.data).object();
    Probed file{.seconds = leadingNumber(report["format"].toObject()["duration"].toString())};
    std::vector<double> timeBases;
    for (const auto& entry : report["streams"].toArray()) {
        const QJsonObject stream = entry.toObject();
        const QString type = stream["codec_type"].toString();
        const StreamKind kind = type == "video"      ? StreamKind::Video
                                : type == "audio"    ? StreamKind::Audio
                                : type == "subtitle" ? StreamKind::Subtitle
                                                     : StreamKind::Other;
        file.packets.emplace_back(kind, stream["nb_read_packets"].toString().toLongLong());
        const QStringList base = stream["time_base"].toString().split('/');
        timeBases.push_back(base.size() == 2 ? base[0].toDouble() / base[1].toDouble() : 0);
    }
    file.ends.assign(timeBases.size(), 0);
    file.gaps.assign(timeBases.size(), 0);
    std::vector<std::optional<double>> lastEnds(timeBases.size());
    for (const auto& entry : report["packets"].toArray()) {
        const QJsonObject packet = entry.toObject();
        const auto stream = static_cast<std::size_t>(packet["stream_index"].toInt());
        // A picture that an AVI holds has its decoding times alone.
        const QJsonValue at = packet.contains("pts") ? packet["pts"] : packet["dts"];
        if (stream >= file.ends.size() || at.isUndefined())
            continue;
        const double begins = at.toDouble();
        const double ends = begins + packet["duration"].toDouble();
        file.ends[stream] = std::max(file.ends[stream], ends * timeBases[stream]);
        if (file.packets[stream].first == StreamKind::Audio && lastEnds[stream] && begins > *lastEnds[stream] + 1)
            file.gaps[stream] += (begins - *lastEnds[stream]) * timeBases[stream];
        lastEnds[stream] = ends;
    }
    return file;
}

std::optional<PacketCount> countOf(const QByteArray& bytes)
{
    MemoryBytes source({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    return countPackets(source);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The clips that the counted files are made of, each by the one case that reads it.
Clip countedClip(int kind)
{
    // Its subtitles are made only for the file that holds them.
    if (kind == 4)
        return {.subtitleFiles = {makeSubtitles("cue.srt", "Hello", 0.1, 0.3)}};
    const Clip clips[]{
        {},
        {.options = {"-movflags", "+faststart"}},
        {.picture = ""},
        {.seconds = 1.2, .sounds = {"sine=sample_rate=48000", "sine=frequency=300:sample_rate=44100"}},
        {}, // With its subtitles, above
        {.pictureStart = 0.3},
        {.options = {"-output_ts_offset", "11.4"}},
        {.picture = "", .sounds = {"sine=sample_rate=22050"}, .options = {"-ac", "1"}},
        {.picture = "", .options = {"-write_id3v1", "1", "-metadata", "title=Take"}},
        {.seconds = 2, .picture = "", .options = {"-q:a", "2"}},
        // A camera's AVI of H.264 and AAC, into whose sound ffmpeg's muxer writes empty chunks behind the first packet:
        // its header claims more sound than the file holds.
        {.seconds = 1, .options = {"-c:v", "libx264", "-c:a", "aac"}},
        {.sounds = {"sine=sample_rate=32000"}, .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le", "-ac", "1"}},
        {.options = {"-c:v", "libx264", "-fps_mode", "vfr"}, .droppedFrames = true},
    };
    return clips[kind];
}

struct CountedFile {
    const char* name;
    int clip; ///< Of `countedClip`
};

void PrintTo(const CountedFile& file, std::ostream* stream)
{
    *stream << file.name;
}

const CountedFile countedFiles[]{
    {"a.mkv", 0},
    {"a.webm", 0},
    {"a.mp4", 0},
    {"a.mov", 0},
    {"fast.mp4", 1},
    {"sound.m4a", 2},
    {"sound.mka", 2},
    {"two sounds.mkv", 3},
    {"two sounds.mp4", 3},
    {"cued.mkv", 4},
    {"late picture.mp4", 5},
    {"late picture.mkv", 5},
    {"late clock.mkv", 6},
    {"late clock.mov", 6},
    {"song.mp3", 2},
    {"mono.mp3", 7},
    {"tagged at its end.mp3", 8},
    {"variable.mp3", 9},
    {"a.avi", 0},
    {"two sounds.avi", 3},
    {"camera.avi", 10},
    {"pcm.avi", 11},
    {"dropped frames.avi", 12},
};

// Each file is a test of its own, which makes only its own clip, so that they run side by side.
class EachFile : public testing::TestWithParam<CountedFile> {};

TEST_P(EachFile, CountsEachStreamAsFFmpegReadsItAndTheLengthThatItReports)
{
    const auto& [name, clip] = GetParam();
    const QString path = makeClip(name, countedClip(clip));
    FileBytes bytes(path);
    const auto counted = countPackets(bytes);
    ASSERT_TRUE(counted) << name;
    const Probed expected = probed(path);
    ASSERT_EQ(counted->streams.size(), expected.packets.size()) << name;
    for (std::size_t index = 0; index < expected.packets.size(); ++index) {
        const CountedStream& stream = counted->streams[index];
        EXPECT_EQ(stream.kind, expected.packets[index].first) << name << " " << index;
        if (stream.sampleBytes == 0) {
            EXPECT_EQ(stream.packets, expected.packets[index].second) << name << " " << index;
        }
        // An AVI's header may claim more than it holds, and where its streams end decides how long a job runs.
        if (QString(name).endsWith(".avi")) {
            EXPECT_NEAR(stream.ends, expected.ends[index], 0.001) << name << " " << index;
        }
        // A container that plays its sound's packets one after another closes up the silence between them.
        EXPECT_NEAR(stream.gapSeconds, expected.gaps[index], 0.002) << name << " " << index;
    }
    EXPECT_NEAR(counted->statedSeconds, expected.seconds, 0.001) << name;
}

INSTANTIATE_TEST_SUITE_P(PacketCount, EachFile, testing::ValuesIn(countedFiles),
                         [](const testing::TestParamInfo<CountedFile>& info) {
                             // Test names take letters and digits alone.
                             QString name;
                             for (const QString& word : QString(info.param.name).split(QRegularExpression("[ .]"))) {
                                 name += word.left(1).toUpper() + word.mid(1);
                             }
                             return name.toStdString();
                         });

/// A source that counts how often it is read.
class CountedReads final : public ByteSource {
public:
    explicit CountedReads(const QString& path) : m_file(path) {}
    [[nodiscard]] std::int64_t size() const override { return m_file.size(); }
    std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> into) override
    {
        ++reads;
        return m_file.readAt(offset, into);
    }
    int reads = 0;

private:
    FileBytes m_file;
};

TEST(PacketCount, ReadsTheTablesOfAnMp4InPiecesRatherThanOnceForEachPacket)
{
    // An MP4 tells each sample's size in one table and each chunk's place in another: read in turn, one small window
    // read the file again at each sample, some 50,000 times for a film of 280 MB.
    const QString path = makeClip("many.mp4", {.seconds = 60, .size = "32x32", .rate = "50", .options = {"-g", "500"}});
    CountedReads source(path);
    const auto counted = countPackets(source);
    ASSERT_TRUE(counted);
    std::int64_t packets = 0;
    for (const CountedStream& stream : counted->streams)
        packets += stream.packets;
    EXPECT_GT(packets, 5000);
    EXPECT_LT(source.reads, packets / 20);
}

TEST(PacketCount, CountsEachMpegAudioFrameOfAnAvisChunkAsAPacketThatStandsStill)
{
    // ffmpeg times each frame of MP2 on from the one before.
    for (const auto& [codec, bunched] : {std::pair{"libmp3lame", true}, {"mp2", false}}) {
        SCOPED_TRACE(codec);
        // ffmpeg splits a chunk of two frames into two packets, both stamped with the chunk's time.
        const QString path = makeLaterBunchedSoundAvi(QString("later %1.avi").arg(codec), 6, 3, codec);
        FileBytes bytes(path);
        const auto counted = countPackets(bytes);
        ASSERT_TRUE(counted);
        ASSERT_EQ(counted->streams.size(), 2U);
        const CountedStream& sound = counted->streams[1];
        const Probed expected = probed(path);
        EXPECT_EQ(sound.packets, expected.packets[1].second);
        // Some 83 frames behind 3 s, every other one sharing its chunk's time, so that the sound ends 1.5 s early.
        // ffmpeg gives the last frame a time of its own, a frame on.
        EXPECT_NEAR(static_cast<double>(sound.stepsBack), bunched ? 3 / (1152 / 32000.0) / 2 : 0, 2);
        EXPECT_NEAR(sound.ends, expected.ends[1], 1152 / 32000.0 + 0.001);
        EXPECT_NEAR(sound.ends, bunched ? 4.5 : 6, 0.1);
    }
}

TEST(PacketCount, TellsHowLongASoundIsSilentBetweenItsPackets)
{
    // A phone's clip looped by a copy, whose sound ends before its picture at each join: silent between the takes.
    // Matroska stores that in its packets' times, and MP4 as a longer last packet of each take.
    const QString once = makeClip("once.mp4", {.seconds = 0.6, .soundEndsEarly = 0.2});
    const QString looped = scratchPath("looped.mp4");
    const QString remuxed = scratchPath("looped.mkv");
    runFFmpeg({"-y", "-stream_loop", "2", "-i", once, "-c", "copy", looped});
    runFFmpeg({"-y", "-i", looped, "-c", "copy", remuxed});
    const Probed expected = probed(remuxed);
    const auto sound = static_cast<std::size_t>(
        std::ranges::find(expected.packets, StreamKind::Audio, &std::pair<StreamKind, qint64>::first)
        - expected.packets.begin());
    ASSERT_LT(sound, expected.gaps.size());
    ASSERT_GT(expected.gaps[sound], 0.3);
    for (const QString& path : {looped, remuxed}) {
        FileBytes bytes(path);
        const auto counted = countPackets(bytes);
        ASSERT_TRUE(counted && sound < counted->streams.size()) << path;
        EXPECT_NEAR(counted->streams[sound].gapSeconds, expected.gaps[sound], 0.003) << path;
    }
}

TEST(PacketCount, GivesUpOnAFileThatIsCutShortOrRunsOnOrWhoseIndexPointsOutside)
{
    for (const char* name : {"whole.mkv", "whole.mp4", "whole fast.mp4", "whole.mov", "whole.mp3", "whole.avi"}) {
        const QByteArray whole =
            contentOf(makeClip(name, {.picture = QString(name).endsWith("mp3") ? QString() : Clip().picture,
                                      .options = QString(name).contains("fast") ? QStringList{"-movflags", "+faststart"}
                                                                                : QStringList{}}));
        ASSERT_TRUE(countOf(whole)) << name;
        // Cut at every few bytes, as a disk that filled up or a copy that was broken off leaves it.
        for (qsizetype length = 0; length < whole.size(); length += 7)
            EXPECT_FALSE(countOf(whole.first(length))) << name << " cut to " << length;
        EXPECT_FALSE(countOf(whole.chopped(1))) << name;
        EXPECT_FALSE(countOf(whole + QByteArray(100, '\0'))) << name;
    }

    // The index of an MP4 that points past its packets, as a file that was written over in part.
    QByteArray moved = contentOf(makeClip("moved.mp4"));
    const qsizetype offsets = moved.indexOf("stco");
    ASSERT_GT(offsets, 0);
    // Behind the type come its version and flags, the number of chunks, then the first chunk's offset.
    moved[offsets + 12] = char(0x7F);
    EXPECT_FALSE(countOf(moved));
}

TEST(PacketCount, LeavesToFFmpegWhatItDoesNotCount)
{
    const QString cover = makePicture("cover.png");
    const QString cue = makeSubtitles("cue.srt");
    const std::pair<const char*, Clip> files[]{
        {"fragments.mp4", {.options = {"-movflags", "frag_keyframe+empty_moov"}}},
        {"text.mp4", {.subtitleFiles = {cue}, .options = {"-c:s", "mov_text"}}},
        // Without the first frame that tells how many follow, ffmpeg guesses its length from the bitrate.
        {"guessed.mp3", {.picture = "", .options = {"-write_xing", "0"}}},
        {"a.ts", {}},
    };
    for (const auto& [name, clip] : files) {
        FileBytes bytes(makeClip(name, clip));
        EXPECT_FALSE(countPackets(bytes)) << name;
    }

    // A cover of an MP4, which ffmpeg shows as a stream that no track describes.
    const QString covered = scratchPath("covered.m4a");
    runFFmpeg({"-y", "-i", makeClip("song.m4a", {.picture = ""}), "-i", cover, "-map", "0", "-map", "1", "-c", "copy",
               "-disposition:v", "attached_pic", covered});
    FileBytes coveredBytes(covered);
    EXPECT_FALSE(countPackets(coveredBytes));
    const QString coveredSong = scratchPath("covered.mp3");
    runFFmpeg({"-y", "-i", makeClip("song.mp3", {.picture = ""}), "-i", cover, "-map", "0", "-map", "1", "-c", "copy",
               "-disposition:v", "attached_pic", coveredSong});
    FileBytes coveredSongBytes(coveredSong);
    EXPECT_FALSE(countPackets(coveredSongBytes));

    // A Matroska file without a packet, as ffmpeg leaves one that it could not write, which it cannot open either.
    const QString empty = scratchPath("empty.mkv");
    runFFmpeg({"-y", "-i", makeClip("whole.mkv"), "-map", "0:v", "-frames:v", "0", "-c", "copy", empty});
    FileBytes emptyBytes(empty);
    EXPECT_FALSE(countPackets(emptyBytes));

    FileBytes missing(scratchPath("missing.mkv"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(countPackets(missing));
}

} // namespace
} // namespace tovicut
