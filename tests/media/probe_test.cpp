#include "media/probe.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"
#include "media/media_info.h"
#include "media/report_parser.h"
#include "media/thumbnail.h"
#include "support/clips.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <optional>
#include <tuple>

namespace tovicut {
namespace {

SourceInfo probe(const QString& path)
{
    QObject owner;
    std::optional<SourceInfo> source;
    ProbeMediaFile(testFFmpeg(), path, &owner, [&](const SourceInfo& found) { source = found; });
    EXPECT_TRUE(waitUntil([&] { return source.has_value(); }));
    return source.value_or(SourceInfo{});
}

QImage thumbnailOf(const QString& path, const SourceInfo& source)
{
    QObject owner;
    std::optional<QImage> thumbnail;
    MakeThumbnail(testFFmpeg(), path, source, &owner, [&](const QImage& frame) { thumbnail = frame; });
    EXPECT_TRUE(waitUntil([&] { return thumbnail.has_value(); }));
    return thumbnail.value_or(QImage());
}

/// The row's picture as ffmpeg takes it after its analysis of the input, which finds where the file's clock starts.
QImage analysedThumbnailOf(const QString& path, const SourceInfo& source)
{
    return thumbnailFrom(runFFmpeg(thumbnailInputOptions(thumbnailSeekOf(source), InputAnalysis::Full)
                                   + QStringList{"-i", path} + thumbnailOutputOptions("pipe:1")));
}

class ProbeOfAContainer : public testing::TestWithParam<const char*> {};

TEST_P(ProbeOfAContainer, AgreesWithFFprobe)
{
    const QString path = makeClip(QString("clip.") + GetParam(), {.seconds = 1});
    const ProbedFile truth = ffprobe(path);

    const SourceInfo source = probe(path);

    EXPECT_NEAR(secondsOf(source.PlayTime), truth.seconds, 0.011);
    EXPECT_PRED2(startsWithText, source.VideoCodec, truth.video.at(0)["codec_name"]);
    EXPECT_PRED2(startsWithText, source.VideoPixelFormat, ' ' + truth.video.at(0)["pix_fmt"]);
    EXPECT_EQ(source.VideoResolution, "64X48");
    EXPECT_EQ(source.VideoFPS, "25 FPS");
    EXPECT_PRED2(startsWithText, source.AudioCodec, truth.audio.at(0)["codec_name"]);
    EXPECT_EQ(source.AudioSampleRate, truth.audio.at(0)["sample_rate"] + " HZ");
    EXPECT_THAT(source.AudioChannels, testing::AnyOf(QString("MONO"), QString("1 CHANNELS")));
    EXPECT_EQ(source.Filesize, FormatByteSize(contentOf(path).size()));
    EXPECT_EQ(thumbnailOf(path, source).size(), QSize(150, 113));
}

INSTANTIATE_TEST_SUITE_P(Usual, ProbeOfAContainer, testing::Values("mp4", "webm", "ts", "vob", "avi", "wmv"));

TEST(Probe, ReadsTheRateThatFFmpegConvertsAtOnEveryVersion)
{
    // ffmpeg 7 reports DV as "60k fps", a GIF's first delays and a raw stream as its default of 25 fps, and RealMedia
    // keeps a whole number of frames a second.
    const struct {
        const char* name;
        Clip clip;
        const char* rate;
    } cases[] = {
        {"ntsc.dv", {.size = "720x480", .rate = "30000/1001", .options = {"-target", "ntsc-dv"}}, "29.97 FPS"},
        {"pal.dv", {.size = "720x576", .options = {"-target", "pal-dv"}}, "25 FPS"},
        {"ntsc-dv.avi",
         {.size = "720x480", .rate = "30000/1001", .options = {"-target", "ntsc-dv", "-f", "avi", "-c:v", "dvvideo"}},
         "29.97 FPS"},
        {"pal-dv.mov", {.size = "720x576", .options = {"-target", "pal-dv", "-f", "mov", "-c:v", "dvvideo"}}, "25 FPS"},
        {"ntsc.rm", {.rate = "30000/1001", .options = {"-c:v", "rv20"}}, "29.97 FPS"},
        {"thirty.rm", {.rate = "30", .options = {"-c:v", "rv20"}}, "30 FPS"},
        {"pal.gxf", {.size = "720x576", .options = {"-c:v", "mpeg2video", "-c:a", "pcm_s16le"}}, "25 FPS"},
        {"film.gif", {.seconds = 1, .rate = "24000/1001", .sounds = {}}, "23.98 FPS"},
        {"raw.h264", {.rate = "30", .sounds = {}, .options = {"-c:v", "libx264"}}, "30 FPS"},
        {"raw.hevc", {.rate = "50", .sounds = {}, .options = {"-c:v", "libx265"}}, "50 FPS"},
        {"phone.mp4", variableRate(1), "27 FPS"},
    };
    for (const auto& [name, clip, rate] : cases)
        EXPECT_EQ(probe(makeClip(name, clip)).VideoFPS, rate) << name;

    // A phone's transport stream of 30 frames a second, two by two on a clock of 60, which ffmpeg reports as "60 fps,
    // 60 tbr": its frames counted at 60 would make a whole picture last half as long as it does.
    const Clip phone{.seconds = 2.4,
                     .rate = "60",
                     .picture = R"(testsrc2,select=lt(mod(n\,4)\,2))",
                     .options = {"-fps_mode", "vfr", "-c:v", "libx264"}};
    const SourceInfo probed = probe(makeClip("phone.ts", phone));
    EXPECT_EQ(probed.VideoFPS, "60 FPS");
    EXPECT_NEAR(probed.VideoCountedFPS, 30, 0.3);
}

TEST(Probe, ListsEveryAudioAndSubtitleStream)
{
    const QString subtitles = makeSubtitles("a.srt");
    const SourceInfo source = probe(makeClip("a.mkv", {.sounds = {"sine", "sine"},
                                                       .subtitleFiles = {subtitles, subtitles},
                                                       .options = {"-metadata:s:s:0", "language=ger"}}));

    EXPECT_EQ(linesOf(source.AudioStreams).size(), 2);
    EXPECT_EQ(linesOf(source.SubtitlesStreams).size(), 2);
    EXPECT_EQ(source.SubtitlesStreamsLanguages, "(ger) (und)");
}

TEST(Probe, ChannelsThatTheFileLeavesWithoutNamesAreCountedRatherThanGuessed)
{
    // Matroska's PCM names no layout, nor does a WAV without a channel mask: ffmpeg guesses 5.1 and 7.1 of them, whose
    // fourth channel every encoder would cut to an LFE's tones. A layout that the file states, or stereo, stays.
    const auto sound = [](const QString& name, const QString& layout) {
        const QString path = scratchPath(name);
        runAndWait(testFFmpeg(), {"-v", "error", "-f", "lavfi", "-i", "sine=d=0.2", "-af",
                                  "aformat=channel_layouts=" + layout, "-c:a", "pcm_s16le", "-y", path});
        return path;
    };
    const QString unnamedWav = sound("unnamed.wav", "7.1");
    ASSERT_TRUE(clearChannelMask(unnamedWav));
    const struct {
        QString path;
        const char* channels;
    } cases[] = {
        {sound("six.mkv", "5.1"), "6 CHANNELS"},
        {sound("two.mkv", "stereo"), "STEREO"},
        {unnamedWav, "8 CHANNELS"},
        {sound("named.wav", "5.1(side)"), "5.1(SIDE)"},
    };
    for (const auto& [path, channels] : cases)
        EXPECT_EQ(probe(path).AudioChannels, channels) << path;
}

TEST(Probe, ARotatedClipHasTheSizeThatFFmpegDecodes)
{
    const QString path = scratchPath("portrait.mp4");
    const QStringList input{"-i", makeClip("a.mp4"), "-c", "copy"};
    runFFmpeg(testFFmpegMajorVersion() >= 6 ? QStringList{"-display_rotation", "90"} + input + QStringList{path}
                                            : input + QStringList{"-metadata:s:v", "rotate=90", path});

    const SourceInfo source = probe(path);

    EXPECT_EQ(source.VideoResolution, "48X64");
    EXPECT_EQ(source.VideoSARDAR, "SAR 1:1 DAR 3:4");
    EXPECT_THAT(source.VideoStreams, Holds("64x48"));
    EXPECT_EQ(thumbnailOf(path, source).size(), QSize(150, 200));
}

TEST(Probe, AnAnamorphicClipsThumbnailHasTheShapeThatItIsShownIn)
{
    // PAL widescreen, and a 720x576 clip converted to 360x640 with its aspect kept, as a phone's picture.
    const std::tuple<Clip, QSize> cases[] = {
        {anamorphicPal(), QSize(150, 84)},
        {{.size = "360x640", .picture = "testsrc2,setsar=20/9"}, QSize(150, 120)},
    };
    for (const auto& [clip, size] : cases) {
        const QString path = makeClip("anamorphic.mkv", clip);
        const SourceInfo source = probe(path);
        EXPECT_EQ(thumbnailOf(path, source).size(), size) << source.VideoSARDAR;
    }
}

TEST(Probe, TellsWhatADecoderNeedsToGoOnFromOneFileToTheNext)
{
    const auto clip = [](const QString& name, const QStringList& options) {
        return probe(makeClip(name, {.seconds = 0.2, .sounds = {}, .options = options}));
    };
    const SourceInfo high = clip("high.mp4", {"-profile:v", "high"});
    const SourceInfo again = clip("again.mp4", {"-profile:v", "high"});
    const SourceInfo baseline = clip("baseline.mp4", {"-profile:v", "baseline"});
    const SourceInfo references = clip("refs.mp4", {"-profile:v", "high", "-refs", "4"});

    EXPECT_THAT(high.VideoCodec, Holds("(HIGH)"));
    EXPECT_THAT(baseline.VideoCodec, Holds("(CONSTRAINED BASELINE)"));
    EXPECT_THAT(high.VideoCodecParameters.toStdString(), testing::MatchesRegex("[0-9]+ 0x[0-9a-f]+"));
    EXPECT_EQ(high.VideoCodecParameters, again.VideoCodecParameters);
    EXPECT_NE(high.VideoCodecParameters, baseline.VideoCodecParameters);
    EXPECT_NE(high.VideoCodecParameters, references.VideoCodecParameters);
    EXPECT_EQ(high.VideoResolution, "64X48");

    const SourceInfo sound = probe(makeClip("a.wav", {.picture = ""}));
    EXPECT_EQ(sound.VideoCodecParameters, "");
}

// A subtitle that begins late held the picture back as the file was written, as a muxer that does not wait for it does:
// ffmpeg's own first seconds of it are sound alone, and tell nothing of the picture.
TEST(Probe, ReadsAsFarAsThePictureOfAFileThatHoldsItBehindLongSecondsOfSound)
{
    const QString late = makeSubtitles("late.srt", "Late", 55, 60);
    const SourceInfo source =
        probe(makeClip("held.mkv", {.seconds = 1,
                                    .subtitleFiles = {late},
                                    .options = {"-c:v", "libx264", "-c:a", "aac", "-max_interleave_delta", "1"},
                                    .soundEndsEarly = -9}));

    EXPECT_THAT(source.VideoPixelFormat, Holds("YUV420P"));
    EXPECT_GT(source.AnalysedSeconds, 10);
    EXPECT_EQ(probe(makeClip("a.mkv")).AnalysedSeconds, 0);
}

TEST(Probe, OneFFmpegTellsWhatAFileHoldsAndWhatItsDecoderNeeds)
{
    const QString log = scratchPath("runs.log");
    const QString ffmpeg =
        makeScript("ffmpeg", QString("echo run >>'%1'\nexec '%2' \"$@\"").arg(log, testFFmpeg()).toUtf8());
    const QString path = makeClip("a.mkv", {.sounds = {"sine", "sine"}});
    QObject owner;
    std::optional<SourceInfo> source;
    ProbeMediaFile(ffmpeg, path, &owner, [&](const SourceInfo& found) { source = found; });
    ASSERT_TRUE(waitUntil([&] { return source.has_value(); }));

    EXPECT_EQ(contentOf(log), "run\n");
    EXPECT_THAT(source->VideoCodecParameters.toStdString(), testing::MatchesRegex("[0-9]+ 0x[0-9a-f]+"));
    // The streams that ffmpeg writes of the first packet are no more of the file's.
    EXPECT_EQ(linesOf(source->AudioStreams).size(), 2);
    EXPECT_THAT(source->VideoStreams, Holds("Stream #0:0"));
}

TEST(Probe, TellsOfAProgramStreamReadWholeWhetherEachPictureHasATimeOfItsOwn)
{
    // A program stream stamps a pack with the time of the first picture that begins in it: pictures smaller than a
    // pack share one, and larger ones each have their own. Only a program stream leaves pictures so.
    const QStringList hevc{"-c:v", "libx265", "-g", "15"};
    const struct {
        const char* name;
        QStringList options;
        bool timesOwn;
    } cases[] = {
        {"small.vob", hevc + QStringList{"-x265-params", "log-level=error:no-open-gop=1"}, false},
        {"large.vob", hevc + QStringList{"-crf", "2", "-x265-params", "log-level=error:no-open-gop=1"}, true},
        {"large.ts", hevc + QStringList{"-crf", "0", "-x265-params", "log-level=error"}, false},
    };
    for (const auto& [name, options, timesOwn] : cases) {
        SCOPED_TRACE(name);
        const QString clip =
            makeClip(name, {.seconds = 2, .size = "320x240", .rate = "30", .sounds = {}, .options = options});
        EXPECT_EQ(probe(clip).PictureTimesOwn, timesOwn);
    }
}

TEST(Thumbnail, ACoverPictureIsTheThumbnailOfItsSong)
{
    const QString path = scratchPath("song.mp3");
    runFFmpeg({"-i", makeClip("plain.mp3", {.seconds = 3, .picture = ""}), "-i", makePicture("cover.png", "blue"),
               "-map", "0", "-map", "1", "-c", "copy", path});

    EXPECT_EQ(thumbnailOf(path, probe(path)).pixelColor(75, 75), QColor("blue"));
}

TEST(Thumbnail, ComesFromPastTheOpeningOrElseFromTheFirstFrame)
{
    const QString path = makeClip("a.mp4", {.seconds = 3, .picture = "color=white,fade=in:st=1:d=0.1", .sounds = {}});
    SourceInfo source = probe(path);
    EXPECT_GT(thumbnailOf(path, source).pixelColor(75, 50).lightness(), 200);

    source.PlayTime = "00:01:00.00"; // As a file that was cut short would claim.
    const QImage first = thumbnailOf(path, source);
    ASSERT_FALSE(first.isNull());
    EXPECT_LT(first.pixelColor(75, 50).lightness(), 50);

    // Key frames every 0.4 s: the one before the second is past the opening as well, and is taken as it is.
    const QString often =
        makeClip("often.mp4",
                 {.seconds = 3, .picture = "color=white,fade=in:st=1:d=0.1", .sounds = {}, .options = {"-g", "10"}});
    const SourceInfo oftenSource = probe(often);
    EXPECT_DOUBLE_EQ(oftenSource.KeyPictureSeconds, 0.4);
    EXPECT_GT(thumbnailOf(often, oftenSource).pixelColor(75, 50).lightness(), 200);

    // An Ogg of FLAC that a recorder began part of the way in, whose pictures ffmpeg's clock puts 10 s on: its second
    // is counted from where it begins, as a conversion reads it.
    const QString later =
        makeClip("later.ogv", {.seconds = 3,
                               .picture = "color=white,fade=in:st=1:d=0.1",
                               .options = {"-c:v", "libtheora", "-c:a", "flac", "-output_ts_offset", "10"}});
    const SourceInfo laterSource = probe(later);
    EXPECT_NEAR(laterSource.FlacGranulesBegin, 10, 0.1);
    EXPECT_GT(thumbnailOf(later, laterSource).pixelColor(75, 50).lightness(), 200);
}

// A picture that changes every second, so that a picture of another moment is another picture.
const QString changingPicture = "testsrc2=rate=5,drawbox=c=white:t=fill:enable='eq(mod(floor(t),3),0)',hue=h=40*t";

struct RowPicture {
    const char* name;
    Clip clip;
    bool promised;
};

const RowPicture rowPictures[] = {
    // The key frame before 2 s, decoded alone.
    {"often.mp4", {.seconds = 3, .picture = changingPicture, .options = {"-g", "2"}}, true},
    // 15 s into a film with one key frame, sought exactly.
    {"rare.mov", {.seconds = 30, .picture = changingPicture, .options = {"-g", "1000"}}, true},
    // 120 s into a long film.
    {"long.mp4", {.seconds = 125, .rate = "5", .picture = changingPicture, .sounds = {}, .options = {"-g", "5"}}, true},
    // Of a film shorter than the seek, the first frame.
    {"short.mp4", {.seconds = 1.5, .picture = changingPicture}, true},
    // A clock that starts at 3.5 s, which a seek without the analysis would miss by three key frames.
    {"later.mp4",
     {.seconds = 12, .picture = changingPicture, .options = {"-g", "5", "-output_ts_offset", "3.5"}},
     false},
    {"two pictures.mp4",
     {.seconds = 3, .picture = changingPicture, .options = {"-map", "0:v", "-map", "0:v", "-map", "1:a"}},
     false},
    {"film.mkv", {.seconds = 3, .picture = changingPicture}, false},
};

void PrintTo(const RowPicture& each, std::ostream* out)
{
    *out << each.name;
}

/// Each film is a test of its own, so that they run side by side.
class RowsPicture : public testing::TestWithParam<RowPicture> {};

/// A film's probe makes its row's picture too, in one ffmpeg, where the film's headers tell where that is taken: the
/// same picture as a thumbnail made on its own, beside the same facts. Where they tell nothing, or ffmpeg would choose
/// among several pictures, the probe makes none, and the thumbnail is made as before.
TEST_P(RowsPicture, IsMadeByTheProbeWhereTheFilmsHeadersTellWhereItIsTaken)
{
    const auto& [name, clip, promised] = GetParam();
    const QString log = scratchPath("runs.log");
    const QString ffmpeg =
        makeScript("ffmpeg", QString("echo run >>'%1'\nexec '%2' \"$@\"").arg(log, testFFmpeg()).toUtf8());
    const QString path = makeClip(name, clip);
    QFile::remove(log);
    QObject owner;
    std::optional<std::pair<SourceInfo, QImage>> found;
    ProbeMediaFileAndThumbnail(
        ffmpeg, path, &owner, [&](const SourceInfo& source, const QImage& picture) { found.emplace(source, picture); });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    const auto& [source, picture] = *found;
    const SourceInfo alone = probe(path);
    EXPECT_EQ(source.PlayTime, alone.PlayTime);
    EXPECT_EQ(source.VideoStreams, alone.VideoStreams);
    EXPECT_EQ(source.AudioStreams, alone.AudioStreams);
    EXPECT_EQ(source.VideoCodecParameters, alone.VideoCodecParameters);
    EXPECT_EQ(source.KeyPictureSeconds, alone.KeyPictureSeconds);
    EXPECT_EQ(source.PictureDecodesAhead, alone.PictureDecodesAhead);
    EXPECT_EQ(source.VideoCountedFPS, alone.VideoCountedFPS);
    EXPECT_EQ(contentOf(log), "run\n");
    EXPECT_EQ(picture.isNull(), !promised);
    // Made in the probe's run or alone, the picture is the one that ffmpeg takes after its analysis.
    const QImage analysed = analysedThumbnailOf(path, alone).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(analysed.isNull());
    EXPECT_EQ(thumbnailOf(path, alone).convertToFormat(QImage::Format_RGB32), analysed);
    if (promised) {
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), analysed);
    }
}

INSTANTIATE_TEST_SUITE_P(Probe, RowsPicture, testing::ValuesIn(rowPictures),
                         [](const testing::TestParamInfo<RowPicture>& info) { return testNameOf(info.param.name); });

TEST(MediaInfo, ListsTheFactsOfAFileWithAnyName)
{
    const QString quoted = makeClip("é \"b\" $(x) *.mp4");
    const QString notUtf8 = renameToBytes(makeClip("cafe.mp4"), "caf\xe9.mp4");
    for (const auto& [path, shown] : {std::pair{quoted, quoted}, {notUtf8, scratchPath("caf\uFFFD.mp4")}}) {
        QObject owner;
        std::optional<MediaInfoRows> rows;

        readMediaInfo(path, &owner,
                      [&](const std::optional<MediaInfoRows>& found) { rows = found.value_or(MediaInfoRows()); });

        ASSERT_TRUE(waitUntil([&] { return rows.has_value(); }));
        EXPECT_THAT(*rows, testing::IsSupersetOf<MediaInfoRow>({{"General", "General"},
                                                                {"Complete name", ": " + shown},
                                                                {"Format", ": MPEG-4"},
                                                                {"", ""},
                                                                {"Width", ": 64 pixels"}}));
    }
}

} // namespace
} // namespace tovicut
