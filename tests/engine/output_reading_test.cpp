#include "engine/output_reading.h"

#include "support/clips.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>
#include <QObject>

#include <sys/stat.h>

namespace tovicut {
namespace {

/// ffmpeg's Ogg reader gives a packet whose timestamp stepped back the time of the one before, so that the packets of a
/// camera's sound pile up where its clock stepped back, and span half of the 6 s that they hold; it lists the last with
/// a length of some 27 hours.
TEST(OutputLook, CountsASoundWhoseClockStepsBackByAllThatItsPacketsHold)
{
    QObject owner;
    const QString jumping = makeClip("jumping.ogv", jumpingSound(6));
    OutputLook look(testFFmpeg(), jumping, &owner);
    std::optional<PacketLengths> lengths;
    look.countPacketsOf(jumping, [&](const PacketLengths& found, const QString&) { lengths = found; });
    ASSERT_TRUE(waitUntil([&] { return lengths.has_value(); }));
    ASSERT_TRUE(lengths->audio && lengths->video);
    EXPECT_NEAR(*lengths->audio, 6, 0.1);
    EXPECT_NEAR(*lengths->video, 6, 0.1);
}

/// A source read for the verdict may lie in a folder that others can write: a pipe renamed to its name is not waited
/// on, however long the look's patience.
TEST(OutputLook, APipeAtASourcesNameIsNotWaitedOn)
{
    QObject owner;
    const QString source = makeClip("shared/take.mp4");
    OutputLook look(testFFmpeg(), source, &owner, std::chrono::hours(1));
    ASSERT_TRUE(QFile::remove(source));
    ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    std::optional<QString> startsUnread;
    look.readStarts(source, [&](const std::vector<PlayedStart>&, const QString& unread) { startsUnread = unread; });
    ASSERT_TRUE(waitUntil([&] { return startsUnread.has_value(); }));
    EXPECT_THAT(*startsUnread, Holds("is no longer a file"));
    std::optional<QString> countUnread;
    look.countPacketsOf(source, [&](const PacketLengths&, const QString& unread) { countUnread = unread; });
    ASSERT_TRUE(waitUntil([&] { return countUnread.has_value(); }));
    EXPECT_THAT(*countUnread, Holds("is no longer a file"));
}

} // namespace
} // namespace tovicut
