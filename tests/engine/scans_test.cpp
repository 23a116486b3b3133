/*
 * Runs whole conversions whose settings call for work beside the plain encoding: finding bars to
 * crop, measuring loudness, or preparing subtitles. Each test sets up a job through the shared
 * fixture, converts it and judges the written file by its size, peak, duration, frames or cues.
 * Where a subtitle cannot be used, the job must still end Ready, with one message and an empty
 * temporary folder.
 */
#include "model/filter_kind.h"
#include "running_batch.h"

#include <QFile>

namespace tovicut {
namespace {

using Scans = RunningBatch;
using enum Outcome;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

TEST_F(Scans, AutomaticCroppingRemovesBarsAndSparesABlackClip)
{
    // The pad puts the 80 rows of picture at row 20 of 120, which leaves 20 black rows above and
    // 20 below, so a right crop gives back 160x80.
    const JobPtr barred = addJob("bars.mov", {.size = "160x80", .picture = "testsrc2,pad=160:120:0:20"});
    const JobPtr black = addJob("black.mov", {.size = "160x120", .picture = "color=black"});
    for (const JobPtr& job : {barred, black}) {
        job->EncodeFilterObjects = {{.filterType = filterTypeOf(FilterKind::Cropping).text, .CropAutoDetect = true}};
        ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    }
    EXPECT_EQ(ffprobe(barred->outputFile).size(), "160x80");
    EXPECT_EQ(ffprobe(black->outputFile).size(), "160x120");
}

TEST_F(Scans, NormalisationJoinsTheAudioFilters)
{
    const JobPtr job = addJob("quiet.mov", {.seconds = 2});
    job->EncodeAudioNormalisation = true;
    job->EncodeFilterObjects = {{.filterType = filterTypeOf(FilterKind::AudioTempo).text, .Atempo = 200}};

    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    // Both filters must take effect in one run: the peak shows the normalisation, and 2 s at a
    // tempo of 200 % last 1 s.
    EXPECT_GT(peakVolume(job->outputFile), peakVolume(job->sourcePath) + 14);
    EXPECT_NEAR(ffprobe(job->outputFile).audio.at(0)["duration"].toDouble(), 1, 0.15);
}

TEST_F(Scans, BurnsAnEmbeddedSubtitleOrSaysThatItCannot)
{
    const Clip clip{.size = "160x120", .picture = "color=black", .subtitleFiles = {makeSubtitles("a.srt", "WWWW")}};
    const JobPtr job = addJob("a.mkv", clip);
    job->EncodeSubtitleObjects = {{.Type = SubtitleKind::Hard, .HardburningUseEmbededStream = true}};
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    const QImage burnt = frameAt(job->outputFile, 0.2);
    EXPECT_THAT(messages, IsEmpty());

    // The job keeps its subtitle setting while its source is replaced by a clip that has no
    // subtitle stream.
    QFile::remove(job->sourcePath);
    makeClip("a.mkv", {.size = "160x120", .picture = "color=black"});
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_THAT(messages, ElementsAre(Holds("Error reading subtitles.")));
    EXPECT_NE(frameAt(job->outputFile, 0.2), burnt);
    EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());
}

TEST_F(Scans, ATrimmedSubtitleEndsWithTheOutputOrIsLeftOutWithAMessage)
{
    const JobPtr job = addJob("a.mkv", {.seconds = 3, .subtitleFiles = {makeSubtitles("a.srt", "One", 1.5, 2.5)}});
    job->EncodeSubtitleObjects = {{.StreamCopy = 1}};
    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingStop = "00:00:02";
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    ASSERT_EQ(cuesOf(job->outputFile).size(), 1);
    // The cue of 1.5 to 2.5 s moves to 0.5 to 1.5 s once the first second is cut, and must then
    // end with the output at 1 s.
    EXPECT_NEAR(cuesOf(job->outputFile).at(0).end, 1, 0.025);
    EXPECT_THAT(messages, IsEmpty());

    job->EncodeSubtitleObjects = {
        {.SoftUseExternalFile = true, .ExternalSoftSubtitleFile = makeFile("b.srt", QByteArray(64, '\xff'))}};
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_THAT(messages, ElementsAre(Holds("Error trimming subtitles.")));
    EXPECT_TRUE(cuesOf(job->outputFile).empty());
    EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());
}

TEST_F(Scans, AStopDuringAScanStartsNoEncoding)
{
    const JobPtr job = addJob("a.mov");
    job->EncodeAudioNormalisation = true;
    // The script blocks on its input only when asked for volumedetect, which holds the scan open
    // until the stop arrives.
    preferences.SelectedFFmpegBinary = makeScript("ffmpeg", R"(case "$*" in *volumedetect*) read -r key;; esac)");
    scheduler.PrepareJob(job);
    ASSERT_TRUE(waitUntil([&] { return job->StatusText.startsWith("Scanning"); }));

    scheduler.stop(job);
    EXPECT_EQ(nextOutcome(), Canceled);
    EXPECT_THAT(job->EncodeTerminalOutput, Not(Holds("a.mp4")));
}

} // namespace
} // namespace tovicut
