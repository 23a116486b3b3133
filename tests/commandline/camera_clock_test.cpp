#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QtEndian>

#include <cmath>
#include <functional>
#include <numbers>

// A camera's Ogg whose sound a reader stamps from seconds before the file's clock begins, on every path that writes
// it: its picture and all its sound begin together at the output's start, as a player plays them.

namespace tovicut {
namespace {

/// Of the camera's tones, the one that a player hears loudest in the second of the file's sound from `from` on.
double toneHeard(const QString& path, double from)
{
    constexpr int rate = 8000;
    const QByteArray samples = runFFmpeg({"-i", path, "-vn", "-ss", QString::number(from), "-t", "1", "-ac", "1", "-ar",
                                          QString::number(rate), "-f", "s16le", "-"});
    double loudest = 0;
    double heard = 0;
    for (const double tone : cameraOggTones) {
        // Goertzel's filter over the whole second, a whole number of periods of every tone.
        const double step = 2 * std::cos(2 * std::numbers::pi * tone / rate);
        double last = 0;
        double before = 0;
        for (qsizetype at = 0; at + 1 < samples.size(); at += 2) {
            const double next = qFromLittleEndian<qint16>(samples.constData() + at) + step * last - before;
            before = std::exchange(last, next);
        }
        if (const double power = last * last + before * before - step * last * before; power > loudest)
            std::tie(loudest, heard) = std::pair(power, tone);
    }
    return heard;
}

std::function<void(batchObject&)> trim(const char* start, const char* startFraction, const char* stop,
                                       const char* stopFraction)
{
    return [=](batchObject& job) {
        job.EncodeTrimming = true;
        job.EncodeTrimmingStart = start;
        job.EncodeTrimmingStartFrame = startFraction;
        job.EncodeTrimmingStop = stop;
        job.EncodeTrimmingStopFrame = stopFraction;
    };
}

const std::function<void(batchObject&)> trimFrom2To6 = trim("00:00:02", "0", "00:00:06", "0");

QString camera()
{
    return sharedClip("camera.ogv", cameraOgg("160x120"));
}

JobPtr cameraJob(const char* preset, const std::function<void(batchObject&)>& choose = {})
{
    JobPtr job = makeJob(camera(), preset);
    if (choose)
        choose(*job);
    return job;
}

std::vector<JobPtr> mergedWithAnother(bool cameraFirst)
{
    std::vector<JobPtr> batch{makeJob(camera()), makeJob(sharedClip("other.mp4", {.seconds = 2, .size = "160x120"}))};
    if (!cameraFirst)
        std::swap(batch.front(), batch.back());
    return batch;
}

struct Path {
    const char* name;
    std::function<RunPlan()> plan;
    double picture; ///< Seconds of picture, read back
    double sound;   ///< Of sound
    /// The tone heard from the output's second 0.5 on, and from a later moment
    std::pair<double, double> heardAt[2];
};

const Path paths[] = {
    // An MP4's edit list hid the sound stamped before 0, and the rest played 4.3 s early.
    {"Mp4", [] { return planOf(*cameraJob("H264 Main Profile [.mp4]")); }, 8.07, 8.24, {{0.5, 300}, {6.5, 900}}},
    // Matroska moves every stream on by the earliest, and the picture began 4.3 s after the sound.
    {"Matroska", [] { return planOf(*cameraJob("Matroska Container [.mkv]")); }, 8.07, 8.24, {{0.5, 300}, {6.5, 900}}},
    {"MatroskaWithTheSoundCopied",
     [] {
         return planOf(*cameraJob("Matroska Container [.mkv]", [](batchObject& job) {
             job.EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
         }));
     },
     8.07,
     8.24,
     {{0.5, 300}, {6.5, 900}}},
    // DV ends its sound with its picture, which is held until the sound has ended.
    {"Dv", [] { return planOf(*cameraJob("DV PAL [.dv]")); }, 8.28, 8.28, {{0.5, 300}, {6.5, 900}}},
    {"DvNtsc", [] { return planOf(*cameraJob("DV NTSC [.dv]")); }, 8.24, 8.24, {{0.5, 300}, {6.5, 900}}},
    // MXF ends both with the shorter, and held the picture to where the sound's last page claims that it ends.
    {"Mxf", [] { return planOf(*cameraJob("MXF Container [.mxf]")); }, 8.24, 8.24, {{0.5, 300}, {6.5, 900}}},
    // Each of these holds the picture and the sound in step by their first frames, which no index of theirs tells.
    {"Avi", [] { return planOf(*cameraJob("AVI Container [.avi]")); }, 8.07, 8.24, {{0.5, 300}, {6.5, 900}}},
    {"TransportStream",
     [] { return planOf(*cameraJob("MPEG TS Container [.ts]")); },
     8.07,
     8.24,
     {{0.5, 300}, {6.5, 900}}},
    {"Flv", [] { return planOf(*cameraJob("FLV Container [.flv]")); }, 8.07, 8.24, {{0.5, 300}, {6.5, 900}}},
    {"Ogg", [] { return planOf(*cameraJob("OGG Container [.ogg]")); }, 8.07, 8.24, {{0.5, 300}, {6.5, 900}}},
    {"TrimmedFrom2To6",
     [] { return planOf(*cameraJob("iPhone4 [.mp4]", trimFrom2To6)); },
     4,
     4,
     {{0.5, 500}, {2.5, 700}}},
    // Each clip's picture is held where its sound runs longer, so that the next begins beside its own sound.
    {"MergedFirst",
     [] { return planOf(mergedWithAnother(true), ComplexFilterMergeRequest{}); },
     10.24,
     10.24,
     {{0.5, 300}, {6.5, 900}}},
    // A seek by its timestamps landed 2.2 s late in the recording: the first part lost 2.2 s of its picture to the
    // clip after it, and its sound set in 2 s early.
    {"TrimmedFrom2To6AndMergedFirst",
     [] {
         std::vector<JobPtr> batch = mergedWithAnother(true);
         trimFrom2To6(*batch.front());
         return planOf(batch, ComplexFilterMergeRequest{});
     },
     6,
     6,
     {{0.5, 500}, {2.5, 700}}},
    {"MergedSecond",
     [] { return planOf(mergedWithAnother(false), ComplexFilterMergeRequest{}); },
     10.12,
     10.24,
     {{2.5, 300}, {8.5, 900}}},
    {"DvdTitle",
     [] { return planOf({cameraJob("VOB Container [.vob]")}, DvdRequest{.ISOOutputFile = scratchPath("d.iso")}); },
     8.16,
     8.24,
     {{0.5, 300}, {6.5, 900}}},
};

class CameraClock : public testing::TestWithParam<Path> {};

/// Runs the path's plan, and holds what a player makes of its output to the path's: its picture and its sound begin
/// together, within a `frame` of the output's start, last as long as the path says and are heard where it says, and
/// its pictures are those of the source, not the same one again and again.
void expectWrittenAsPlayed(const Path& path, double frame)
{
    const auto& [name, plan, picture, sound, heardAt] = path;
    const Conversion result = runPlan(plan());
    ASSERT_TRUE(result.succeeded) << result.log;
    const QString output = result.plan.VOBFiles.isEmpty() ? result.output : result.plan.VOBFiles.front();
    const ReadBack read = readBack(output);
    ASSERT_EQ(read.ofKind("video").size(), 1U);
    ASSERT_EQ(read.ofKind("audio").size(), 1U);
    const ReadStream& video = *read.ofKind("video").front();
    const ReadStream& audio = *read.ofKind("audio").front();
    EXPECT_NEAR(video.start, 0, frame);
    EXPECT_NEAR(audio.start, 0, frame);
    EXPECT_NEAR(video.seconds, picture, 0.05);
    EXPECT_NEAR(audio.seconds, sound, 0.05);
    // A few frames that the encoder hardly changes may decode alike, or DV hold the last to the sound's end.
    EXPECT_GE(video.distinct, 0.9 * video.frames);
    for (const auto& [from, tone] : heardAt)
        EXPECT_EQ(toneHeard(output, from), tone) << "from " << from << " s";
}

TEST_P(CameraClock, TheSoundStampedBeforeTheClockBeginsIsWrittenWholeBesideThePicture)
{
    expectWrittenAsPlayed(GetParam(), 0.034);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, CameraClock, testing::ValuesIn(paths),
                         [](const testing::TestParamInfo<Path>& path) { return std::string(path.param.name); });

// Two of them joined by copying keep each one's stamps, which no bitstream filter of one line can mend.
TEST(CameraClockCopies, AMergeOfSuchOggsByCopyingIsRefusedBeforeTheRun)
{
    const RunPlan plan =
        planOf({cameraJob("OGG Container [.ogg]"), cameraJob("OGG Container [.ogg]")}, ConcatMergeRequest{});
    ASSERT_TRUE(plan.refusal);
    EXPECT_THAT(plan.refusal->explanation, Holds("steps back in time"));
}

JobPtr laterGranuleJob(const char* preset, const std::function<void(batchObject&)>& choose = {})
{
    JobPtr job = makeJob(laterGranuleOgg(), preset);
    if (choose)
        choose(*job);
    return job;
}

std::vector<JobPtr> laterGranuleWithAnother(bool granuleFirst)
{
    std::vector<JobPtr> batch{makeJob(laterGranuleOgg()),
                              makeJob(sharedClip("other.mp4", {.seconds = 2, .size = "160x120"}))};
    if (!granuleFirst)
        std::swap(batch.front(), batch.back());
    return batch;
}

QString takesJoinedWithCat()
{
    return makeTakesJoinedWithCat("takes.ts");
}

// Read on ffmpeg's clock, its sound began 10 s after its picture, or the picture's later frames moved back onto the
// first page's clock: an MP4 of 13 s of picture, 250 frames of them repeats, beside sound from 10.9 s.
const Path laterGranulePaths[] = {
    {"Mp4", [] { return planOf(*laterGranuleJob("H264 Main Profile [.mp4]")); }, 6.3, 6.3, {{0.5, 300}, {4.5, 700}}},
    {"Matroska",
     [] { return planOf(*laterGranuleJob("Matroska Container [.mkv]")); },
     6.3,
     6.3,
     {{0.5, 300}, {4.5, 700}}},
    {"MatroskaWithTheSoundCopied",
     [] {
         return planOf(*laterGranuleJob("Matroska Container [.mkv]", [](batchObject& job) {
             job.EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
         }));
     },
     6.3,
     6.3,
     {{0.5, 300}, {4.5, 700}}},
    // The output's seek dropped the copied first page, read 10 s before the rest.
    {"TrimmedFrom0To3WithTheSoundCopied",
     [] {
         return planOf(*laterGranuleJob("Matroska Container [.mkv]", [](batchObject& job) {
             trim("00:00:00", "0", "00:00:03", "0")(job);
             job.EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
         }));
     },
     3,
     3.07, // to the end of the packet that holds 3 s
     {{0.5, 300}, {2.1, 500}}},
    {"Avi", [] { return planOf(*laterGranuleJob("AVI Container [.avi]")); }, 6.3, 6.3, {{0.5, 300}, {4.5, 700}}},
    {"Mxf", [] { return planOf(*laterGranuleJob("MXF Container [.mxf]")); }, 6.3, 6.3, {{0.5, 300}, {4.5, 700}}},
    {"Dv", [] { return planOf(*laterGranuleJob("DV PAL [.dv]")); }, 6.32, 6.32, {{0.5, 300}, {4.5, 700}}},
    {"TrimmedFrom2To6",
     [] { return planOf(*laterGranuleJob("iPhone4 [.mp4]", trimFrom2To6)); },
     4,
     4,
     {{0.5, 500}, {2.5, 700}}},
    {"MergedFirst",
     [] { return planOf(laterGranuleWithAnother(true), ComplexFilterMergeRequest{}); },
     8.3,
     8.3,
     {{0.5, 300}, {4.5, 700}}},
    {"MergedSecond",
     [] { return planOf(laterGranuleWithAnother(false), ComplexFilterMergeRequest{}); },
     8.3,
     8.3,
     {{2.5, 300}, {6.5, 700}}},
    // The threshold that lets the Ogg's first page through holds for every input, and had left the leap between the
    // takes in the stream beside it: 24.4 s, 12 s of them one picture.
    {"MergedBesideTakesJoinedWithCat",
     [] {
         return planOf({laterGranuleJob("H264 Main Profile [.mp4]"), makeJob(takesJoinedWithCat())},
                       ComplexFilterMergeRequest{});
     },
     12.36,
     12.36,
     {{0.5, 300}, {4.5, 700}}},
    {"DvdTitle",
     [] {
         return planOf({laterGranuleJob("VOB Container [.vob]")}, DvdRequest{.ISOOutputFile = scratchPath("d.iso")});
     },
     6.32,
     6.3,
     {{0.5, 300}, {4.5, 700}}},
    // The title's input sought on ffmpeg's clock, whose seek in such a file lands its sound up to a page from the
    // moment: from 2 s it played 0.9 s early, and inside the first page it held no sound.
    {"TrimmedFrom2To6AsADvdTitle",
     [] {
         return planOf({laterGranuleJob("VOB Container [.vob]", trimFrom2To6)},
                       DvdRequest{.ISOOutputFile = scratchPath("d.iso")});
     },
     4,
     4,
     {{0.2, 500}, {2.5, 700}}},
    {"TrimmedInsideTheFirstPageAsADvdTitle",
     [] {
         return planOf({laterGranuleJob("VOB Container [.vob]", trim("00:00:00", "2", "00:00:01", "0"))},
                       DvdRequest{.ISOOutputFile = scratchPath("d.iso")});
     },
     0.8,
     0.8,
     {{0, 300}, {0, 300}}},
};

class LaterGranuleClock : public testing::TestWithParam<Path> {};

TEST_P(LaterGranuleClock, TheFirstPageOfSoundIsWrittenWhereItsGranulesPutItBesideThePicture)
{
    expectWrittenAsPlayed(GetParam(), 0.04);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, LaterGranuleClock, testing::ValuesIn(laterGranulePaths),
                         [](const testing::TestParamInfo<Path>& path) { return std::string(path.param.name); });

// A copy keeps each file's timestamps, which would put the first page of its sound seconds before the rest.
TEST(LaterGranuleClockCopies, AMergeOfSuchOggsByCopyingIsRefusedWithTheReason)
{
    const RunPlan plan = planOf({laterGranuleJob("OGG Container [.ogg]"), laterGranuleJob("OGG Container [.ogg]")},
                                ConcatMergeRequest{});
    ASSERT_TRUE(plan.refusal);
    EXPECT_THAT(plan.refusal->explanation, Holds("granule.ogv\" is stamped 10 s before the rest of it."));
}

// Nor can a copy begin within that first page, which ffmpeg reads 10 s before the output's seek.
TEST(LaterGranuleClockCopies, ACopyOfTheSoundTrimmedFromWithinTheFirstPageIsRefusedWithTheReason)
{
    const RunPlan plan = planOf(*laterGranuleJob("Matroska Container [.mkv]", [](batchObject& job) {
        trim("00:00:00", "5", "00:00:03", "0")(job);
        job.EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
    }));
    ASSERT_TRUE(plan.refusal);
    EXPECT_THAT(plan.refusal->text, Holds("a copy of it cannot begin within it, before 00:00:01.0"));
}

// A transport stream claims its length from its first and last timestamps, and ffmpeg mends the jump of its clock
// where two of a camera's takes are joined with `cat`: at 11 s and at 40 s, 4 s each, they claimed 33 s. Each format is
// a test of its own, which makes only its own source, so that they run side by side.
struct TakesJoinedWithCat : testing::TestWithParam<const char*> {};

TEST_P(TakesJoinedWithCat, AreWrittenForWhatTheyHold)
{
    const auto take = [](const char* name, const char* offset) {
        return contentOf(makeClip(name, {.seconds = 4,
                                         .size = "160x120",
                                         .rate = "25",
                                         .options = {"-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", offset}}));
    };
    const QString joined = makeFile("joined.ts", take("first.ts", "11") + take("second.ts", "40"));
    const char* preset = GetParam();
    const Conversion result = convert(*makeJob(joined, preset));
    ASSERT_TRUE(result.succeeded) << preset << result.log;
    const ReadBack read = readBack(result.output);
    for (const char* kind : {"video", "audio"}) {
        ASSERT_EQ(read.ofKind(kind).size(), 1U) << preset;
        EXPECT_NEAR(read.ofKind(kind).front()->seconds, 8, 0.1) << preset << " " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(CameraClockJumps, TakesJoinedWithCat,
                         testing::Values("DV PAL [.dv]", "MXF Container [.mxf]", "H264 Main Profile [.mp4]"),
                         [](const auto& info) { return testNameOf(info.param); });

} // namespace
} // namespace tovicut
