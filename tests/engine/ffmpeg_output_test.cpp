/*
 * Checks how ffmpeg's text output becomes data, and how that data becomes the progress shown on a
 * job. Lines of sample output go in one at a time, either to functions that parse a single line or
 * to objects that gather state across lines, whose totals are read once the last line is in. The
 * later cases feed parsed figures to a ProgressMeter, which writes into the batchObject it was
 * given, so a step has to be begun before figures are shown. Expected values are exact, apart from
 * one length that doesn't divide evenly.
 */
#include "engine/ffmpeg_output.h"

#include "engine/progress_meter.h"
#include "engine/run_clock.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(FFmpegOutput, ReadsEveryFormOfProgressLine)
{
    // Fields run frame, seconds, kilobytes, quality, so 01:00:00.50 becomes 3600.5. "size" and
    // "Lsize", "kB" and "KiB" have to read alike. A negative time or N/A still makes a progress
    // line, with nothing counted, whereas nullopt means the line isn't progress at all: the title
    // holds size= and time= but doesn't begin as a progress line does.
    const std::pair<QString, std::optional<ProgressLine>> cases[]{
        {"frame=  250 fps= 50 q=28.0 size=    2048kB time=00:00:10.00 bitrate=1k", {{250, 10, 2048, 28}}},
        {"frame=12345 fps=0.0 q=-1.0 Lsize=      12KiB time=01:00:00.50 speed=9x", {{12345, 3600.5, 12, -1}}},
        {"size=       0kB time=-00:00:00.07 bitrate=N/A", ProgressLine{}},
        {"frame=    0 fps=0.0 q=0.0 size=N/A time=N/A bitrate=N/A", {{0, 0, 0, 0}}},
        {"    title           : size=5kB time=00:00:09.00 ", std::nullopt},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(parseProgressLine(line), expected) << line;
}

TEST(FFmpegOutput, OnlyItsOwnMessagesCountAsErrors)
{
    // The second member tells whether the lines, read in order, amount to an error. Letter case
    // must not matter. "Invalid value" counts only once "for option" follows on the next line, so
    // the watch has to remember something between lines. In the last case the error phrases stand
    // inside file names and a title, which come from the user's files and not from ffmpeg.
    const std::pair<QStringList, bool> cases[]{
        {{"[aac @ 0x1] UNKNOWN ENCODER 'x'"}, true},
        {{"Error writing trailer of a.ts: No space left on device"}, true},
        {{"[concat @ 0x1] Impossible to open '/b.mp4'"}, true},
        {{"Invalid value 'x'", "for option 'y'"}, true},
        {{"Invalid value 'x'"}, false},
        {{"Input #0, mov, from 'encoding failed.mov':", "    title           : Unable to find love",
          "Output #0, mp4, to 'encoding failed.mp4':"},
         false},
    };
    for (const auto& [lines, fails] : cases) {
        // A new watch for each case, since an error once seen, or a half-read message, would carry
        // over into the next.
        ErrorWatch watch;
        for (const QString& line : lines)
            watch.read(line);
        EXPECT_EQ(watch.hasError(), fails) << lines.first();
    }
}

// A source that makes ffmpeg say one line over and over: each repeat counts as the first did.
TEST(FFmpegOutput, ALineSaidAgainCountsAgain)
{
    ErrorWatch watch;
    // Three rounds of three different messages: every counter below must reach 3, and none may
    // pick up another's lines.
    for (int time = 0; time < 3; ++time) {
        watch.read(u"[aac @ 0x1] Queue input is backward in time");
        watch.read(u"[mp3float @ 0x2] Error while decoding stream #0:1: Invalid data found when processing input");
        watch.read(u"[aost#0:1/copy @ 0x3] Non-monotonic DTS; previous: 10, current: 9; changing to 10. This may "
                   u"result in incorrect timestamps in the output file.");
    }
    // A refusal said twice, then an ordinary statistics line: the reason must survive whatever
    // follows it.
    watch.read(u"[out#0/mp4 @ 0x4] Error writing trailer: No space left on device");
    watch.read(u"[out#0/mp4 @ 0x4] Error writing trailer: No space left on device");
    watch.read(u"[AVIOContext @ 0x5] Statistics: 9 bytes written");
    EXPECT_EQ(watch.soundQueuedBackward(), 3);
    // Repeats for one stream gather in a single entry. The assertion stops the test before the
    // entry is indexed if the list is empty.
    ASSERT_EQ(watch.pushedStreams().size(), 1U);
    // The index is the 1 of "aost#0:1", and the count is of messages, not of the timestamps they
    // mention.
    EXPECT_EQ(watch.pushedStreams()[0].stream.index, 1);
    EXPECT_EQ(watch.pushedStreams()[0].count, 3);
    EXPECT_EQ(watch.undecodedPackets(), 3);
    EXPECT_EQ(watch.undecodedStream(), "#0:1");
    EXPECT_TRUE(watch.hasError());
    // Only the reason after the last colon is kept, without the context in brackets or the step
    // that failed.
    EXPECT_EQ(watch.refusal(), "No space left on device");
    EXPECT_THAT(watch.damage(), Holds("Invalid data found"));
}

// A line of two outputs counts each apart: the job's file is held to ffmpeg's counts of that file alone.
TEST(FFmpegOutput, EachOutputOfALineKeepsItsOwnCounts)
{
    // The streams are declared first, with their rates, and counted at the end. The two halves are
    // joined by the file and stream numbers, so "#0:0" and "#1:0" must not be mixed up.
    const QStringList lines{
        "Output #0, matroska, to '/o/second.mkv':",
        "  Stream #0:0: Video: h264, yuv420p, 160x120, q=2-31, 25 fps, 1k tbn",
        "Output #1, mp4, to '/o/a.mp4':",
        "  Stream #1:0: Video: h264, yuv420p, 160x120, q=2-31, 25 fps, 12800 tbn",
        "  Stream #1:1: Audio: aac (LC), 44100 Hz, mono, fltp, 69 kb/s",
        "Output file #0 (/o/second.mkv):",
        "  Output stream #0:0 (video): 25 frames encoded; 25 packets muxed (1000 bytes); ",
        "Output file #1 (/o/a.mp4):",
        "  Output stream #1:0 (video): 50 frames encoded; 50 packets muxed (2000 bytes); ",
        "  Output stream #1:1 (audio): 86 frames encoded (88200 samples); 87 packets muxed (3000 bytes); ",
    };
    EndStatistics counts;
    for (const QString& line : lines)
        counts.read(line);
    // Called after all lines are read, because until then the lines still refer to the file as #1.
    // What is kept becomes output 0: the 50 packets below are those of a.mp4, where second.mkv has
    // 25.
    counts.keepOutputNamed("/o/a.mp4");
    ASSERT_EQ(counts.outputCount(), 1);
    ASSERT_EQ(counts.output(0)->streams.size(), 2U);
    EXPECT_EQ(counts.output(0)->streams[0].packets, 50);
    EXPECT_EQ(counts.output(0)->streams[1].rate, 44100);
}

/// The end of a stream copy and of a transcode as ffmpeg 5.1 and 7.1 print them with "-loglevel level+verbose".
TEST(FFmpegOutput, EndStatisticsReadTheSameOnBothVersions)
{
    // Input and output differ on purpose, 44100 against 32000 Hz and 25 against 30 fps, so a rate
    // taken from the wrong side shows up.
    const QStringList report{
        "[info] Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'src.mp4':",
        "[info]   Stream #0:0[0x1](und): Video: mpeg4 (Simple Profile), yuv420p, 320x240, 25 fps, 25 tbr, 12800 tbn",
        "[info]   Stream #0:1(und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 69 kb/s (default)",
        "[info] Output #0, mp4, to 'out.mp4':",
        "[info]   Stream #0:0: Video: mpeg2video (Main), yuv420p, 320x240, q=2-31, 30 fps, 15360 tbn",
        "[info]   Stream #0:1: Audio: ac3, 32000 Hz, mono, fltp, delay 256, 192 kb/s",
    };
    const QStringList five =
        report
        + QStringList{
            "[info]   Stream #0:0 -> #0:0 (mpeg4 (native) -> mpeg2video (native))",
            "[info] frame=   90 fps=0.0 q=3.3 Lsize=     298kB time=00:00:03.01 bitrate= 811.3kbits/s dup=15 drop=2 "
            "speed=40x",
            "[verbose] Input file #0 (src.mp4):",
            "[verbose]   Input stream #0:0 (video): 75 packets read (129885 bytes); 75 frames decoded; ",
            "[verbose]   Input stream #0:1 (audio): 131 packets read (26296 bytes); 130 frames decoded (133120 "
            "samples); ",
            "[verbose] Output file #0 (out.mp4):",
            "[verbose]   Output stream #0:0 (video): 90 frames encoded; 90 packets muxed (157182 bytes); ",
            "[verbose]   Output stream #0:1 (audio): 126 frames encoded (144893 samples); 126 packets muxed (145152 "
            "bytes); ",
            "[AVIOContext @ 0x55e958143640] [verbose] Statistics: 607992 bytes written, 4 seeks, 7 writeouts",
            "[AVIOContext @ 0x55e95810a480] [verbose] Statistics: 195665 bytes read, 2 seeks",
        };
    // Here the order is different: bytes written come first and the input's counts last, after the
    // final progress line. The count lines carry a context in brackets, the samples stand behind
    // "decode errors", and no "Input file" line announces the input, so its stream lines alone
    // must be enough to create it.
    const QStringList seven =
        report
        + QStringList{
            "[info]   Stream #0:0 -> #0:0 (mpeg4 (native) -> mpeg2video (native))",
            "[AVIOContext @ 0x555581ac9640] [verbose] Statistics: 607992 bytes written, 4 seeks, 7 writeouts",
            "[out#0/mp4 @ 0x55558198fbc0] [verbose] Output file #0 (out.mp4):",
            "[out#0/mp4 @ 0x55558198fbc0] [verbose]   Output stream #0:0 (video): 90 frames encoded; 90 packets muxed "
            "(157182 bytes); ",
            "[out#0/mp4 @ 0x55558198fbc0] [verbose]   Output stream #0:1 (audio): 126 frames encoded (144893 samples); "
            "126 "
            "packets muxed (145152 bytes); ",
            "[info] frame=   90 fps=0.0 q=3.0 Lsize=     298KiB time=00:00:02.96 bitrate= 824.1kbits/s dup=15 drop=2 "
            "speed=5x",
            "[in#0/mov,mp4 @ 0x555581971e80] [verbose]   Input stream #0:0 (video): 75 packets read (129885 bytes); 75 "
            "frames decoded; 0 decode errors; ",
            "[in#0/mov,mp4 @ 0x555581971e80] [verbose]   Input stream #0:1 (audio): 131 packets read (26296 bytes); "
            "130 "
            "frames decoded; 0 decode errors (133120 samples); ",
        };
    for (const QStringList& lines : {five, seven}) {
        EndStatistics counts;
        for (const QString& line : lines)
            counts.read(withoutLevel(line).text);
        ASSERT_TRUE(counts.input(0) && counts.output(0));
        const StreamCount& sound = counts.output(0)->streams.at(1);
        EXPECT_EQ(sound.type, "audio");
        // The rate that ffmpeg chose for the output, as its report of the output tells it.
        EXPECT_EQ(sound.rate, 32000);
        EXPECT_EQ(sound.samples, 144893);
        EXPECT_EQ(sound.frames, 126);
        EXPECT_EQ(counts.output(0)->streams.at(0).frames, 90);
        // A file's bytes are the sum over its streams, 302334 here, which is less than the 607992
        // written to disk with the container's own data.
        EXPECT_EQ(counts.output(0)->bytes, 157182 + 145152);
        EXPECT_EQ(counts.input(0)->streams.at(1).samples, 133120);
        // The source's own rates, from the report of the input alone, make its counts lengths.
        EXPECT_EQ(counts.input(0)->streams.at(0).seconds(counts.input(0)->streams.at(0).rate), 3);
        // 133120 samples at 44100 Hz last about 3.019 seconds; the video above gives 75 frames /
        // 25 fps = 3 exactly.
        EXPECT_NEAR(*counts.input(0)->streams.at(1).seconds(counts.input(0)->streams.at(1).rate), 3.02, 0.01);
        EXPECT_EQ(counts.input(0)->bytes, 129885 + 26296);
        // Only "bytes written" lines count. The first report also has a line for bytes read, whose
        // 195665 bytes and 2 seeks must stay out of both lists.
        EXPECT_EQ(counts.bytesWritten(), std::vector<qint64>{607992});
        EXPECT_EQ(counts.seeks(), std::vector<qint64>{4});
        EXPECT_EQ(counts.sourceOf(0, 0), std::pair(0, 0));
        EXPECT_EQ(counts.duplicatedFrames(), 15);
        EXPECT_EQ(counts.droppedFrames(), 2);
    }
    // A copied stream has packets, and no frames.
    EndStatistics copy;
    copy.read(u"  Output stream #0:0 (video): 75 packets muxed (129885 bytes); ");
    EXPECT_EQ(copy.output(0)->streams.at(0).packets, 75);
    EXPECT_FALSE(copy.output(0)->streams.at(0).frames);
    // The line of a report that ffmpeg was killed in the middle of tells no stream.
    EndStatistics cut;
    // The break falls within the sample count, where 264 could pass for a whole number. The line
    // is dropped entirely, even though its 258 frames are complete, and no output is created for
    // it.
    cut.read(u"  Output stream #0:0 (audio): 258 frames encoded (264");
    EXPECT_FALSE(cut.output(0));
}

TEST(FFmpegOutput, TheConsoleShowsTheUsualLevelAndWhatWasReadAndWritten)
{
    ConsoleLevels console;
    QString shown;
    // The chunks break in the middle of lines, as reads from a process do, so a level tag and the
    // end of its line can arrive apart. A carriage return ends a line just as a newline does, and
    // is passed on as it came.
    for (const char* chunk : {"[info] Input #0, wav, from 'a.wav':\n[verbose] *** 1 dup!\n[info] frame=  1 ",
                              "size=1kB\r[mp4 @ 0x1] [warning] late\n[verbose] Output file #0 (a.mp4):\n",
                              "[out#0/mp4 @ 0x2] [verbose]   Output stream #0:0 (video): 1 packets muxed (9 ",
                              "bytes); \n[AVIOContext @ 0x3] [verbose] Statistics: 9 bytes written\n[info] end"})
        shown += console.shown(chunk);
    // Level tags go and contexts stay. Verbose lines are hidden except those on the files and
    // streams read or written. The last line has no ending, so rest() is needed to get all of the
    // text.
    EXPECT_EQ(shown + console.rest(),
              QString("Input #0, wav, from 'a.wav':\nframe=  1 size=1kB\r[mp4 @ 0x1] late\n"
                      "Output file #0 (a.mp4):\n[out#0/mp4 @ 0x2]   Output stream #0:0 (video): 1 "
                      "packets muxed (9 bytes); \nend"));
}

TEST(FFmpegOutput, ScanResultsComeFromTheirFiltersAlone)
{
    // Three answers are kept apart: a usable crop, an empty string when the filter reported a
    // negative size, and nullopt when the line isn't the filter's.
    EXPECT_EQ(parseCropLine(u"[Parsed_cropdetect_0 @ 0x1] x1:0 t:1.0 crop=160:80:0:20"), "crop=160:80:0:20");
    EXPECT_EQ(parseCropLine(u"[Parsed_cropdetect_0 @ 0x1] x1:0 t:1.0 crop=-144:-112:154:118"), "");
    EXPECT_EQ(parseCropLine(u"    comment : crop=16:16:0:0"), std::nullopt);
    EXPECT_EQ(parsePeakLine(u"[Parsed_volumedetect_0 @ 0x1] max_volume: -5.3 dB"), -5.3);
    EXPECT_EQ(parsePeakLine(u"[Parsed_volumedetect_0 @ 0x1] mean_volume: -9.0 dB"), std::nullopt);
    EXPECT_EQ(parsePeakLine(u"    comment : max_volume: -90.0 dB"), std::nullopt);
}

TEST(Progress, NeverFallsWithinAPassAndRestartsWithTheNext)
{
    batchObject job;
    ProgressMeter meter(job, 100);
    meter.beginStep(rulesOf(StepKind::EarlyPass));
    // 10 of 100 seconds is 10 percent, so the estimate in brackets is ten times the present size.
    // 2048 * 1000 / 1048576 gives the 1.95.
    meter.show({.seconds = 10, .kilobytes = 2048, .quality = 28});
    EXPECT_EQ(job.EncodedFileSize, "1.95 MB   (19.53 MB)");
    meter.show({.seconds = 9});
    EXPECT_EQ(job.Encoding_Progress, 10);

    meter.beginStep(rulesOf(StepKind::FinalPass));
    EXPECT_EQ(job.Encoding_Progress, 0);
    // 150 seconds of 100 is held at 100 percent. The quality stays at the 28 of the first pass,
    // whatever the later reports say.
    meter.show({.seconds = 150, .quality = 3});
    EXPECT_EQ(job.Encoding_Progress, 100);
    EXPECT_EQ(job.qValue, 28);
}

TEST(Progress, AddsUpOverTheSourcesOfADvd)
{
    batchObject job;
    ProgressMeter meter(job, 240);
    // Each source counts its time from zero, so beginning the next one must keep what came before:
    // (60 + 90) / 240 = 62.5 percent. The tool step that follows leaves the sum as it is.
    for (const double seconds : {60, 90}) {
        meter.beginStep(rulesOf(StepKind::DvdSource));
        meter.show({.seconds = seconds});
    }
    meter.beginStep(rulesOf(StepKind::DvdTool));
    EXPECT_EQ(job.Encoding_Progress, 62.5);
}

TEST(Progress, AnUnknownLengthGivesNoPercentageAndNoEstimate)
{
    batchObject job;
    // A length of 0 stands for unknown; it must not be divided by, and the size appears without an
    // estimate.
    ProgressMeter meter(job, 0);
    meter.beginStep(rulesOf(StepKind::OnlyPass));
    meter.show({.seconds = 10, .kilobytes = 2048});
    EXPECT_EQ(job.Encoding_Progress, 0);
    EXPECT_EQ(job.EncodedFileSize, "1.95 MB");
}

TEST(Progress, RemainingTimeFollowsTheWholePercent)
{
    EXPECT_EQ(remainingTimeText(5, 0.9), "");
    // The percentage is cut to 25 first: 60 * 75 / 25 = 180 seconds. With 25.9 it would be about
    // 172. Below one whole percent, as in the case above, there is nothing to divide by and the
    // text is empty.
    EXPECT_EQ(remainingTimeText(60, 25.9), "-03:00");
    EXPECT_EQ(remainingTimeText(1200, 25), "-01:00:00");
    EXPECT_EQ(remainingTimeText(29, 100), "-00:00");
}

} // namespace
} // namespace tovicut
