/*
 * Converts short generated clips with ffmpeg and checks what becomes of their subtitles, both
 * those carried along as streams and those drawn into the picture. A test builds a job from a clip
 * and a list of SubtitleObjects. It then asks for the plan, whose messages, status text and
 * refusal can be read without a run, or converts the job and probes the output. Where pixels are
 * counted the clips are black, so light in a frame comes from a subtitle. Several tests change one
 * job between runs, so a setting made for one case stays for the next unless it is set again.
 */
#include "base/numbers.h"
#include "model/filter_kind.h"
#include "platform/private_folder.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace tovicut {
namespace {

// An empty path stands for an entry in which no file has been chosen. The language is a label such
// as "French [fra]", of which the output's language tag must hold the code in brackets.
SubtitleObject softFile(const QString& file, const QString& language = {})
{
    return {.SoftUseExternalFile = true, .ExternalSoftSubtitleFile = file, .StreamLangauge = language};
}

// The character set says how the file's bytes are to be read; left out, it is an empty text and
// not "Auto".
SubtitleObject burntFile(const QString& file, const QString& charset = {})
{
    return {.Type = SubtitleKind::Hard,
            .HardburningUseExternalFile = true,
            .ExternalHardburningSubtitleFile = file,
            .CharsetEncoding = charset};
}

// Streams to burn are counted from 0 among the subtitle streams, so burntStream(1) takes the
// second. StreamCopy, which copies a stream, counts from 1: mixing up the two picks a neighbour.
SubtitleObject burntStream(int stream = 0)
{
    return {.Type = SubtitleKind::Hard, .StreamHardBurnStreamID = stream};
}

// Keeps makeJob's settings but replaces its whole list of subtitles. A test may go on changing the
// job through the pointer between two conversions.
JobPtr jobFor(const QString& source, const std::vector<SubtitleObject>& subtitles)
{
    JobPtr job = makeJob(source);
    job->EncodeSubtitleObjects = subtitles;
    return job;
}

// Drops the sound and the advanced settings, so that the codecs probed afterwards are just the
// picture's and the subtitles', and no setting of the first preset follows the job into another
// container. The changes last: a second call switches the container again but does not bring the
// sound back.
void setContainer(batchObject& job, const QString& container, const QString& extension)
{
    job.EncodeContainer = container;
    job.EncodeFileExtension = extension;
    job.EncodeAudioStreamsObjects.clear();
    job.EncodeAdvancedObject = {};
    // WebM takes no H.264, so it gets VP8 and the others share one codec.
    job.EncodeVideoStreamsObjects->codec = container == "WEBM" ? "VP8" : "H264";
}

// The size is the one for which makeBluRaySubtitles places its square, and the black picture lets
// litPixels count the subtitle and nothing else.
QString blackClip(const QString& name, const QStringList& subtitleFiles = {}, const QStringList& options = {})
{
    return makeClip(name, {.seconds = 3,
                           .size = "160x120",
                           .picture = "color=black",
                           .subtitleFiles = subtitleFiles,
                           .options = options});
}

/// A Blu-ray subtitle for a picture of 160x120: a white square of 16 at its top left, from 0 to 1 second.
QString makeBluRaySubtitles()
{
    // Puts one segment together: two letters, the time, four bytes of zero, the type, and the
    // length of the body before the body itself. QByteArray::fromHex skips spaces, so they merely
    // group the digits. The upper byte of the length is fixed at 00, so a body must stay under 256
    // bytes; the longest one here takes 11 + 16 * 5 = 91.
    const auto segment = [](const QByteArray& time, const QByteArray& type, const QByteArray& hex) {
        const QByteArray body = QByteArray::fromHex(hex);
        return "PG" + QByteArray::fromHex(time + "00000000" + type + "00") + static_cast<char>(body.size()) + body;
    };
    const QByteArray start = "00000000";
    const QByteArray end = "00015f90";
    return makeFile("square.sup",
                    segment(start, "16", "00a0 0078 10 0000 80 00 00 01 0000 00 00 0000 0000")
                        + segment(start, "14", "00 00 01 eb 80 80 ff")
                        + segment(start, "15", "0000 00 c0 000054 0010 0010" + QByteArray("009001 0000").repeated(16))
                        + segment(start, "80", "") + segment(end, "16", "00a0 0078 10 0001 00 00 00 00")
                        + segment(end, "80", ""));
}

// The codecs share one Blu-ray source, so the square lies at the same place for all of them. "pgs"
// is that source itself and returns before anything is coded again.
QString pictureSubtitleClip(const QString& codec)
{
    const QString bluRay = blackClip("bluray.mkv", {makeBluRaySubtitles()}, {"-c:s", "copy"});
    if (codec == "pgs")
        return bluRay;
    const QString path = scratchPath(codec + (codec == "dvbsub" ? ".ts" : ".mkv"));
    // -fix_sub_duration is an option of the input and has to stand before -i. It ends a subtitle
    // where the next one begins, here where the square is cleared at 1 s. The later -c:s overrides
    // -c copy for the subtitles, while picture and sound are still copied.
    runFFmpeg({"-fix_sub_duration", "-i", bluRay, "-map", "0", "-c", "copy", "-c:s", codec, path});
    return path;
}

// Counts the pixels whose grey is above 60 of 255, which leaves room for the slight noise that
// coding puts on black. An empty image has no rows and gives 0, as a dark frame does.
int litPixels(const QImage& frame)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            count += qGray(frame.pixel(x, y)) > 60 ? 1 : 0;
    }
    return count;
}

// The entry without a file stands between two good ones: it earns a message and is passed over,
// while its neighbours still become streams in their order. The status joins its texts with
// nothing between them. Fontconfig serves the drawing of text, so a job that draws none must not
// ask for it.
TEST(SoftSubtitles, FilesBecomeStreamsWithTheirLanguages)
{
    const JobPtr job = jobFor(makeClip("a.mov"), {softFile(makeSubtitles("fr.srt"), "French [fra]"), softFile({}),
                                                  softFile(makeSubtitles("de.srt"), "German [deu]")});
    const RunPlan plan = planOf(*job);
    EXPECT_THAT(plan.messages, testing::ElementsAre(UserMessage{"No Subtitle file selected."}));
    EXPECT_EQ(plan.StatusSubtitlesText, "Soft Subtitles fr.srtSoft Subtitles de.srt");
    EXPECT_FALSE(plan.EncodeNeedsFONTCONFIGPATH);

    // Both files are SubRip. The codec is the text form in which the container holds them, so
    // Matroska alone keeps them as they are.
    const std::tuple<QString, QString, QString> cases[] = {{"MP4", ".mp4", "mov_text"},
                                                           {"MKV", ".mkv", "subrip"},
                                                           {"3GP", ".3gp", "mov_text"},
                                                           {"WEBM", ".webm", "webvtt"}};
    for (const auto& [container, extension, codec] : cases) {
        setContainer(*job, container, extension);
        QStringList streams;
        for (const ProbedFields& stream : ffprobe(converted(*job)).subtitles)
            streams << stream["codec_name"] + ' ' + stream.tag("language");
        EXPECT_EQ(streams, QStringList({codec + " fra", codec + " deu"}));
    }
}

// The job keeps 1 s to 4 s of the recording. Cue 1 ends at 0.8 s and is gone; cue 2, from 0.22 to
// 1.5 s, is cut to 0 to 0.5 s; cue 3, from 2.52 to 4.52 s, becomes 1.52 to 3 s; cue 4 begins at
// 4.5 s and is gone. Two cues are left.
TEST(SoftSubtitles, TrimmingCutsAndShiftsThemLikeThePicture)
{
    const QString cues = makeFile("cues.srt", "1\n00:00:00,200 --> 00:00:00,800\nGone\n\n"
                                              "2\n00:00:00,220 --> 00:00:01,500\nAcross\n\n"
                                              "3\n00:00:02,520 --> 00:00:04,520\nOne\n\n"
                                              "4\n00:00:04,500 --> 00:00:05,000\nTwo\n");
    const QString recording =
        makeClip("recording.mkv", {.seconds = 6, .subtitleFiles = {cues}, .pictureStart = 0.023, .soundStart = 0.04});
    // The same cues come once as a stream of the recording and once as a file beside it. Both must
    // be cut alike, in MP4 and in Matroska.
    const struct {
        SubtitleObject subtitle;
        const char* preset;
    } cases[] = {
        {{.StreamCopy = 1}, "H264 Main Profile [.mp4]"},
        {{.StreamCopy = 1}, "Matroska Container [.mkv]"},
        {softFile(cues), "H264 Main Profile [.mp4]"},
        {softFile(cues), "Matroska Container [.mkv]"},
    };
    for (const auto& [subtitle, preset] : cases) {
        const JobPtr job = makeJob(recording, preset);
        job->EncodeSubtitleObjects = {subtitle};
        job->EncodeTrimming = true;
        job->EncodeTrimmingStart = "00:00:01";
        job->EncodeTrimmingStop = "00:00:04";
        const QString output = converted(*job);
        SCOPED_TRACE(argumentsOf(*job).join(' ').toStdString());

        // The picture begins 23 to 40 ms late, so the cue shows about 1.5 s after the first frame that is kept. The
        // cue that spans the in-point shows from the start, and none begins before it and moves the other streams.
        const ProbedFile probed = ffprobe(output);
        const double pictureStart = leadingNumber(probed.video.at(0)["start_time"]);
        EXPECT_LT(pictureStart, 0.03);
        const std::vector<Cue> shown = cuesOf(output);
        // Asserted, because the lines below index both cues.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_NEAR(shown[0].start, pictureStart, 0.025);
        EXPECT_NEAR(shown[0].end - pictureStart, 0.5, 0.04);
        // The cue's start less the in-point, less the delay of the picture: 2.52 - 1 - 0.023 =
        // 1.497.
        EXPECT_NEAR(shown[1].start - pictureStart, 1.497, 0.04); // Within a frame
        EXPECT_NEAR(shown[1].end, 3, 0.025);
        EXPECT_NEAR(probed.seconds, 3, 0.025);
    }
}

// A subtitle that was picked by itself is dropped with a message, and the picture is converted
// without it. When a job asks for all streams, the same container makes the plan refuse instead,
// as a later test shows.
TEST(SoftSubtitles, AContainerThatCannotHoldThemSaysSoAndConverts)
{
    const JobPtr job = jobFor(makeClip("a.mov"), {softFile(makeSubtitles("a.srt"))});
    setContainer(*job, "AVI", ".avi");
    const Conversion result = convert(*job);
    EXPECT_EQ(result.probed().codecs(), "h264") << result.log;
    EXPECT_EQ(result.plan.messages.at(0).text, "AVI cannot hold text subtitles.");
    EXPECT_EQ(result.plan.StatusSubtitlesText, "");
}

// StreamCopy counts from 1, so 2 takes the second stream, while 0 and 7 match no stream and add
// nothing. The codecs show that one stream came through, and reading it back as SubRip shows
// which.
TEST(SoftSubtitles, OnlyTheChosenStreamIsCopied)
{
    const QString source = blackClip("a.mkv", {makeSubtitles("1.srt", "One"), makeSubtitles("2.srt", "Two")});
    const QString output = converted(*jobFor(source, {{.StreamCopy = 2}, {.StreamCopy = 0}, {.StreamCopy = 7}}));
    EXPECT_EQ(ffprobe(output).codecs(), "h264 aac mov_text");
    EXPECT_THAT(runFFmpeg({"-i", output, "-f", "srt", "-"}), Holds("Two"));
}

// No subtitle is chosen in the job: the option by itself brings both streams of the source along.
// MP4 needs both as mov_text, while Matroska keeps SubRip and ASS apart.
TEST(SoftSubtitles, AllStreamsKeepTheirSubtitlesInAFormThatTheContainerHolds)
{
    const QString source = blackClip("both.mkv", {makeSubtitles("1.srt", "One"), makeSubtitles("2.srt", "Two")},
                                     {"-c:s:0", "srt", "-c:s:1", "ass"});
    const JobPtr job = jobFor(source, {});
    job->EncodeGeneralObject.EncodeOption_AllwayAllStream = true;
    for (const auto& [container, extension, codecs] :
         {std::tuple{"MP4", ".mp4", "h264 mov_text mov_text"}, {"MKV", ".mkv", "h264 subrip ass"}}) {
        setContainer(*job, container, extension);
        EXPECT_EQ(ffprobe(converted(*job)).codecs(), codecs) << container;
    }
    setContainer(*job, "AVI", ".avi");
    const RunPlan plan = planOf(*job);
    // Dropping the streams would go against the option, so the plan is refused where a job with
    // picked subtitles gets a message.
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(plan.refusal->text, "AVI cannot hold text subtitles.");
}

// The parameter is the codec of the source's subtitle, as pictureSubtitleClip takes it.
class PictureSubtitles : public testing::TestWithParam<const char*> {};

// Pictures cannot become text, so a container gets a picture codec that it holds, or none. In
// Matroska PGS becomes a DVD subtitle while DVB stays; MPEG TS gets DVB and MP4 gets DVD subtitles
// from all three sources; MOV gets none; AVCHD keeps PGS and drops the other two. A dropped stream
// must not make the conversion fail.
TEST_P(PictureSubtitles, AreCopiedInAFormThatTheContainerHolds)
{
    const JobPtr job = jobFor(pictureSubtitleClip(GetParam()), {{.StreamCopy = 1}});
    const bool isDvb = QString(GetParam()) == "dvbsub";
    const std::tuple<QString, QString, QString> cases[] = {
        {"MKV", ".mkv", isDvb ? "h264 dvb_subtitle" : "h264 dvd_subtitle"},
        {"MPEG TS", ".ts", "h264 dvb_subtitle"},
        {"MP4", ".mp4", "h264 dvd_subtitle"},
        {"MOV", ".mov", "h264"},
        {"AVCHD", ".m2ts", QString(GetParam()) == "pgs" ? "h264 hdmv_pgs_subtitle" : "h264"},
    };
    for (const auto& [container, extension, codecs] : cases) {
        setContainer(*job, container, extension);
        const Conversion result = convert(*job);
        EXPECT_TRUE(result.succeeded) << result.log;
        EXPECT_EQ(result.probed().codecs(), codecs);
        // The clip lasts 3 s. The bound is loose and catches a file that a subtitle without a
        // proper end has stretched far beyond its picture.
        EXPECT_LT(result.probed().seconds, 60) << container;
    }
}

INSTANTIATE_TEST_SUITE_P(SoftSubtitles, PictureSubtitles, testing::Values("pgs", "dvdsub", "dvbsub"));

// Quote, comma, brackets, semicolon and colon have a meaning of their own in a filter graph, and
// the slash puts the file into a folder with an odd name too. A path that is escaped wrongly
// breaks the graph or leads to another file.
TEST(BurntSubtitles, AFileWithAnyNameShowsDuringItsCue)
{
    const QString file = makeSubtitles("it's, a [x];y:z/ü 100%.srt", "Grüße ████", 1.5, 2);
    const JobPtr job = jobFor(blackClip("a.mov"), {burntFile(file)});
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:03";
    // The cue runs from 1.5 to 2 s of the source, and so from 0.5 to 1 s of an output trimmed at 1
    // s. The frames looked at move along: 1.3, 1.7 and 2.6 s become 0.3, 0.7 and 1.6 s. In the
    // first round trimming is off, and the start and stop set above must have no effect.
    for (const int start : {0, 1}) {
        job->EncodeTrimming = start > 0;
        const QString output = converted(*job);
        EXPECT_EQ(litPixels(frameAt(output, 1.3 - start)), 0);
        EXPECT_GT(litPixels(frameAt(output, 1.7 - start)), 20);
        EXPECT_EQ(litPixels(frameAt(output, 2.6 - start)), 0);
    }
}

TEST(BurntSubtitles, EveryCharacterSetGivesTheSameText)
{
    const QString utf8 = makeSubtitles("8.srt", "Grüße");
    // QStringEncoder writes no byte order mark unless it is told to, so the mark is put before the
    // text by hand.
    const QString text = QChar(QChar::ByteOrderMark) + QString::fromUtf8(contentOf(utf8));
    const QString utf16 = makeFile("16.srt", QStringEncoder(QStringEncoder::Utf16LE)(text));

    const JobPtr job = jobFor(blackClip("a.mov"), {burntFile(utf8, "Auto")});
    const QImage expected = frameAt(converted(*job), 0.5);
    for (const SubtitleObject& subtitle : {burntFile(utf8, "UTF-8"), burntFile(utf16, "UTF-16")}) {
        job->EncodeSubtitleObjects = {subtitle};
        // Compared pixel by pixel: the same text drawn on the same clip with the same settings
        // leaves no room for a difference.
        EXPECT_EQ(frameAt(converted(*job), 0.5), expected) << subtitle.CharsetEncoding;
    }
}

// Both plans are made before either runs, so if they shared one place for extracted subtitles, the
// second would overwrite the first's. The second job burns the stream whose cue runs from 2 to 3
// s; light at 0.5 s in its output would mean that it took the wrong stream.
TEST(BurntSubtitles, JobsWithLikeNamesEachBurnTheirOwnStream)
{
    const QString early = makeSubtitles("early.srt", "████", 0, 1);
    const QString late = makeSubtitles("late.srt", "████", 2, 3);
    RunPlan first = planOf(*jobFor(blackClip("Episode 1.mkv", {early}), {burntStream()}));
    const RunPlan second = planOf(*jobFor(blackClip("Episode 2.mkv", {early, late}), {burntStream(1)}));
    EXPECT_EQ(first.StatusSubtitlesText, "Hardburn Embedded Subtitles Episode 1.mkv");
    // Text is drawn at the size of the picture, which the status says when the scaling of pictures is asked for.
    SubtitleObject scaled = burntStream();
    scaled.HardburningScaler = true;
    EXPECT_EQ(planOf(*jobFor(blackClip("Episode 1.mkv", {early}), {scaled})).StatusSubtitlesText,
              "Hardburn Embedded Subtitles Episode 1.mkv (text, drawn at the size of the video, so not scaled)");

    ASSERT_TRUE(runPlan(first).succeeded && runPlan(second).succeeded);
    EXPECT_GT(litPixels(frameAt(first.outputFile, 0.5)), 20);
    EXPECT_EQ(litPixels(frameAt(second.outputFile, 0.5)), 0);
    EXPECT_GT(litPixels(frameAt(second.outputFile, 2.5)), 20);
    EXPECT_EQ(ffprobe(second.outputFile).codecs(), "h264 aac");

    // The path is copied out first, since the next line destroys the plan that holds it. The
    // extracted file goes with its plan, so a plan has to be kept until its conversion has ended.
    const QString extracted = first.subtitleExtraction.value().file;
    first = {};
    EXPECT_FALSE(QFileInfo::exists(extracted));
}

/// The loudest sample of the first audio stream.
int peakOf(const QString& movie)
{
    const QByteArray samples = runFFmpeg({"-i", movie, "-map", "0:a:0", "-f", "s16le", "-"});
    int peak = 0;
    // Each step reads two bytes, and the bound leaves out a lone byte at the end. The sample is
    // widened to int before std::abs, so -32768 gives 32768 without overflow. No samples give a
    // peak of 0.
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
        peak = std::max(peak, std::abs(qFromLittleEndian<qint16>(samples.constData() + i)));
    return peak;
}

TEST(BurntSubtitles, APictureStreamIsBurntBeforeTheFiltersAndKeepsTheChosenAudio)
{
    // A Blu-ray's pictures are burnt as a DVD's are, and not sent the way of text.
    const JobPtr bluRay = jobFor(pictureSubtitleClip("pgs"), {burntStream()});
    EXPECT_FALSE(planOf(*bluRay).subtitleExtraction);
    // The square has 16 * 16 = 256 pixels, so more than 100 lit ones leave room for edges blurred
    // by coding.
    EXPECT_GT(litPixels(frameAt(converted(*bluRay), 0.5)), 100);

    const JobPtr job = jobFor(pictureSubtitleClip("dvdsub"), {burntStream()});
    job->EncodeFilterObjects = {newFilter(FilterKind::Rotate), newFilter(FilterKind::Watermark)};
    job->EncodeFilterObjects[0].RotateFlipHorizontal = true;
    job->EncodeFilterObjects[1].WatermarkFile = makePicture("mark.png");
    // The subtitle was made for the size of this clip, so scaling leaves the square where it is
    // and the same pixels serve both rounds.
    for (const bool scaled : {false, true}) {
        job->EncodeSubtitleObjects[0].HardburningScaler = scaled;
        const QString output = converted(*job);
        EXPECT_EQ(ffprobe(output).codecs(), "h264 aac");
        const QImage frame = frameAt(output, 0.5);
        // The square covers columns 0 to 15. Flipped in a picture 160 wide it covers 144 to 159,
        // so (152, 8) is light if it was burnt before the flip. The mark's filter follows the
        // flip, so the mark is still found near the left edge.
        EXPECT_GT(qGray(frame.pixel(152, 8)), 150);
        EXPECT_GT(frame.pixelColor(18, 18).red(), 200);
        EXPECT_GT(peakOf(output), 1000);
    }

    // The source sounds a tone, and the external file is silent.
    job->EncodeAudioStreamsObjects.at(0).ExternalFile =
        makeClip("quiet.wav", {.seconds = 3, .picture = "", .sounds = {"anullsrc=sample_rate=48000"}});
    const QString output = converted(*job);
    EXPECT_EQ(ffprobe(output).codecs(), "h264 aac");
    EXPECT_LT(peakOf(output), 100);
}

// The clip has one subtitle stream, so there is no stream 5. This gives a message and not a
// refusal, and the picture is converted without the subtitle. An entry without a file is treated
// alike, and must leave no -vf behind.
TEST(BurntSubtitles, TheJobRunsWithoutOneThatCannotBeRead)
{
    const JobPtr job = jobFor(pictureSubtitleClip("pgs"), {burntStream(5)});
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded) << result.log;
    EXPECT_EQ(litPixels(frameAt(result.output, 0.5)), 0);

    EXPECT_EQ(planOf(*job).messages.at(0).text, "Error reading subtitles.");
    job->EncodeSubtitleObjects = {burntFile({})};
    EXPECT_EQ(planOf(*job).messages.at(0).text, "No external subtitle file selected.");
    EXPECT_THAT(argumentsOf(*job), testing::Not(Holds("-vf")));
}

// With question set, BuildCommandLine works out the whole line and names the files that it would
// use, but creates none of them. That must hold for the font configuration as well as for the
// folder of the extracted subtitles.
TEST(BurntSubtitles, AQuestionOfAPageMakesNoFolderAndWritesNoFile)
{
    const QString film = makeClip("film.mkv", {.subtitleFiles = {makeSubtitles("a.srt")}});
    const JobPtr job = jobFor(film, {burntStream()});
    const Preferences firstStart;
    const RunPlan asked =
        BuildCommandLine(*job, {.preferences = firstStart, .capabilities = testCapabilities(), .question = true});
    ASSERT_FALSE(asked.refusal);
    EXPECT_FALSE(asked.privateFolder);
    EXPECT_FALSE(QFileInfo::exists(asked.fontconfigFolder + "/fonts.conf"));
    ASSERT_TRUE(asked.subtitleExtraction);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(asked.subtitleExtraction->file).path()));

    // The conversion writes what the question only named, with the same line.
    const RunPlan plan = planOf(*job);
    ASSERT_TRUE(plan.privateFolder);
    EXPECT_TRUE(QFileInfo::exists(plan.fontconfigFolder + "/fonts.conf"));
    // The two plans name different folders, so both paths are replaced by the same word before the
    // lines are compared. The question made no folder of its own, and the path is taken from the
    // file that it named.
    EXPECT_EQ(
        QString(plan.encode_FFmpegCommandLine).replace(plan.privateFolder->path(), "<private>"),
        QString(asked.encode_FFmpegCommandLine).replace(QFileInfo(asked.subtitleExtraction->file).path(), "<private>"));
}

TEST(BurntSubtitles, TheFontConfigurationIsValidAndWrittenOnce)
{
    const JobPtr job = jobFor(makeClip("a.mov"), {burntFile(makeSubtitles("a.srt"))});
    const Conversion result = convert(*job);
    ASSERT_TRUE(result.succeeded && result.plan.EncodeNeedsFONTCONFIGPATH) << result.log;
    // Fontconfig begins its own warnings and errors with its name, so a configuration that it
    // cannot read would show in the log.
    EXPECT_THAT(result.log, testing::Not(Holds("Fontconfig ")));

    // Emptying the file makes a second writing visible: it still exists, so the next plan must
    // leave it as it is, and it stays empty.
    QFile file(result.plan.fontconfigFolder + "/fonts.conf");
    ASSERT_TRUE(file.size() > 0 && file.resize(0));
    planOf(*job);
    EXPECT_EQ(contentOf(file.fileName()), "");
}

} // namespace
} // namespace tovicut
