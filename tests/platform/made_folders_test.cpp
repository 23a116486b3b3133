#include "platform/made_folders.h"

#include "platform/files.h"

#include "support/scratch.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tovicut {
namespace {

/// A folder as a run makes it, noted, with a half-written file in it. Returns the lock that holds it.
int madeFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(::mkdir(name.constData(), 0700), 0) << path.toStdString();
    EXPECT_TRUE(writeFileSafely(path + "/a.mp4", "half"));
    return noteMadeFolder(name);
}

TEST(MadeFolders, WhatAKilledProgramLeftIsRemovedAndNothingElse)
{
    const QString output = scratchPath("out");
    ASSERT_TRUE(QDir().mkpath(output));
    // A program that is killed lets go of its locks and removes nothing.
    const QString left = output + "/.tovicut-aB3dE9";
    releaseMadeFolder(madeFolder(left));
    const QString temporary = QDir::tempPath() + "/tovicut-Zq81kP";
    releaseMadeFolder(madeFolder(temporary));

    // That of a program that still runs, one that someone has opened to others, and one that has become a link.
    const QString running = output + "/.tovicut-run001";
    const int runningLock = madeFolder(running);
    ASSERT_GE(runningLock, 0);
    const QString opened = output + "/.tovicut-open01";
    releaseMadeFolder(madeFolder(opened));
    ASSERT_EQ(::chmod(QFile::encodeName(opened).constData(), 0755), 0);
    const QString linked = output + "/.tovicut-link01";
    releaseMadeFolder(madeFolder(linked));
    ASSERT_TRUE(QDir(linked).removeRecursively());
    ASSERT_TRUE(QFile::link(running, linked));
    // Named as ours, but never noted.
    const QString unknown = output + "/.tovicut-other1";
    ASSERT_EQ(::mkdir(QFile::encodeName(unknown).constData(), 0700), 0);

    EXPECT_EQ(removeLeftFolders(), 2);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(temporary));
    for (const QString& kept : {running + "/a.mp4", opened + "/a.mp4", unknown})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(linked).isSymLink());

    // Once its program has ended, the next start removes what it left too; what has gone is forgotten.
    releaseMadeFolder(runningLock);
    EXPECT_EQ(removeLeftFolders(), 1);
    EXPECT_FALSE(QFileInfo::exists(running));
    EXPECT_EQ(removeLeftFolders(), 0);
    EXPECT_TRUE(QFileInfo::exists(opened + "/a.mp4"));
}

} // namespace
} // namespace tovicut
