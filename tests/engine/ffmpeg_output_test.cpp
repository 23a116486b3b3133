#include "engine/ffmpeg_output.h"

#include "engine/progress_meter.h"
#include "engine/run_clock.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(FFmpegOutput, ReadsEveryFormOfProgressLine)
{
    const std::pair<const char*, std::optional<ProgressLine>> cases[]{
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
        ErrorWatch watch;
        for (const QString& line : lines)
            watch.read(line);
        EXPECT_EQ(watch.hasError(), fails) << lines.first();
    }
}

TEST(FFmpegOutput, ScanResultsComeFromTheirFiltersAlone)
{
    EXPECT_EQ(parseCropLine("[Parsed_cropdetect_0 @ 0x1] x1:0 t:1.0 crop=160:80:0:20"), "crop=160:80:0:20");
    EXPECT_EQ(parseCropLine("[Parsed_cropdetect_0 @ 0x1] x1:0 t:1.0 crop=-144:-112:154:118"), "");
    EXPECT_EQ(parseCropLine("    comment : crop=16:16:0:0"), std::nullopt);
    EXPECT_EQ(parsePeakLine("[Parsed_volumedetect_0 @ 0x1] max_volume: -5.3 dB"), -5.3);
    EXPECT_EQ(parsePeakLine("[Parsed_volumedetect_0 @ 0x1] mean_volume: -9.0 dB"), std::nullopt);
    EXPECT_EQ(parsePeakLine("    comment : max_volume: -90.0 dB"), std::nullopt);
}

TEST(Progress, NeverFallsWithinAPassAndRestartsWithTheNext)
{
    batchObject job;
    ProgressMeter meter(job, 100);
    meter.beginStep(rulesOf(StepKind::EarlyPass));
    meter.show({.seconds = 10, .kilobytes = 2048, .quality = 28});
    EXPECT_EQ(job.EncodedFileSize, "1.95 MB   (19.53 MB)");
    meter.show({.seconds = 9});
    EXPECT_EQ(job.Encoding_Progress, 10);

    meter.beginStep(rulesOf(StepKind::FinalPass));
    EXPECT_EQ(job.Encoding_Progress, 0);
    meter.show({.seconds = 150, .quality = 3});
    EXPECT_EQ(job.Encoding_Progress, 100);
    EXPECT_EQ(job.qValue, 28);
}

TEST(Progress, AddsUpOverTheSourcesOfADvd)
{
    batchObject job;
    ProgressMeter meter(job, 240);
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
    ProgressMeter meter(job, 0);
    meter.beginStep(rulesOf(StepKind::OnlyPass));
    meter.show({.seconds = 10, .kilobytes = 2048});
    EXPECT_EQ(job.Encoding_Progress, 0);
    EXPECT_EQ(job.EncodedFileSize, "1.95 MB");
}

TEST(Progress, RemainingTimeFollowsTheWholePercent)
{
    EXPECT_EQ(remainingTimeText(5, 0.9), "");
    EXPECT_EQ(remainingTimeText(60, 25.9), "-03:00");
    EXPECT_EQ(remainingTimeText(1200, 25), "-01:00:00");
    EXPECT_EQ(remainingTimeText(29, 100), "-00:00");
}

} // namespace
} // namespace tovicut
