#include "support/clips.h"
#include "support/read_back.h"
#include "support/scratch.h"
#include "support/testing.h"

namespace tovicut {
namespace {

/// Each sound begins 0.5 s after its picture, as the container keeps it: MP4 by an edit list, AVI by its header.
QString late(const QString& name, const QStringList& codecs)
{
    return makeClip(name, {.seconds = 2, .options = codecs, .soundStart = 0.5});
}

struct PlayedBeside {
    const char* name;
    QString (*source)();
    double pictureStart;
    double soundStart;
    double pictureSeconds;
    double soundSeconds;
};

const PlayedBeside playedBeside[] = {
    {"MPEG TS",
     [] {
         return late("late.ts", {"-c:v", "libx264", "-c:a", "aac"});
     },
     0, 0.5, 2, 1.5},
    {"Ogg",
     [] {
         return late("late.ogv", {"-c:v", "libtheora", "-c:a", "libvorbis"});
     },
     0, 0.5, 2, 1.5},
    {"MPEG program stream",
     [] {
         return late("late.mpg", {"-c:v", "mpeg2video", "-c:a", "mp2"});
     },
     0, 0.5, 2, 1.5},
    {"FLV",
     [] {
         return late("late.flv", {"-c:v", "libx264", "-c:a", "aac"});
     },
     0, 0.5, 2, 1.5},
    {"MP4",
     [] {
         return late("late.mp4", {"-c:v", "libx264", "-c:a", "aac"});
     },
     0, 0.5, 2, 1.5},
    {"Matroska",
     [] {
         return late("late.mkv", {"-c:v", "libx264", "-c:a", "libvorbis"});
     },
     0, 0.5, 2, 1.5},
    {"AVI", [] { return makeAviWithLateSound("late.avi", 0.5); }, 0, 0.5, 2, 2},
    // Its level is read over its own first seconds, not those of the file.
    {"Matroska, 6 s late",
     [] {
         return makeClip("later.mkv",
                         {.seconds = 8, .options = {"-c:v", "libx264", "-c:a", "libvorbis"}, .soundStart = 6});
     },
     0, 6, 8, 2},
    // Its first sound page holds 4.4 s under a granule of 0.1 s: the packets are stamped from -4.3 s on.
    {"a camera's Ogg", [] { return makeClip("camera.ogv", cameraOgg("160x120")); }, 0.033, -4.32, 8.07, 12.5},
};

void PrintTo(const PlayedBeside& each, std::ostream* out)
{
    *out << each.name;
}

/// Each container is a test of its own, so that they run side by side.
class ReadingBack : public testing::TestWithParam<PlayedBeside> {};

TEST_P(ReadingBack, EachStreamBeginsWhereAPlayerPlaysItBesideTheOthers)
{
    const PlayedBeside& each = GetParam();
    const ReadBack read = readBack(each.source());
    ASSERT_EQ(read.ofKind("video").size(), 1) << each.name;
    ASSERT_EQ(read.ofKind("audio").size(), 1) << each.name;
    const ReadStream& picture = *read.ofKind("video").front();
    const ReadStream& sound = *read.ofKind("audio").front();
    // Within a frame of AAC's priming.
    EXPECT_NEAR(picture.start, each.pictureStart, 0.025) << each.name;
    EXPECT_NEAR(sound.start, each.soundStart, 0.025) << each.name;
    // Read together, no stream is cut short by the others.
    EXPECT_NEAR(picture.seconds, each.pictureSeconds, 0.05) << each.name;
    EXPECT_NEAR(sound.seconds, each.soundSeconds, 0.05) << each.name;
    EXPECT_EQ(picture.errors + sound.errors, 0) << each.name;
    ASSERT_FALSE(sound.levelsDb.empty()) << each.name;
    EXPECT_GT(sound.levelsDb.front(), -30) << each.name;
}

INSTANTIATE_TEST_SUITE_P(Containers, ReadingBack, testing::ValuesIn(playedBeside),
                         [](const testing::TestParamInfo<PlayedBeside>& info) { return testNameOf(info.param.name); });

} // namespace
} // namespace tovicut
