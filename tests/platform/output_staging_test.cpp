#include "platform/output_staging.h"

#include "platform/files.h"

#include "support/programs.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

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

// In a shared folder without the sticky bit, anyone of its group may rename the private folder of a run and put a
// folder at its name: one of their own, with a link at the output's name to a file of this user's elsewhere, or one of
// this user's own, as private as the run's.
TEST(OutputStaging, AFolderPutAtThePrivateFoldersNameSteersNoWriteAndLosesNothing)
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

} // namespace
} // namespace tovicut
