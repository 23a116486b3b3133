#include "platform/made_folders.h"

#include "platform/files.h"
#include "platform/held_folder.h"

#include "support/scratch.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tovicut {
namespace {

QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

/// A folder as a run makes it, noted, with a half-written file in it. Returns the descriptor that holds its lock: a
/// program that is killed lets go of it and removes nothing.
int madeFolder(const QString& path)
{
    EXPECT_EQ(::mkdir(bytes(path).constData(), 0700), 0) << path.toStdString();
    EXPECT_TRUE(writeFileSafely(path + "/a.mp4", "half"));
    const int held = ::open(bytes(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    noteMadeFolder(bytes(path), held);
    return held;
}

/// Where the list lies, for a list that an earlier version wrote.
QString listPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/made-folders";
}

TEST(MadeFolders, WhatAKilledProgramLeftIsRemovedAndNothingElse)
{
    const QString output = scratchPath("out");
    ASSERT_TRUE(QDir().mkpath(output));
    const QString left = output + "/.tovicut-aB3dE9";
    ::close(madeFolder(left));
    const QString temporary = QDir::tempPath() + "/tovicut-Zq81kP";
    ::close(madeFolder(temporary));

    // That of a program that still runs, one that someone has opened to others, and one that has become a link.
    const QString running = output + "/.tovicut-run001";
    const int runningLock = madeFolder(running);
    ASSERT_GE(runningLock, 0);
    const QString opened = output + "/.tovicut-open01";
    ::close(madeFolder(opened));
    ASSERT_EQ(::chmod(bytes(opened).constData(), 0755), 0);
    const QString linked = output + "/.tovicut-link01";
    ::close(madeFolder(linked));
    ASSERT_TRUE(QDir(linked).removeRecursively());
    ASSERT_TRUE(QFile::link(running, linked));
    // Named as ours, but never noted.
    const QString unknown = output + "/.tovicut-other1";
    ASSERT_EQ(::mkdir(bytes(unknown).constData(), 0700), 0);

    EXPECT_EQ(removeLeftFolders().removed, 2);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(temporary));
    for (const QString& kept : {running + "/a.mp4", opened + "/a.mp4", unknown})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(linked).isSymLink());

    // Once its program has ended, the next start removes what it left too; what has gone is forgotten.
    ::close(runningLock);
    EXPECT_EQ(removeLeftFolders().removed, 1);
    EXPECT_FALSE(QFileInfo::exists(running));
    EXPECT_EQ(removeLeftFolders().removed, 0);
    EXPECT_TRUE(QFileInfo::exists(opened + "/a.mp4"));
}

// In a shared folder without the sticky bit, anyone of its group may rename what a killed program left, and put this
// user's own folder, as private as the left one, at its name.
TEST(MadeFolders, AFolderPutAtTheNameOfOneLeftBehindIsNotRemoved)
{
    const QString share = scratchPath("share");
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_EQ(::chmod(bytes(share).constData(), 02775), 0);
    const QString left = share + "/.tovicut-kiLL9x";
    ::close(madeFolder(left));
    const QString project = makeFile("share/myproject/notes.txt", "a year of work");
    ASSERT_EQ(::chmod(bytes(share + "/myproject").constData(), 0700), 0);
    ASSERT_EQ(::rename(bytes(left).constData(), bytes(share + "/.away").constData()), 0);
    ASSERT_EQ(::rename(bytes(share + "/myproject").constData(), bytes(left).constData()), 0);

    EXPECT_EQ(removeLeftFolders().removed, 0);
    EXPECT_EQ(contentOf(left + "/notes.txt"), "a year of work");
    EXPECT_TRUE(QFileInfo::exists(share + "/.away/a.mp4"));
    // It is forgotten, not kept for a later start.
    ASSERT_EQ(::rename(bytes(left).constData(), bytes(share + "/myproject").constData()), 0);
    ASSERT_EQ(::rename(bytes(share + "/.away").constData(), bytes(left).constData()), 0);
    EXPECT_EQ(removeLeftFolders().removed, 0);
    EXPECT_TRUE(QFileInfo::exists(left + "/a.mp4"));
}

// A list written before the folders' devices and inodes were kept names paths alone: such a folder is removed only
// where nobody else may have renamed another to its name.
TEST(MadeFolders, AFolderOfTheOlderListIsRemovedOnlyWhereNoOneElseCanRenameThere)
{
    const struct {
        const char* folder;
        mode_t mode;
        bool isRemoved;
    } cases[] = {
        {"own", 0755, true},
        {"shared", 02775, false},
        {"sticky", 01777, true},
    };
    QByteArray list;
    for (const auto& shape : cases) {
        const QString parent = scratchPath(shape.folder);
        ASSERT_TRUE(QDir().mkpath(parent));
        ASSERT_EQ(::mkdir(bytes(parent + "/.tovicut-older1").constData(), 0700), 0);
        ASSERT_TRUE(writeFileSafely(parent + "/.tovicut-older1/a.mp4", "half"));
        ASSERT_EQ(::chmod(bytes(parent).constData(), shape.mode), 0);
        list += bytes(parent + "/.tovicut-older1") + '\n';
    }
    ASSERT_TRUE(writeFileSafely(listPath(), list));

    EXPECT_EQ(removeLeftFolders().removed, 2);
    for (const auto& shape : cases)
        EXPECT_NE(QFileInfo::exists(scratchPath(shape.folder) + "/.tovicut-older1/a.mp4"), shape.isRemoved)
            << shape.folder;
}

// The inode of a folder that is removed may be given to the next one made; a line of the earlier list has no moment.
TEST(MadeFolders, AFolderWithTheInodeOfALeftOneIsRemovedOnlyWhereItWasMadeWhenThatWas)
{
    QByteArray list;
    for (const char* moment : {"", "1 "}) {
        const QString folder = scratchPath(QString(".tovicut-born") + (*moment == '\0' ? "0x" : "1x"));
        ASSERT_TRUE(writeFileSafely(folder + "/a.mp4", "half"));
        struct stat info {};
        ASSERT_EQ(::stat(bytes(folder).constData(), &info), 0);
        list += QByteArray::number(static_cast<qulonglong>(info.st_dev)) + ' '
                + QByteArray::number(static_cast<qulonglong>(info.st_ino)) + ' ' + moment + bytes(folder) + '\n';
    }
    ASSERT_TRUE(writeFileSafely(listPath(), list));

    EXPECT_EQ(removeLeftFolders().removed, 1);
    EXPECT_FALSE(QFileInfo::exists(scratchPath(".tovicut-born0x")));
    EXPECT_TRUE(QFileInfo::exists(scratchPath(".tovicut-born1x/a.mp4")));
}

// Something other than a file at the list's name, such as a pipe, which would wait for a writer for ever.
TEST(MadeFolders, APipeAtTheListsNameHoldsNothingUpAndIsTold)
{
    ASSERT_TRUE(makePrivatePath(QFileInfo(listPath()).absolutePath()));
    ASSERT_EQ(::mkfifo(bytes(listPath()).constData(), 0600), 0);

    ASSERT_TRUE(QDir().mkpath(scratchPath("out")));
    const HeldFolder made(bytes(scratchPath("out")), ".tovicut-");
    EXPECT_TRUE(made.isValid());
    const LeftFolders left = removeLeftFolders();
    EXPECT_EQ(left.removed, 0);
    ASSERT_TRUE(left.problem);
    EXPECT_THAT(left.problem->text, Holds(listPath()));
}

} // namespace
} // namespace tovicut
