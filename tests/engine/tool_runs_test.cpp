#include "platform/special_folders.h"
#include "running_batch.h"

#include "support/read_back.h"

#include <QFile>

namespace tovicut {
namespace {

using enum Outcome;
using testing::ElementsAre;
using testing::IsEmpty;

/// Puts scripts in the place of the programs that a run looks for.
struct ToolRun : RunningBatch {
    ToolRun() { qputenv("PATH", scratchPath("bin").toUtf8() + ':' + qgetenv("PATH")); }
};

using Preview = ToolRun;

TEST_F(Preview, PlaysItsRangeAndLeavesNothingBehind)
{
    preferences.PrefAfterFinished = AfterFinished::Quit;
    preferences.SelectedFFmpegBinary = scratchPath("own/ffmpeg");
    QFile::link(testFFmpeg(), preferences.SelectedFFmpegBinary);
    makeScript("own/ffplay", R"(cp "$1" "$HOME/seen.mp4")");

    scheduler.StartPreviewJob(addJob("qtfile.mov", {.seconds = 3}), {.startSeconds = 1, .lengthSeconds = 1});
    ASSERT_EQ(nextOutcome(), Ready) << errorLogs.join('\n');
    EXPECT_NEAR(ffprobe(scratchPath("seen.mp4")).seconds, 1, 0.15);
    EXPECT_THAT(namesIn(outputFolder) + namesIn(QDir::tempPath()), IsEmpty());
    EXPECT_THAT(desktop.notifications, IsEmpty());
    EXPECT_EQ(quits, 0);
}

// A preview seeks as the conversion of its range would: a camera's Ogg, whose sound is stamped from before its clock,
// and an Ogg from a later granule, whose first page of sound ffmpeg reads 10 s before the rest.
TEST_F(Preview, OfARecordingOnAClockOfItsOwnPlaysItsRangeWithItsSound)
{
    preferences.SelectedFFmpegBinary = scratchPath("own/ffmpeg");
    QFile::link(testFFmpeg(), preferences.SelectedFFmpegBinary);
    makeScript("own/ffplay", R"(cp "$1" "$HOME/seen.mp4")");
    for (const QString& source : {sharedClip("camera.ogv", cameraOgg("160x120")), laterGranuleOgg()}) {
        QFile::remove(scratchPath("seen.mp4"));
        scheduler.StartPreviewJob(addJobFor(source), {.startSeconds = 2, .lengthSeconds = 3});
        ASSERT_EQ(nextOutcome(), Ready) << errorLogs.join('\n');
        const ReadBack read = readBack(scratchPath("seen.mp4"));
        ASSERT_EQ(read.ofKind("video").size(), 1U) << source;
        ASSERT_EQ(read.ofKind("audio").size(), 1U) << source;
        EXPECT_NEAR(read.ofKind("video").front()->start, 0, 0.04) << source;
        EXPECT_NEAR(read.ofKind("video").front()->seconds, 3, 0.05) << source;
        EXPECT_NEAR(read.ofKind("audio").front()->start, 0, 0.03) << source;
        EXPECT_NEAR(read.ofKind("audio").front()->seconds, 3, 0.05) << source;
    }
}

TEST_F(Preview, AStopEndsItsPlayer)
{
    preferences.PrefPreviewPlayer = PreviewPlayer::Vlc;
    makeScript("bin/vlc", R"(echo $$ > "$HOME/new"; mv "$HOME/new" "$HOME/id"; exec sleep 600)");
    const JobPtr job = addJob("a.mov");
    scheduler.StartPreviewJob(job, {});
    ASSERT_TRUE(waitUntil([] { return QFile::exists(scratchPath("id")); }));

    scheduler.stopPreview(job);
    EXPECT_EQ(nextOutcome(), Canceled);
    EXPECT_FALSE(isProcessAlive(contentOf(scratchPath("id")).trimmed().toLongLong()));
}

TEST_F(Preview, IsNotPlayedAfterAFailureAndNamesAMissingPlayer)
{
    preferences.PrefPreviewPlayer = PreviewPlayer::Vlc;
    const QString player = makeScript("bin/vlc", R"(touch "$HOME/played")");
    const JobPtr job = addJob("a.mov");
    QFile::remove(job->sourcePath);
    scheduler.StartPreviewJob(job, {});
    EXPECT_EQ(nextOutcome(), Failed);
    EXPECT_FALSE(QFile::exists(scratchPath("played")));

    QFile::remove(player);
    qputenv("PATH", scratchPath("bin").toUtf8());
    scheduler.StartPreviewJob(job, {});
    EXPECT_EQ(nextOutcome(), Failed);
    EXPECT_THAT(errorLogs, ElementsAre(Holds("No such file"), Holds("vlc")));
}

TEST_F(Preview, LeavesAConversionAlone)
{
    const JobPtr job = addSlowJob("a.mov");
    scheduler.PrepareJob(job);
    ASSERT_TRUE(waitForProgress(job));

    scheduler.StartPreviewJob(job, {});
    EXPECT_EQ(nextOutcome(), Abandoned);
    scheduler.stopPreview(job);
    EXPECT_EQ(job->status, JobStatus::Encoding);
}

struct Dvd : ToolRun, testing::WithParamInterface<DvdShape> {
    Dvd()
    {
        const JobPtr lead = makeJob(makeClip("sources/a.mov"), "VOB Container [.vob]");
        lead->EncodeGeneralObject.EncodeOption_TargetType = "PAL-DVD";
        batch.add(lead);
        addJob("sources/b.mov");
    }

    const QString image = outputFolder + "/my $disc.iso";
};

TEST_P(Dvd, TwoClipsGiveAnImage)
{
    scheduler.StartMakeISO({image, true, DvdStandard::Pal, GetParam(), DvdChapters::EveryFiveMinutes});
    ASSERT_EQ(nextOutcome(), Ready) << errorLogs.join('\n');

    const QString isoinfo = findProgram("isoinfo");
    EXPECT_THAT(runAndWait(isoinfo, {"-d", "-i", image}).data, Holds("Volume id: video"));
    EXPECT_THAT(runAndWait(isoinfo, {"-f", "-i", image}).data, Holds("VIDEO_TS/VTS_01_1.VOB"));
    EXPECT_THAT(desktop.notifications, ElementsAre(Notification{"Ready", image}));
    EXPECT_FALSE(batch.jobAt(0)->IsConverted);
    EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, Dvd,
                         testing::Values(DvdShape::Wide, DvdShape::Standard, DvdShape::FullResolution,
                                         DvdShape::Panavision));

TEST_F(Dvd, AFailedToolSparesTheEarlierImageAndTheKeptVobFiles)
{
    preferences.PrefPlayNotification = true;
    makeScript("bin/dvdauthor", "echo no VOBUs found; exit 1");
    makeFile("out/my $disc.iso", "earlier");

    scheduler.StartMakeISO({.ISOOutputFile = image, .RemoveVOBFilesAfterISO = false});
    ASSERT_EQ(nextOutcome(), Failed);
    EXPECT_THAT(errorLogs, ElementsAre(Holds("no VOBUs found")));
    EXPECT_EQ(contentOf(image), "earlier");
    EXPECT_THAT(namesIn(scratchPath("sources")), ElementsAre("a.mov", "b.mov", "makeisotemp0.vob", "makeisotemp1.vob"));
    EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());
    EXPECT_EQ(beeps, 0);
}

TEST_F(ToolRun, AMovieFromImagesCountsFrames)
{
    const JobPtr job = addJobFor(makePicture("f1.png"));
    job->outputFile = outputFolder + "/movie.mp4";
    makePicture("f2.png");
    makePicture("f3.png");

    scheduler.StartITMJob({scratchPath("f"), "%01d", ".png", 1, 3});
    ASSERT_EQ(nextOutcome(), Ready) << errorLogs.join('\n');
    EXPECT_EQ(job->Encoding_Progress, 3);
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "h264");
    EXPECT_FALSE(job->IsConverted);
}

TEST_F(ToolRun, AMovieFromPhotographsSaysWhichCouldNotBeTurned)
{
    makePhotograph("photos/p1.jpg", 1);
    makePhotograph("photos/p2.jpg", 6);
    makePhotograph("photos/p3.jpg", 1);
    const JobPtr job = addJobFor(scratchPath("photos/p1.jpg"));
    job->outputFile = outputFolder + "/photos.mp4";
    const ImagesRequest request{.pathBeforeCounter = scratchPath("photos/p"),
                                .counterFormat = "%01d",
                                .extension = ".jpg",
                                .firstNumber = 1,
                                .lastNumber = 3,
                                .frameDuration = "1 seconds"};

    scheduler.StartITMJob(request);
    ASSERT_EQ(nextOutcome(), Ready) << job->EncodeTerminalOutput;
    const QImage turned = frameAt(job->outputFile, 1.5);
    EXPECT_TRUE(isUpright(turned, pictureIn(turned)));
    EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());

    // Only the head of the turned picture is left.
    QFile::resize(scratchPath("photos/p2.jpg"), 38);
    scheduler.StartITMJob(request);
    EXPECT_EQ(nextOutcome(), Failed);
    EXPECT_THAT(job->EncodeTerminalOutput.toStdString(),
                testing::HasSubstr(QDir::toNativeSeparators(scratchPath("photos/p2.jpg")).toStdString()
                                   + " could not be turned upright."));
    EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());
}

/// A way of bringing sources into one, beside an ffmpeg that counts what it reads or one that counts nothing, where the
/// files' own packets tell. Each is a test of its own, which makes only its own sources, so that they run side by side.
struct JoinOfACut {
    const char* name;
    bool counted;
    int way; ///< 0 a join that encodes, 1 one that copies, 2 a disc
};

struct AJoinOrADiscOfAClipCutShort : ToolRun, testing::WithParamInterface<JoinOfACut> {};

/// A join, copied or encoded, and a disc hold each source to its own length: one cut short is never done.
TEST_P(AJoinOrADiscOfAClipCutShort, FailsAndNamesIt)
{
    const Clip whole{.seconds = 2, .options = {"-movflags", "+faststart"}};
    const QString first = makeClip("sources/a.mp4", whole);
    const QString cut = makeClip("sources/cut.mp4", whole);
    QFile::resize(cut, QFileInfo(cut).size() * 7 / 10);
    const auto& [name, counted, way] = GetParam();
    preferences.SelectedFFmpegBinary = counted ? testFFmpeg() : ffmpegWithoutCounts();
    const JobPtr lead = addJobFor(first, way == 2 ? "VOB Container [.vob]" : "MP4 Container [.mp4]");
    if (way == 2)
        lead->EncodeGeneralObject.EncodeOption_TargetType = "PAL-DVD";
    addJobFor(cut);
    if (way == 0)
        scheduler.StartComplexFilterMerge();
    else if (way == 1)
        scheduler.StartConcatMerge();
    else
        scheduler.StartMakeISO({.ISOOutputFile = outputFolder + "/disc.iso"});
    ASSERT_EQ(nextOutcome(), Failed);
    EXPECT_THAT(batch.jobAt(0)->EncodeTerminalOutput.toStdString(),
                testing::ContainsRegex(way == 2 ? "The title of \"cut.mp4\": .* the source ended early"
                                                : "of \"cut.mp4\": it ended early|of 4.0 s: the source ended "
                                                  "early"));
}

INSTANTIATE_TEST_SUITE_P(ToolRun, AJoinOrADiscOfAClipCutShort,
                         testing::Values(JoinOfACut{"Encoded", true, 0}, JoinOfACut{"Copied", true, 1},
                                         JoinOfACut{"Disc", true, 2}, JoinOfACut{"EncodedWithoutCounts", false, 0},
                                         JoinOfACut{"CopiedWithoutCounts", false, 1},
                                         JoinOfACut{"DiscWithoutCounts", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A join far longer than its sources holds time that none of them has, however whole each part looks.
TEST_F(ToolRun, AJoinFarLongerThanItsSourcesIsNotDone)
{
    const QString first = makeClip("sources/a.mp4", {.seconds = 2});
    const QString second = makeClip("sources/b.mp4", {.seconds = 2});
    // It reads the second source three times over.
    preferences.SelectedFFmpegBinary = makeScript("looping", QString(R"(inputs=0
for word; do
    if [ "$word" = -i ]; then inputs=$((inputs + 1)); [ $inputs = 2 ] && set -- "$@" -stream_loop 2; fi
    set -- "$@" "$word"
    shift
done
exec '%1' "$@")")
                                                                 .arg(testFFmpeg())
                                                                 .toUtf8());
    addJobFor(first, "MP4 Container [.mp4]");
    addJobFor(second);
    scheduler.StartComplexFilterMerge();
    ASSERT_EQ(nextOutcome(), Failed) << batch.jobAt(0)->EncodeTerminalOutput;
    EXPECT_THAT(batch.jobAt(0)->EncodeTerminalOutput.toStdString(),
                testing::ContainsRegex(R"(The output holds [7-8]\.[0-9] s where the job asks for 4\.0 s)"));
}

/// A clip whose clock begins late, and a camera's Ogg whose sound steps back, are joined whole: each lasts as long as
/// it holds, and the next one begins where it ends; on a disc, each is a title of its own.
TEST_F(ToolRun, AJoinHoldsEachSourceForAsLongAsItIs)
{
    const QString first = makeClip("sources/a.mp4", {.seconds = 1});
    const QString late = makeClip("sources/late.mp4", {.seconds = 1, .options = {"-output_ts_offset", "11.4"}});
    Clip camera = jumpingSound(2);
    camera.options << "-ac"
                   << "2";
    const QString ogg = makeClip("sources/camera.ogv", camera);
    const auto add = [&](const QString& preset) {
        batch.removeAll();
        for (const QString& source : {first, late, ogg})
            addJobFor(source, preset)->outputFile = outputFolder + "/joined.mp4";
    };

    add("MP4 Container [.mp4]");
    scheduler.StartComplexFilterMerge();
    ASSERT_EQ(nextOutcome(), Ready) << batch.jobAt(0)->EncodeTerminalOutput;
    EXPECT_NEAR(ffprobe(outputFolder + "/joined.mp4").seconds, 4, 0.1);
    EXPECT_NEAR(packetSeconds(outputFolder + "/joined.mp4", "audio"), 4, 0.1);

    add("VOB Container [.vob]");
    batch.jobAt(0)->EncodeGeneralObject.EncodeOption_TargetType = "PAL-DVD";
    scheduler.StartMakeISO({.ISOOutputFile = outputFolder + "/disc.iso", .RemoveVOBFilesAfterISO = false});
    ASSERT_EQ(nextOutcome(), Ready) << batch.jobAt(0)->EncodeTerminalOutput;
    for (const auto& [title, seconds] : {std::pair{1, 1.0}, {2, 2.0}}) {
        const QString vob = scratchPath(QString("sources/makeisotemp%1.vob").arg(title));
        EXPECT_NEAR(packetSeconds(vob, "audio"), seconds, 0.1) << title;
        EXPECT_NEAR(packetSeconds(vob, "video"), seconds, 0.1) << title;
    }
}

/// An Ogg that a recorder began to write part of the way in counts its granules from 10 s on, and ffmpeg tells the
/// length of its Opus as the time of its last granule, 11 s: a join is held to what it holds, and MXF, whose picture
/// is held for the sound, was padded to 11 s.
TEST_F(ToolRun, AnOggOfOpusFromALaterGranuleIsJoinedAndConvertedForWhatItHolds)
{
    const QString first = makeClip("sources/a.mp4", {.seconds = 1});
    const QString ogg = makeClip("sources/granule.ogv",
                                 {.seconds = 1,
                                  .sounds = {"sine=sample_rate=48000"},
                                  .options = {"-c:v", "libtheora", "-c:a", "libopus", "-output_ts_offset", "10"}});
    for (const QString& source : {first, ogg})
        addJobFor(source, "MP4 Container [.mp4]")->outputFile = outputFolder + "/joined.mp4";
    scheduler.StartComplexFilterMerge();
    ASSERT_EQ(nextOutcome(), Ready) << batch.jobAt(0)->EncodeTerminalOutput;
    const ReadBack read = readBack(outputFolder + "/joined.mp4");
    for (const char* kind : {"video", "audio"}) {
        ASSERT_EQ(read.ofKind(kind).size(), 1U) << kind;
        EXPECT_NEAR(read.ofKind(kind).front()->seconds, 2, 0.05) << kind;
    }

    const JobPtr mxf = makeJob(ogg, "MXF Container [.mxf]");
    batch.add(mxf);
    ASSERT_EQ(convert(mxf), Ready) << mxf->EncodeTerminalOutput;
    const ReadBack converted = readBack(mxf->outputFile);
    for (const char* kind : {"video", "audio"}) {
        ASSERT_EQ(converted.ofKind(kind).size(), 1U) << kind;
        EXPECT_NEAR(converted.ofKind(kind).front()->seconds, 1, 0.05) << kind;
    }
}

TEST_F(ToolRun, ARefusedMergeSaysWhyAndEnds)
{
    addJob("a.mov");
    QFile::remove(addJob("b.mov")->sourcePath);
    scheduler.StartConcatMerge();
    EXPECT_EQ(nextOutcome(), Abandoned);
    EXPECT_EQ(messages.size(), 1);
}

} // namespace
} // namespace tovicut
