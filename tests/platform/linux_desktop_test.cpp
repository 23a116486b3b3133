#include "platform/linux_desktop.h"

#include "platform/special_folders.h"
#include "support/clips.h"
#include "support/inspection.h"
#include "support/testing.h"

namespace tovicut {
namespace {

TEST(LinuxDesktop, TheMusicLibraryGetsAWholeCopyUnderAFreeName)
{
    const QString earlier = makeFile(musicFolder() + "/song.flac", "earlier");
    LinuxDesktop desktop;
    int done = 0;
    desktop.addToMusicLibrary(makeClip("song.flac", {.picture = ""}), [&] { ++done; });
    desktop.addToMusicLibrary(scratchPath("missing.flac"), [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 2; }));

    EXPECT_EQ(namesIn(musicFolder()), (QStringList{"song.flac", "song_0.flac"}));
    EXPECT_EQ(contentOf(earlier), "earlier");
    EXPECT_EQ(ffprobe(musicFolder() + "/song_0.flac").codecs(), "flac");
}

} // namespace
} // namespace tovicut
