/*
 * Checks the lines that describe a job's video, audio and subtitles, which streamLinesOf builds
 * from the job and a predicate that tells whether a text fits. One test grants any length and
 * reads the codec names and the N/A of absent streams; the other shortens the room and sees which
 * facts go first.
 */
#include "mainwindow/joblist/stream_lines.h"

#include "support/clips.h"
#include "support/conversion.h"
#include "support/testing.h"

namespace tovicut {
namespace {

const auto anyRoom = [](const QString&) { return true; };

TEST(JobRowLines, NameEachCodecWithoutItsTagAndSayWhatTheFileLacks)
{
    const JobPtr avi = makeJob(makeClip("aac.avi", {.options = {"-c:v", "mpeg4", "-c:a", "aac"}}));
    const StreamLines ofAvi = streamLinesOf(*avi, anyRoom);
    EXPECT_TRUE(ofAvi.video.startsWith("Video: MPEG4 (SIMPLE PROFILE)  YUV420P  64X48")) << ofAvi.video;
    EXPECT_TRUE(ofAvi.audio.startsWith("Audio: AAC (LC)  48000 HZ  MONO")) << ofAvi.audio;

    const JobPtr silent = makeJob(makeClip("silent.mp4", {.sounds = {}}));
    EXPECT_EQ(streamLinesOf(*silent, anyRoom).audio, "Audio: N/A");
    EXPECT_EQ(streamLinesOf(*silent, anyRoom).subtitles, "Subtitles: N/A");
    const JobPtr sound = makeJob(makeClip("sound.m4a", {.picture = {}}));
    EXPECT_EQ(streamLinesOf(*sound, anyRoom).video, "Video: N/A");
}

TEST(JobRowLines, AShortRowLeavesOutWhatTellsLeastFirst)
{
    const JobPtr job = makeJob(makeClip("phone.mp4", phoneCut()));
    const QString whole = streamLinesOf(*job, anyRoom).video;
    // The cases below prove facts absent, which means something only if the whole line has them.
    ASSERT_TRUE(whole.contains("YUV420P") && whole.contains("SAR 1:1") && whole.contains("KB/S")) << whole;

    struct Case {
        qsizetype room; ///< In characters
        QStringList kept;
        QStringList left;
    };
    // One character too few already costs the whole pixel format. At 45 characters the SAR and the
    // bit rate are gone too, while codec, size and frame rate stay.
    const Case cases[] = {
        {whole.size(), {"YUV420P", "SAR 1:1", "KB/S", "30 FPS"}, {}},
        {whole.size() - 1, {"H264 (HIGH)", "1280X720", "SAR 1:1", "KB/S", "30 FPS"}, {"YUV420P"}},
        {45, {"H264 (HIGH)", "1280X720", "30 FPS"}, {"YUV420P", "SAR", "KB/S"}},
    };
    for (const Case& c : cases) {
        const QString line = streamLinesOf(*job, [&](const QString& text) { return text.size() <= c.room; }).video;
        for (const QString& fact : c.kept)
            EXPECT_TRUE(line.contains(fact)) << c.room << ": " << line;
        for (const QString& fact : c.left)
            EXPECT_FALSE(line.contains(fact)) << c.room << ": " << line;
    }
}

} // namespace
} // namespace tovicut
