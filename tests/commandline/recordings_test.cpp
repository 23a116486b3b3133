#include "base/numbers.h"
#include "catalog/choices.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/testing.h"

#include <QFileInfo>

#include <cmath>
#include <functional>

// Jobs on sources shaped like real recordings, and what the files that they write hold by the word of ffprobe.

namespace tovicut {
namespace {

bool isEvenlySpaced(const std::vector<double>& times, double rate)
{
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (std::abs(times[i] - times[i - 1] - 1 / rate) > 0.002)
            return false;
    }
    return !times.empty();
}

struct Recording {
    const char* name;
    Clip source;
    const char* extension;
    const char* preset;
    std::function<void(batchObject&)> choose;
    /// Gets the plan's output file, which the job has written.
    std::function<void(const QString&)> check;
};

const Recording recordings[] = {
    {"DvPalFromAPhoneCutWhoseSoundIsLateAndShort",
     phoneCut(),
     ".mp4",
     "DV PAL [.dv]",
     {},
     [](const QString& output) {
         const ProbedFile probed = ffprobe(output);
         EXPECT_EQ(probed.codecs(), "dvvideo pcm_s16le");
         EXPECT_EQ(frameTimes(output).size(), 25);
         EXPECT_NEAR(probed.seconds, 1, 0.01);
     }},
    {"DvPalFromAProgramStreamThatStartsLateAndChangesRate",
     programStream(),
     ".mpg",
     "DV PAL [.dv]",
     {},
     [](const QString& output) {
         const ProbedFile probed = ffprobe(output);
         EXPECT_EQ(probed.codecs(), "dvvideo pcm_s16le");
         EXPECT_NEAR(probed.seconds, 1.48, 0.05);
         EXPECT_NEAR(leadingNumber(probed.audio.at(0)["duration"]), probed.seconds, 0.01);
     }},
    {"DvNtscFromAProgramStream",
     programStream(),
     ".mpg",
     "DV NTSC [.dv]",
     {},
     [](const QString& output) {
         EXPECT_TRUE(isEvenlySpaced(frameTimes(output), 30000 / 1001.0));
         EXPECT_NEAR(ffprobe(output).seconds, 1.48, 0.05);
     }},
    {"TransportStreamAt29_97From25FpsHasEveryFrame",
     {.seconds = 2},
     ".mp4",
     "MPEG TS Container [.ts]",
     [](batchObject& job) { chooseFrameRate(job, "29.97fps NTSC"); },
     [](const QString& output) {
         const std::vector<double> times = frameTimes(output);
         EXPECT_NEAR(times.size(), 60, 1);
         EXPECT_TRUE(isEvenlySpaced(times, 30000 / 1001.0));
     }},
    {"ForcedDecodingRateKeepsAVariableRatePictureAsLongAsItsSound", variableRate(3), ".mp4", "H264 Main Profile [.mp4]",
     [](batchObject& job) { job.EncodeAdvancedObject.EncodeOption_DecodeForceDecodeFPS = true; },
     [](const QString& output) {
         const ProbedFile probed = ffprobe(output);
         EXPECT_NEAR(leadingNumber(probed.video.at(0)["duration"]), 3, 0.1);
         EXPECT_NEAR(leadingNumber(probed.audio.at(0)["duration"]), 3, 0.1);
     }},
};

class RecordingConversion : public testing::TestWithParam<Recording> {};

TEST_P(RecordingConversion, WritesWhatWasAsked)
{
    const Recording& recording = GetParam();
    const JobPtr job = makeJob(makeClip(QString("source") + recording.extension, recording.source), recording.preset);
    if (recording.choose)
        recording.choose(*job);
    const Conversion conversion = convert(*job);
    ASSERT_TRUE(conversion.succeeded) << conversion.log;
    recording.check(conversion.output);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingConversion, testing::ValuesIn(recordings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovicut
