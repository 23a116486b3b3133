#include "platform/files.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tovicut {
namespace {

TEST(SavedNames, TakeTheExtensionOfWhatIsWrittenInPlaceOfTheTypedOne)
{
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/a/holiday", "/a/holiday.mp4"},
        {"/a/holiday.mp4", "/a/holiday.mp4"},
        {"/a/holiday.MP4", "/a/holiday.mp4"},
        {"/a/holiday.mov", "/a/holiday.mp4"},
        {"/a/holiday.", "/a/holiday.mp4"},
        {"/a/holiday.webm", "/a/holiday.mp4"},
        {"/a/holiday.mp4.mov", "/a/holiday.mp4.mp4"},
        {"/a/Trip.2024", "/a/Trip.2024.mp4"},
        {"/a/clip.final-merged", "/a/clip.final-merged.mp4"},
        {"/a/holiday.summer", "/a/holiday.summer.mp4"},
        {"/a/Mr.Bean", "/a/Mr.Bean.mp4"},
        {"/a/St.Ives", "/a/St.Ives.mp4"},
        {"/a/Dr.Who.MKV", "/a/Dr.Who.mp4"},
        {"/a.b/holiday", "/a.b/holiday.mp4"},
        {"/a/.mov", "/a/.mov.mp4"},
    };
    for (const auto& [typed, saved] : cases)
        EXPECT_EQ(withExtension(typed, ".mp4", {"mov", "webm", "mkv"}), saved) << typed;
}

TEST(FreeNames, ANumberOrALongerExtensionShortensAStemThatFillsAName)
{
    // 255 bytes, as long as a file's name may be, with a letter of two bytes at the end of the stem.
    const QString stem = "/a/" + QString(249, 'x') + "\u00e9";
    const auto taken = [&](const QString& path) {
        return QFile::encodeName(path).size() > 3 + 255 || (path.endsWith(".mp4") && !path.contains('_'));
    };
    EXPECT_EQ(firstFreeName(stem, ".mov", taken, LongStem::Shortened), stem + ".mov");
    EXPECT_EQ(firstFreeName(stem, ".webm", taken, LongStem::Shortened), stem.chopped(1) + ".webm");
    EXPECT_EQ(firstFreeName(stem, ".mp4", taken, LongStem::Shortened), "/a/" + QString(249, 'x') + "_0.mp4");
}

mode_t kindAt(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 ? entry.st_mode & S_IFMT : 0;
}

TEST(SafeWriting, ReplacesOnlyARegularFileAlsoWhereALinkLeadsToIt)
{
    const QString folder = scratchPath("nodes");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray bytes = QFile::encodeName(folder);
    ASSERT_EQ(::mkfifo(bytes + "/pipe", 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder + "/folder"));
    QStringList nodes{"pipe", "folder"};
    // A device of our own, never one of the system's: one that reads zeros, as a link to /dev/zero would.
    if (geteuid() == 0 && ::mknod(bytes + "/zero", S_IFCHR | 0600, makedev(1, 5)) == 0)
        nodes << "zero";
    for (const QString& node : std::as_const(nodes)) {
        ASSERT_TRUE(QFile::link(node, folder + "/link-to-" + node));
        const mode_t kind = kindAt(folder + '/' + node);
        for (const QString& name : {node, "link-to-" + node}) {
            EXPECT_FALSE(isReplaceable(folder + '/' + name)) << name.toStdString();
            EXPECT_FALSE(writeFileSafely(folder + '/' + name, "settings")) << name.toStdString();
            // Nor is it read: a pipe would wait for a writer for ever.
            EXPECT_FALSE(readSmallFile(folder + '/' + name)) << name.toStdString();
        }
        EXPECT_EQ(kindAt(folder + '/' + node), kind) << node.toStdString();
        EXPECT_EQ(kindAt(folder + "/link-to-" + node), S_IFLNK) << node.toStdString();
    }

    // Settings kept elsewhere and linked to stay where they are.
    const QString file = makeFile("nodes/kept/settings", "old");
    ASSERT_TRUE(QFile::link(file, folder + "/link-to-file"));
    ASSERT_TRUE(writeFileSafely(folder + "/link-to-file", "new"));
    EXPECT_EQ(kindAt(folder + "/link-to-file"), S_IFLNK);
    EXPECT_EQ(contentOf(file), "new");
    EXPECT_TRUE(writeFileSafely(folder + "/new", "new"));
}

// Anyone who may write the folder could have put the link there, to make a file where it points.
TEST(SafeWriting, ALinkThatLeadsNowhereIsReplacedItselfAndNothingIsMadeWhereItPoints)
{
    const QString folder = scratchPath("links");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString elsewhere = scratchPath("elsewhere/planted");
    ASSERT_TRUE(QFile::link(elsewhere, folder + "/settings"));
    ASSERT_TRUE(isReplaceable(folder + "/settings"));
    ASSERT_TRUE(writeFileSafely(folder + "/settings", "new"));
    EXPECT_EQ(kindAt(folder + "/settings"), S_IFREG);
    EXPECT_EQ(contentOf(folder + "/settings"), "new");
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(namesIn(folder), QStringList{"settings"}) << "no temporary file is left";

    // A link that someone else has made, to a file of this user's, is replaced too, and the file is left as it was.
    if (geteuid() == 0) {
        const QString own = makeFile("elsewhere/own", "own");
        ASSERT_TRUE(QFile::remove(folder + "/settings") && QFile::link(own, folder + "/settings"));
        ASSERT_EQ(::lchown(QFile::encodeName(folder + "/settings").constData(), 65534, 65534), 0);
        ASSERT_TRUE(writeFileSafely(folder + "/settings", "new"));
        EXPECT_EQ(kindAt(folder + "/settings"), S_IFREG);
        EXPECT_EQ(contentOf(own), "own");
    }

    // A file that is replaced keeps who may read it.
    ASSERT_TRUE(QFile::setPermissions(folder + "/settings", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(writeFileSafely(folder + "/settings", "newer"));
    EXPECT_EQ(QFileInfo(folder + "/settings").permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// A group member may swap the shared folder that a file is saved in for a link of theirs to a folder of this user's:
// the file is written where no one else's link leads, and a file of the same name in the user's folder is left alone.
TEST(SafeWriting, AFolderSwappedForSomeoneElsesLinkIsNotWrittenThrough)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only the superuser can make a link that is someone else's.";
    const QString own = makeFile("own/log.txt", "only copy");
    ASSERT_TRUE(QDir().mkpath(scratchPath("share/out")));
    ASSERT_TRUE(QFile::rename(scratchPath("share/out"), scratchPath("share/away")));
    ASSERT_TRUE(QFile::link(scratchPath("own"), scratchPath("share/out")));
    ASSERT_EQ(::lchown(QFile::encodeName(scratchPath("share/out")).constData(), 65534, 65534), 0);

    EXPECT_FALSE(writeFileSafely(scratchPath("share/out/log.txt"), "the console"));
    EXPECT_EQ(contentOf(own), "only copy");
    EXPECT_EQ(namesIn(scratchPath("own")), QStringList{"log.txt"});
    EXPECT_TRUE(namesIn(scratchPath("share/away")).isEmpty());
}

TEST(SafeWriting, TheFoldersItMakesAreTheUsersAlone)
{
    const QString home = scratchPath("home");
    ASSERT_TRUE(QDir().mkdir(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                       | QFile::ExeOther));
    ASSERT_TRUE(writeFileSafely(home + "/.config/tovicut/settings", "new"));
    for (const QString& made : {home + "/.config", home + "/.config/tovicut"})
        EXPECT_EQ(QFileInfo(made).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            << made.toStdString();
    EXPECT_TRUE(QFileInfo(home).permissions().testFlag(QFile::ReadOther)) << "a folder that was there stays as it was";
}

} // namespace
} // namespace tovicut
