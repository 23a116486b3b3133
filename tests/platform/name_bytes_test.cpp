#include "platform/name_bytes.h"

#include "platform/files.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace tovicut {
namespace {

struct ByteName {
    const char* what;
    QByteArray name;
    bool isUtf8;
};

// A hex escape runs on for as long as hex digits follow, so the byte needs a character such as a
// dot or a t after it. The bytes ED A0 80 would be U+D800, which UTF-8 does not allow.
const ByteName byteNames[] = {
    {"a Latin-1 byte", "caf\xe9.mp4", false},
    {"a lone continuation byte", "\x80take.mov", false},
    {"a surrogate written as UTF-8", "a\xed\xa0\x80.mkv", false},
    {"UTF-8", "caf\xc3\xa9 \xf0\x9f\x8e\xac.mp4", true},
};

TEST(NameBytes, AFileIsReachedAndNamedByItsOwnBytes)
{
    for (const auto& [what, name, isUtf8] : byteNames) {
        const QString folder = scratchPath("in");
        QDir().mkpath(folder);
        const QByteArray bytes = QFile::encodeName(folder) + '/' + name;
        const QString path = renameToBytes(makeFile("in/clip", what), name);

        // Only a UTF-8 name gives the plain decoded path; for the others the path has to differ,
        // as decoding would lose the byte.
        EXPECT_EQ(path == QString::fromUtf8(bytes), isUtf8) << what;
        EXPECT_EQ(contentOf(path), what);
        EXPECT_EQ(QFileInfo(path).fileName(), QFile::decodeName(name)) << what << ": shown as file managers show it";
        EXPECT_EQ(readablePath(path), QFile::decodeName(bytes)) << what;
        EXPECT_EQ(bytesOfPath(path), bytes) << what;
        EXPECT_EQ(bytesOfNameText(nameTextOf(path)), bytes) << what;
        EXPECT_EQ(bytesOfPath(pathFromNameText(nameTextOf(path) + "_0.mov")), bytes + "_0.mov") << what;
        EXPECT_EQ(bytesOfPath(pathFromAddress(addressOfPath(path))), bytes) << what;
        EXPECT_EQ(bytesOfPath(pathFromAddress(QUrl(addressOfPath(path).toString(QUrl::FullyEncoded)))), bytes)
            << what << ": as a file manager hands it over";
        EXPECT_EQ(bytesOfPath(folderOf(path)), QFile::encodeName(folder)) << what;
        EXPECT_THAT(byteNamesIn(folder), testing::ElementsAre(name)) << what;

        // The next pass uses the same folder and expects a single name in it, so the file has to
        // be gone by then.
        EXPECT_TRUE(removeFile(path)) << what;
        EXPECT_TRUE(byteNamesIn(folder).isEmpty()) << what << ": the file itself is gone, not only its stand-in";
    }
}

TEST(NameBytes, AFileThatIsNotThereYetIsWrittenThroughItsStandIn)
{
    const QString folder = scratchPath("out");
    QDir().mkpath(folder);
    const QString path = pathFromBytes(QFile::encodeName(folder) + "/caf\xe9.mp4");
    EXPECT_FALSE(isNameOnDisk(nameTextOf(path)));

    QFile file(path);
    // Opening for writing follows the link that leads nowhere yet, and so makes the file under its
    // real name.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("written");
    file.close();
    EXPECT_TRUE(isNameOnDisk(nameTextOf(path)));
    EXPECT_THAT(byteNamesIn(folder), testing::ElementsAre("caf\xe9.mp4"));

    removeStandIns();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_THAT(byteNamesIn(folder), testing::ElementsAre("caf\xe9.mp4")) << "the file stays when the run ends";
}

TEST(NameBytes, TwoNamesThatAreShownAlikeKeepTheirOwnFiles)
{
    const QString first = renameToBytes(makeFile("in/one", "first"), "caf\xe9.mp4");
    const QString second = renameToBytes(makeFile("in/two", "second"), "caf\xe8.mp4");
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).fileName(), QFileInfo(second).fileName());
    EXPECT_EQ(contentOf(first), "first");
    EXPECT_EQ(contentOf(second), "second");
}

// Qt's own choice, where XDG_RUNTIME_DIR is not set, is a folder of a fixed name in the temporary folder: here a file
// has that name, as when another user made it first.
TEST(NameBytes, WithoutARuntimeFolderTheStandInsLiveInAFolderOfTheirOwn)
{
    qputenv("XDG_RUNTIME_DIR", "");
    makeFile("../tmp/runtime-" + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
    const QString path = renameToBytes(makeFile("in/clip", "content"), "caf\xe9.mov");

    EXPECT_EQ(contentOf(path), "content");
    EXPECT_EQ(bytesOfPath(path), QFile::encodeName(scratchPath("in")) + "/caf\xe9.mov");
    const QFileInfo folder(QFileInfo(QFileInfo(path).absolutePath()).absolutePath());
    EXPECT_EQ(folder.absolutePath(), QDir::tempPath());
    EXPECT_EQ(folder.ownerId(), geteuid());
    // The User flags tell what the current user may do and repeat the owner's here, so they are
    // masked out before the comparison with 0700.
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    removeStandIns();
    EXPECT_THAT(namesIn(QDir::tempPath()).filter("tovicut-names"), testing::IsEmpty());
}

} // namespace
} // namespace tovicut
