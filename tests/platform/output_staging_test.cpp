#include "platform/output_staging.h"

#include "platform/files.h"

#include "support/programs.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tuple>

namespace tovicut {
namespace {

QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

void writeWithFFmpeg(const QString& path)
{
    runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=0.2", "-y", path});
}

/// The program as it runs: as usual, or not dumpable, as some hardened sessions run it, where its children may not
/// enter its entry in /proc.
class ForEachWayOfRunning : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            ASSERT_EQ(::prctl(PR_SET_DUMPABLE, 0), 0);
        }
    }
    void TearDown() override { ::prctl(PR_SET_DUMPABLE, 1); }
};

// In a shared folder without the sticky bit, anyone of its group may rename the private folder of a run and put a
// folder at its name: one of their own, with a link at the output's name to a file of this user's elsewhere, or one of
// this user's own, as private as the run's.
TEST_P(ForEachWayOfRunning, AFolderPutAtThePrivateFoldersNameSteersNoWriteAndLosesNothing)
{
    for (const bool isOwnFolder : {false, true}) {
        SCOPED_TRACE(isOwnFolder ? "the user's own folder" : "a folder with a link");
        const ScratchHome home;
        const QString share = scratchPath("share");
        ASSERT_TRUE(QDir().mkpath(share));
        ASSERT_EQ(::chmod(bytes(share).constData(), 02775), 0);
        const QString elsewhere = makeFile("elsewhere/recording.mp4", "only copy");
        const QString project = makeFile("share/myproject/notes.txt", "a year of work");
        const QString output = share + "/clip.mp4";

        auto staging = std::make_unique<OutputStaging>(QStringList{output});
        ASSERT_EQ(staging->folders().size(), 1);
        const QString made = QFile::decodeName(staging->folders().first());
        ASSERT_EQ(::rename(bytes(made).constData(), bytes(share + "/.away").constData()), 0);
        if (isOwnFolder) {
            ASSERT_EQ(::chmod(bytes(share + "/myproject").constData(), 0700), 0);
            ASSERT_EQ(::rename(bytes(share + "/myproject").constData(), bytes(made).constData()), 0);
        } else {
            ASSERT_EQ(::mkdir(bytes(made).constData(), 0777), 0);
            ASSERT_TRUE(QFile::link(elsewhere, made + "/clip.mp4"));
        }

        writeWithFFmpeg(staging->stagedPath(output));
        EXPECT_EQ(staging->place(staging->stagedPath(output)), output);
        staging.reset();

        const QFileInfo placed(output);
        EXPECT_TRUE(placed.isFile() && !placed.isSymLink() && placed.size() > 1000);
        EXPECT_TRUE(contentOf(elsewhere) == "only copy") << "the file elsewhere was written";
        if (isOwnFolder)
            EXPECT_EQ(namesIn(made), QStringList{"notes.txt"});
        else
            EXPECT_EQ(QFileInfo(made + "/clip.mp4").symLinkTarget(), elsewhere);
        // The run's own folder, wherever it went, is emptied.
        EXPECT_TRUE(namesIn(share + "/.away").isEmpty());
    }
}

// A group member of a shared folder may rename the output folder chosen in it, and put a link to a folder of this
// user's at its name, while the program starts: the output still goes where the user chose, and nothing of theirs
// elsewhere is replaced.
TEST(OutputStaging, TheOutputFolderIsTheOneThatWasChosenWhateverIsPutAtItsNameLater)
{
    const ScratchHome home;
    const QString share = scratchPath("share");
    const QString chosen = share + "/out";
    ASSERT_TRUE(QDir().mkpath(chosen));
    ASSERT_EQ(::chmod(bytes(share).constData(), 02775), 0);
    const QString own = makeFile("own/clip.mp4", "only copy");
    ASSERT_EQ(::chmod(bytes(scratchPath("own")).constData(), 0700), 0);
    holdOutputFolder(chosen);

    ASSERT_EQ(::rename(bytes(chosen).constData(), bytes(share + "/moved").constData()), 0);
    ASSERT_TRUE(QFile::link(scratchPath("own"), chosen));
    OutputStaging staging(QStringList{chosen + "/clip.mp4"});
    writeWithFFmpeg(staging.stagedPath(chosen + "/clip.mp4"));
    EXPECT_FALSE(staging.place(staging.stagedPath(chosen + "/clip.mp4")).isEmpty());

    EXPECT_EQ(contentOf(own), "only copy");
    EXPECT_EQ(namesIn(scratchPath("own")), QStringList{"clip.mp4"});
    EXPECT_GT(QFileInfo(share + "/moved/clip.mp4").size(), 1000);

    // A folder that was put there before the program held the name is someone else's link: nothing goes through it.
    if (geteuid() == 0) {
        const QString planted = share + "/planted";
        ASSERT_TRUE(QFile::link(scratchPath("own"), planted));
        ASSERT_EQ(::lchown(bytes(planted).constData(), 65534, 65534), 0);
        holdOutputFolder(planted);
        const OutputStaging through(QStringList{planted + "/clip.mp4"});
        EXPECT_TRUE(through.folders().isEmpty());
        EXPECT_EQ(through.problem(), "Tovicut does not write into " + planted
                                         + ": someone else has put a link on the way "
                                           "to it.");
        EXPECT_EQ(namesIn(scratchPath("own")), QStringList{"clip.mp4"});
    }
}

/// Makes `link` lead to `target` as someone else's link, as a group member of a shared folder would make it.
void plantOthersLink(const QString& target, const QString& link)
{
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(::lchown(bytes(link).constData(), 65534, 65534), 0);
}

// A group member may swap the output folder with a link of theirs to a folder of this user's at any moment, with
// renameat2(RENAME_EXCHANGE), as often as they like. Each name on the way is judged on what was opened, so that there
// is no moment between a look and an open: the folder is then either the one chosen or the link, and both are tried,
// at the output folder's own name and at a folder on the way to it. The user's own links are followed as before.
TEST(OutputStaging, AFolderSwappedForSomeoneElsesLinkIsNeitherHeldNorWrittenThrough)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only the superuser can make a link that is someone else's.";
    const ScratchHome home;
    const QString share = scratchPath("share");
    ASSERT_TRUE(QDir().mkpath(share + "/out/sub"));
    ASSERT_EQ(::chmod(bytes(share).constData(), 02775), 0);
    const QString own = scratchPath("own");
    const QString ownClip = makeFile("own/j1.mp4", "only copy");
    ASSERT_TRUE(QDir().mkpath(own + "/sub"));
    ASSERT_EQ(::chmod(bytes(own).constData(), 0700), 0);
    plantOthersLink(own, share + "/swap");
    ASSERT_EQ(::renameat2(AT_FDCWD, bytes(share + "/out").constData(), AT_FDCWD, bytes(share + "/swap").constData(),
                          RENAME_EXCHANGE),
              0);

    for (const QString& folder : {share + "/out", share + "/out/sub"}) {
        SCOPED_TRACE(folder.toStdString());
        holdOutputFolder(folder);
        const QString output = folder + "/j1.mp4";
        EXPECT_FALSE(isNameOnDisk(output)) << "the look told what the user's own folder holds";
        EXPECT_TRUE(namesInFolderAsChosen(bytes(folder)).isEmpty()) << "the list told what the user's own folder holds";
        EXPECT_EQ(firstFreeName(folder + "/j1", ".mp4"), output);
        const OutputStaging staging(QStringList{output});
        EXPECT_TRUE(staging.folders().isEmpty());
        EXPECT_FALSE(staging.problem().isEmpty());
    }
    EXPECT_EQ(contentOf(ownClip), "only copy");
    EXPECT_EQ(namesIn(own), (QStringList{"j1.mp4", "sub"}));

    // Between two renames the name may lead nowhere: nothing is written in place then, where a link could be put by
    // the time that ffmpeg opens the output.
    ASSERT_EQ(::rename(bytes(share + "/out").constData(), bytes(share + "/gone").constData()), 0);
    const OutputStaging meanwhile(QStringList{share + "/out/j1.mp4"});
    EXPECT_TRUE(meanwhile.folders().isEmpty());
    EXPECT_THAT(meanwhile.problem(), Holds("No such file"));
    ASSERT_EQ(::rename(bytes(share + "/gone").constData(), bytes(share + "/out").constData()), 0);

    // Swapped back, the folder is the one chosen; a link of the user's own on the way is followed.
    ASSERT_EQ(::renameat2(AT_FDCWD, bytes(share + "/out").constData(), AT_FDCWD, bytes(share + "/swap").constData(),
                          RENAME_EXCHANGE),
              0);
    ASSERT_TRUE(QFile::link(share + "/out", scratchPath("mine")));
    for (const QString& folder : {share + "/out", scratchPath("mine/sub")}) {
        SCOPED_TRACE(folder.toStdString());
        OutputStaging staging(QStringList{folder + "/j1.mp4"});
        ASSERT_EQ(staging.folders().size(), 1);
        writeWithFFmpeg(staging.stagedPath(folder + "/j1.mp4"));
        EXPECT_EQ(staging.place(staging.stagedPath(folder + "/j1.mp4")), folder + "/j1.mp4");
    }
    EXPECT_GT(QFileInfo(share + "/out/j1.mp4").size(), 1000);
    EXPECT_GT(QFileInfo(share + "/out/sub/j1.mp4").size(), 1000);
    EXPECT_EQ(contentOf(ownClip), "only copy");
}

// Once the output folder is held, its names are looked up in it, wherever it has gone: a link put at its name later
// tells nothing of the folder that the link leads to, and the output is named for the folder that it lands in.
TEST(OutputStaging, NamesAreChosenInTheHeldFolder)
{
    const ScratchHome home;
    const QString share = scratchPath("share");
    const QString chosen = share + "/out";
    ASSERT_TRUE(QDir().mkpath(chosen));
    ASSERT_EQ(::chmod(bytes(share).constData(), 02775), 0);
    makeFile("own/j1.mp4", "only copy");
    ASSERT_EQ(::chmod(bytes(scratchPath("own")).constData(), 0700), 0);
    holdOutputFolder(chosen);
    makeFile("share/out/j2.mp4", "earlier");

    ASSERT_EQ(::rename(bytes(chosen).constData(), bytes(share + "/moved").constData()), 0);
    ASSERT_TRUE(QFile::link(scratchPath("own"), chosen));
    EXPECT_FALSE(isNameOnDisk(chosen + "/j1.mp4"));
    EXPECT_TRUE(isNameOnDisk(chosen + "/j2.mp4"));
    EXPECT_EQ(firstFreeName(chosen + "/j1", ".mp4"), chosen + "/j1.mp4");
    EXPECT_EQ(firstFreeName(chosen + "/j2", ".mp4"), chosen + "/j2_0.mp4");
    // As a drive that is no file names none.
    EXPECT_FALSE(isNameOnDisk(""));
}

TEST(OutputStaging, ANameIsOnDiskOnlyInTheFolderThatItNames)
{
    const ScratchHome home;
    makeFile("out/j1.mp4", "earlier");
    // A folder not made yet is not the one that holds it.
    EXPECT_FALSE(isNameOnDisk(scratchPath("out/missing/j1.mp4")));
    EXPECT_TRUE(isNameOnDisk(scratchPath("out/j1.mp4")));
}

INSTANTIATE_TEST_SUITE_P(OutputStaging, ForEachWayOfRunning, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& way) { return way.param ? "NotDumpable" : "AsUsual"; });

// Without /proc nothing but a name reaches the private folder: it is used only where no one else can change what that
// name leads to, and a shared folder is not written at all.
TEST(OutputStaging, WithoutProcOnlyAFolderThatNoOneElseCanChangeIsWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only the superuser can hide /proc from a process of its own.";
    const ScratchHome home;
    const QString share = scratchPath("share");
    const QString own = scratchPath("own");
    ASSERT_TRUE(QDir().mkpath(share) && QDir().mkpath(own));
    ASSERT_EQ(::chmod(bytes(share).constData(), 02775), 0);
    ASSERT_EQ(::chmod(bytes(own).constData(), 0700), 0);

    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // In a mount namespace of its own, with nothing at /proc.
        const bool hidden = ::unshare(CLONE_NEWNS) == 0
                            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                            && ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
        const OutputStaging shared(QStringList{share + "/clip.mp4"});
        const OutputStaging ours(QStringList{own + "/clip.mp4"});
        const char result[] = {
            hidden ? 'h' : '-',
            shared.folders().isEmpty() && !shared.problem().isEmpty() ? 'r' : '-',
            ours.problem().isEmpty() && ours.stagedPath(own + "/clip.mp4").startsWith(own + "/.tovicut-") ? 'w' : '-',
        };
        std::ignore = ::write(answer[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(answer[1]);
    char result[3] = {};
    EXPECT_EQ(::read(answer[0], result, sizeof result), 3);
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    // A container that may not make namespaces of its own cannot try it.
    if (result[0] != 'h')
        GTEST_SKIP() << "No mount namespace could be made here.";
    EXPECT_EQ(QByteArray(result, 3), "hrw") << "h: /proc hidden, r: the share refused, w: the own folder staged";
}

// A folder in which nothing can be made, as one on a disk mounted read-only, or one that someone else owns, may still
// hold a link at the output's name to a file of this user's elsewhere: nothing is written in place through it.
TEST(OutputStaging, AFolderInWhichNothingCanBeMadeIsNotWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only the superuser can mount a folder read-only in a namespace of its own.";
    const ScratchHome home;
    const QString share = scratchPath("share");
    ASSERT_TRUE(QDir().mkpath(share));
    const QString own = makeFile("own/clip.mp4", "only copy");
    ASSERT_TRUE(QFile::link(own, share + "/clip.mp4"));

    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool readOnly =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount(bytes(share).constData(), bytes(share).constData(), nullptr, MS_BIND, nullptr) == 0
            && ::mount(nullptr, bytes(share).constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        const OutputStaging staging(QStringList{share + "/clip.mp4"});
        const char result[] = {
            readOnly ? 'r' : '-',
            staging.folders().isEmpty() && staging.problem().contains("cannot write into") ? 'p' : '-',
        };
        std::ignore = ::write(answer[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(answer[1]);
    char result[2] = {};
    EXPECT_EQ(::read(answer[0], result, sizeof result), 2);
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    if (result[0] != 'r')
        GTEST_SKIP() << "No folder could be mounted read-only here.";
    EXPECT_EQ(QByteArray(result, 2), "rp") << "r: read-only, p: nothing is to be written, and the problem says why";
    EXPECT_EQ(contentOf(own), "only copy");
}

} // namespace
} // namespace tovicut
