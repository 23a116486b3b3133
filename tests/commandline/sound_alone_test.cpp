#include "commandline/limits/choice_refusals.h"
#include "presets/built_in_presets.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/scratch.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(SoundAlone, IsRefusedAFormatThatNeedsAPictureBeforeTheRun)
{
    const QString song = makeClip("song.mp3", {.seconds = 0.5, .picture = ""});
    const std::pair<const char*, const char*> needPicture[] = {
        {"MXF Container [.mxf]", ".mxf"}, {"DV NTSC [.dv]", ".dv"},        {"DV PAL [.dv]", ".dv"},
        {"AVS [.cavs]", ".cavs"},         {"Animated GIF [.gif]", ".gif"}, {"GXF Container [.gxf]", ".gxf"},
    };
    // A cover is one still, of which DV or MXF would hold a single frame.
    const QString covered = scratchPath("covered.mp3");
    runFFmpeg({"-i", song, "-i", makePicture("cover.png"), "-map", "0", "-map", "1", "-c", "copy", "-disposition:v",
               "attached_pic", covered});
    const QStringList takeTheCover{"MXF Container [.mxf]", "DV PAL [.dv]"};
    for (const auto& [preset, extension] : needPicture) {
        const JobPtr job = makeJob(takeTheCover.contains(preset) ? covered : song, preset);
        const RunPlan plan = planOf(*job);
        ASSERT_TRUE(plan.refusal) << preset;
        EXPECT_EQ(plan.refusal->text, QString("A %1 file needs a picture, and this job writes none.").arg(extension));
        EXPECT_THAT(plan.refusal->explanation, Holds("sound alone"));
        // The refusals of the job's conflicts give the same words.
        const BuiltInPreset* builtIn = findBuiltInPreset(preset);
        ASSERT_TRUE(builtIn);
        EXPECT_EQ(refusalWithoutPicture(builtIn->settings, false), plan.refusal) << preset;
    }
    // Where the muxer takes sound alone, the sound is written.
    for (const char* preset : {"MP4 Container [.mp4]", "MPEG Container [.mpg]"}) {
        const Conversion result = convert(*makeJob(song, preset));
        ASSERT_TRUE(result.succeeded) << result.log;
        EXPECT_EQ(result.probed().video.size(), 0U) << preset;
        EXPECT_EQ(result.probed().audio.size(), 1U) << preset;
    }
}

TEST(SoundAlone, AFilmIsNotRefusedTheFormatsThatNeedAPicture)
{
    const JobPtr job = makeJob(makeClip("film.mov", {.size = "720x576"}), "DV PAL [.dv]");
    EXPECT_FALSE(planOf(*job).refusal);
    EXPECT_FALSE(refusalWithoutPicture(job->settings(), true));
    // A job that writes no video has no picture for the muxer either.
    job->EncodeVideoStreamsObjects.reset();
    ASSERT_TRUE(planOf(*job).refusal);
    EXPECT_EQ(planOf(*job).refusal->explanation, "Choose a video codec, or a format for sound.");
}

TEST(SoundAlone, IsWhatAFormatForSoundWritesOfAPictureAloneBeforeTheRun)
{
    // ffmpeg would be handed a line without a stream, and fail.
    const JobPtr job = makeJob(makeClip("picture.mp4", {.sounds = {}}), "AAC [.m4a]");
    const RunPlan plan = planOf(*job);
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(plan.refusal->text, "A .m4a file holds sound, and the source has none.");
}

} // namespace
} // namespace tovicut
