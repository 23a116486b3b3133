/*
 * Checks what LinuxDesktop does over a D-Bus session and with files on disk: notifications whose
 * button reveals a file, and outputs copied into the music library. FakeSession sits at the other
 * end of the bus, records the calls that arrive and sends button presses back. The library tests
 * wait for the done callback before they look at the folder. The last test goes to PrivateFolder
 * directly, for the step that gives a copy its name.
 */
#include "platform/linux_desktop.h"
#include "platform/private_folder.h"

#include "platform/special_folders.h"
#include "support/clips.h"
#include "support/inspection.h"
#include "support/scratch.h"
#include "support/session_bus.h"
#include "support/testing.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace tovicut {
namespace {

// Opens the file at the moment of the call, so what is put at its name afterwards does not change
// what is read.
std::shared_ptr<const OpenedFile> opened(const QString& path)
{
    return std::make_shared<const OpenedFile>(OpenedFile::regular(AT_FDCWD, QFile::encodeName(path)));
}

/// On the session bus of the test, a notification server and a file manager that only take notes.
class FakeSession : public QDBusVirtualObject {
public:
    // The address is read from the environment here, so DBUS_SESSION_BUS_ADDRESS has to be set
    // before a FakeSession is made.
    FakeSession()
        : m_bus(QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "fake session"))
    {
        for (const char* name : {"org.freedesktop.Notifications", "org.freedesktop.FileManager1"}) {
            m_bus.registerService(name);
            m_bus.registerVirtualObject(QString('/') + QString(name).replace('.', '/'), this);
        }
    }

    ~FakeSession() override { QDBusConnection::disconnectFromBus("fake session"); }

    void pressButton(uint notification)
    {
        auto pressed = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                                  "ActionInvoked");
        // The key is the first half of the pair that the notification was posted with; the second
        // half is its label.
        pressed << notification << QString("show");
        m_bus.send(pressed);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == "Notify") {
            notifications << message.arguments();
            // The call is already in the list, so the first one gets 41 + 1 - 1 = 41 and the
            // second 42. The cast keeps the id an unsigned 32-bit number, as the bus expects it.
            return connection.send(
                message.createReply(QVariant::fromValue(firstId + static_cast<uint>(notifications.size()) - 1)));
        }
        if (message.member() == "ShowItems") {
            shown += message.arguments().at(0).toStringList();
            return connection.send(message.createReply());
        }
        return false;
    }

    static constexpr uint firstId = 41;
    // Arguments of the Notify calls in order of arrival: index 4 is the body, index 5 the actions
    // as key and label in turn.
    QList<QVariantList> notifications;
    QStringList shown;

private:
    QDBusConnection m_bus;
};

TEST(LinuxDesktop, EachNotificationRevealsItsOwnFile)
{
    const SessionBus bus(scratchPath("bus"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    FakeSession session;
    const QString first = makeFile("out/first.mp4");
    // A file manager is shown the file itself, which a name that is not UTF-8 reaches only through its address.
    const QString second = renameToBytes(makeFile("out/second.mp4"), "caf\xe9.mp4");

    LinuxDesktop desktop;
    desktop.notify({"Ready", first});
    desktop.notify({"Error", second});
    ASSERT_TRUE(waitUntil([&] { return session.notifications.size() == 2; }));
    const QVariantList& posted = session.notifications.first();
    EXPECT_EQ(posted.at(4).toString(), "first.mp4\nReady");
    EXPECT_EQ(posted.at(5).toStringList(), (QStringList{"show", "Show"}));

    // Pressed in reverse order, 42 before 41: a desktop that remembered only the latest file, or
    // went by order, would fail the comparison below.
    session.pressButton(FakeSession::firstId + 1);
    session.pressButton(FakeSession::firstId);
    ASSERT_TRUE(waitUntil([&] { return session.shown.size() == 2; }));
    // The byte E9 has to arrive as %E9; an address made from the decoded name would carry a
    // replacement character instead.
    EXPECT_EQ(session.shown, (QStringList{"file://" + QUrl::toPercentEncoding(scratchPath("out"), "/") + "/caf%E9.mp4",
                                          QUrl::fromLocalFile(first).toString()}));
}

// Others may write the library: a link at a name, even one that leads nowhere, takes that name, and nothing is
// written through it.
TEST(LinuxDesktop, TheMusicLibraryGetsAWholeCopyUnderAFreeName)
{
    const QString earlier = makeFile(musicFolder() + "/song.flac", "earlier");
    const QString elsewhere = makeFile("private/only copy.flac", "only copy");
    ASSERT_TRUE(QFile::link(elsewhere, musicFolder() + "/song_0.flac"));
    ASSERT_TRUE(QFile::link(scratchPath("private/not yet.flac"), musicFolder() + "/song_1.flac"));
    LinuxDesktop desktop;
    int done = 0;
    const QString song = makeClip("song.flac", {.picture = ""});
    desktop.addToMusicLibrary(song, opened(song), [&] { ++done; });
    // A source that is not there has to call back as well, since the wait below ends only at two
    // calls.
    const QString missing = scratchPath("missing.flac");
    desktop.addToMusicLibrary(missing, opened(missing), [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 2; }));

    // With song.flac, song_0.flac and song_1.flac taken, the copy lands at song_2.flac. Comparing
    // the whole list also shows that the missing source left no entry and that no partial copy
    // remains.
    EXPECT_EQ(namesIn(musicFolder()), (QStringList{"song.flac", "song_0.flac", "song_1.flac", "song_2.flac"}));
    EXPECT_EQ(contentOf(earlier), "earlier");
    EXPECT_EQ(contentOf(elsewhere), "only copy");
    EXPECT_FALSE(QFileInfo::exists(scratchPath("private/not yet.flac")));
    EXPECT_EQ(ffprobe(musicFolder() + "/song_2.flac").codecs(), "flac");
}

// Whoever may write the output's folder may put a link to a private file of this user's, or a pipe that no one
// writes, at the output's name once it is placed: the library gets the output all the same, and nothing waits.
TEST(LinuxDesktop, TheMusicLibraryGetsTheFileThatWasPlacedWhateverIsPutAtItsNameSince)
{
    const QString diary = makeFile("private/diary.txt", "dear diary");
    for (const bool isPipe : {false, true}) {
        SCOPED_TRACE(isPipe ? "a pipe" : "a link to a private file");
        const QString song = makeClip(isPipe ? "share/piped.flac" : "share/linked.flac", {.picture = ""});
        const QByteArray sound = contentOf(song);
        auto placed = opened(song);
        const QString planted = scratchPath("share/planted");
        ASSERT_TRUE(isPipe ? ::mkfifo(QFile::encodeName(planted).constData(), 0666) == 0 : QFile::link(diary, planted));
        // The rename replaces the clip's name in one step and moves a link itself, not its target.
        // It also frees the name planted for the next pass.
        ASSERT_EQ(::rename(QFile::encodeName(planted).constData(), QFile::encodeName(song).constData()), 0);

        LinuxDesktop desktop;
        bool done = false;
        desktop.addToMusicLibrary(song, std::move(placed), [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        const QString copy = musicFolder() + '/' + QFileInfo(song).fileName();
        EXPECT_EQ(contentOf(copy), sound);
        EXPECT_EQ(ffprobe(copy).codecs(), "flac");
    }
    EXPECT_EQ(contentOf(diary), "dear diary");
}

// A link put at the name after it was found free is neither replaced nor followed.
TEST(LinuxDesktop, ACopyIsPlacedOnlyUnderANameThatNothingHas)
{
    const QString library = scratchPath("library");
    ASSERT_TRUE(QDir().mkpath(library));
    const PrivateFolder folder(library);
    makeFile(folder.filePath("copy"), "the copy");
    const QString elsewhere = makeFile("private/only copy.flac", "only copy");
    ASSERT_TRUE(QFile::link(elsewhere, library + "/song.flac"));

    errno = 0;
    EXPECT_FALSE(folder.moveOutAsNew("copy", "song.flac"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(contentOf(elsewhere), "only copy");
    EXPECT_EQ(QFileInfo(library + "/song.flac").symLinkTarget(), elsewhere);
    // The refused move has left the copy in the private folder, so the same source can be tried
    // under the next name.
    EXPECT_TRUE(folder.moveOutAsNew("copy", "song_0.flac"));
    EXPECT_EQ(contentOf(library + "/song_0.flac"), "the copy");
}

} // namespace
} // namespace tovicut
