/*
 * Drives a SparkPlug through its windows against an UpdateServer and looks at what it leaves on
 * disk. The Updates fixture starts with an installed bundle whose program is a script holding "old
 * program". A test first changes the setup or the feed and then calls check(), which makes a new
 * checker; download() goes on to the click on the install button. nextMessage() tells how that
 * ended, and expectNothingChanged() compares the disk and the screen with the start. Choices such
 * as a skipped version have to outlive the checker that took them.
 */
#include "update/spark_plug.h"

#include "platform/special_folders.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "update/bundle.h"
#include "update_server.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QTextBrowser>
#include <QtTest/qtestkeyboard.h>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The defaults describe an executable regular file, so a name alone is a complete entry. For a
// symbolic link the content is its target.
struct ZipEntry {
    const char* name;
    mode_t mode = S_IFREG | 0755;
    const char* content = "new program";
};

constexpr ZipEntry program{"Tovicut.app/Contents/bin/Tovicut"};

QByteArray zipOf(std::initializer_list<ZipEntry> entries)
{
    // libarchive writes into this buffer and cannot enlarge it, so a whole archive has to fit into
    // 64 KiB. Only the part counted by size is returned.
    QByteArray bytes(65536, 0);
    size_t size = 0;
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    // Without compression the content stands in the archive as plain text, so that a test can find
    // it there and replace it.
    archive_write_zip_set_compression_store(zip);
    archive_write_open_memory(zip, bytes.data(), bytes.size(), &size);
    for (const auto& [name, mode, content] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_mode(entry, mode);
        if (S_ISLNK(mode))
            archive_entry_set_symlink(entry, content);
        archive_write_header(zip, entry);
        if (S_ISREG(mode))
            archive_write_data(zip, content, qstrlen(content));
        archive_entry_free(entry);
    }
    // Freeing also closes the archive, which writes its directory and settles the size. The bytes
    // are complete only after this.
    archive_write_free(zip);
    return bytes.first(static_cast<qsizetype>(size));
}

/// Its certificate is for the loopback address, and signed by nobody but itself.
std::unique_ptr<QSslServer> selfSignedServer()
{
    const QString key = scratchPath("key.pem");
    const QString options = "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 -keyout";
    // The key goes to the file named after -keyout and the certificate to the output. Because of
    // -nodes the key is not encrypted and can be read without a passphrase.
    const ProgramOutput made = runAndWait(findProgram("openssl"), options.split(' ') << key);
    EXPECT_EQ(made.exitCode, 0) << made.messages;

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(made.data));
    configuration.setPrivateKey(QSslKey(contentOf(key), QSsl::Ec));
    // This concerns certificates of clients, which the server does not ask for. How a client
    // judges the server's own certificate is not affected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    return server;
}

class Updates : public testing::Test {
protected:
    Updates() { makeScript("apps/Tovicut.app/Contents/bin/Tovicut", "old program"); }

    /// As at a new start of the program.
    void check(CheckKind kind)
    {
        // emplace destroys the checker of an earlier call first, so what the next one remembers
        // must have been stored outside it.
        checker.emplace(
            setup, desktop, [] { return true; }, &window);
        ended = false;
        // Connected before the start, so that an end reported from within StartUpdateCheck is
        // noticed too. A cancelled check does not set the flag through these signals.
        QObject::connect(&*checker, &SparkPlug::CheckCompleted, [this] { ended = true; });
        QObject::connect(&*checker, &SparkPlug::CheckFailed, [this] { ended = true; });
        checker->StartUpdateCheck(kind);
    }

    [[nodiscard]] bool checkShowsNothing(CheckKind kind)
    {
        check(kind);
        // False covers three cases: the wait gave up, a message box is up, or the offer is.
        return waitUntil([&] { return ended || shownMessageBox(); }) && !shownMessageBox()
               && !windowSaying(offerHeadline);
    }

    // The fields must offer a version newer than the running one, or there is no offer to click. A
    // failed assertion leaves only this function, and the calling test goes on.
    void download(const QMap<QString, QString>& fields)
    {
        server.serveFeed(fields);
        check(CheckKind::Visible);
        ASSERT_TRUE(clickWhenSaid(offerHeadline, "Install Update"));
    }

    /// Dismisses the next message and returns its explanation.
    static QString nextMessage()
    {
        // An update that is ready ends the wait as well. A download that succeeds against
        // expectation thus gives an empty text at once, which no caller's comparison accepts.
        if (!waitUntil([] { return shownMessageBox() || windowSaying("Ready to Install"); }) || !shownMessageBox())
            return {};
        QString explanation = shownMessageBox()->informativeText();
        EXPECT_TRUE(clickButton(shownMessageBox(), "OK"));
        return explanation;
    }

    void expectNothingChanged() const
    {
        EXPECT_THAT(contentOf(executableOf(setup.installedBundle)), Holds("old program"));
        EXPECT_THAT(namesIn(scratchPath("apps")), ElementsAre("Tovicut.app"));
        // This needs a temporary folder that nothing else writes to while the tests run.
        EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());
        EXPECT_FALSE(std::ranges::any_of(QApplication::topLevelWidgets(), &QWidget::isVisible));
    }

    UpdateServer server;
    // Built from the server's address, so the server has to be declared first.
    UpdateSetup setup{server.address("/feed"), "5.0.3", scratchPath("apps/Tovicut.app")};
    RecordingDesktop desktop;
    QWidget window;
    // Declared after the window it is given, and so destroyed before it.
    std::optional<SparkPlug> checker;
    bool ended = false;
};

TEST_F(Updates, OnlyAVisibleCheckReportsThatNothingIsNewOrThatItFailed)
{
    server.serveFeed({{"version", "5.0.3"}});
    EXPECT_TRUE(checkShowsNothing(CheckKind::Silent));
    check(CheckKind::Visible);
    EXPECT_TRUE(windowSaying("Checking for updates..."));
    EXPECT_EQ(nextMessage(), "Tovicut 5.0.3 is currently the newest version available.");

    const QByteArray feed = "<sparkplug><application><name>Tovicut</name><ub_version>5</ub_version>";
    server.serve("/status", feed, "500 Oops");
    // The body counts, not the status: version 5 is older than 5.0.3, so even a response with
    // status 500 leads to the usual answer.
    setup.AppCastURL = server.address("/status");
    check(CheckKind::Visible);
    EXPECT_THAT(nextMessage(), Holds("newest version"));

    server.serve("/marked", "\xEF\xBB\xBF" + feed);
    // The same feed fails behind a byte order mark and from a local file, and an empty address
    // fails as well. A silent check keeps quiet about all three.
    for (const QString& address : {server.address("/marked"), "file://" + makeFile("feed", feed), QString()}) {
        setup.AppCastURL = address;
        EXPECT_TRUE(checkShowsNothing(CheckKind::Silent));
        check(CheckKind::Visible);
        EXPECT_THAT(nextMessage(), Holds("while checking for updates.")) << address;
        expectNothingChanged();
    }
}

TEST_F(Updates, ANoticeStaysAwayOnRequestUntilItsTextChanges)
{
    QMap<QString, QString> fields{{"version", "5.0.3"},
                                  {"notification_title", "News"},
                                  {"notification_message", "First"},
                                  {"notification_url", "https://host.invalid/news"}};
    server.serveFeed(fields);
    // The order matters. The first two buttons let the notice return, which the next turn relies
    // on; only the last one keeps it away.
    for (const char* button : {"OK", "More information", "Don't Show Again"}) {
        check(CheckKind::Silent);
        ASSERT_TRUE(clickWhenSaid("First", button));
        EXPECT_TRUE(ended);
    }
    EXPECT_THAT(desktop.opened, ElementsAre(QUrl("https://host.invalid/news")));
    EXPECT_TRUE(checkShowsNothing(CheckKind::Silent));

    fields["notification_message"] = "Second";
    server.serveFeed(fields);
    // A visible check answers the user's question and leaves the notice out, although its text is
    // new.
    check(CheckKind::Visible);
    EXPECT_THAT(nextMessage(), Holds("newest version"));
    check(CheckKind::Silent);
    ASSERT_TRUE(waitUntil([] { return windowSaying("Second") != nullptr; }));
    QTest::keyClick(shownMessageBox(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    // The request concerning the first text is gone, and Escape has not stored one for the second.
    EXPECT_EQ(contentOf(preferencesFolder() + "/Tovicut_SparkPlug"), "");
}

TEST_F(Updates, ASkippedVersionIsPassedOverOnlyWhileSkippingIsAllowed)
{
    server.serveFeed({{"version", "5.1"}});
    setup.AllowVersionSkip = true;
    check(CheckKind::Silent);
    ASSERT_TRUE(clickWhenSaid(offerHeadline, "Skip This Version"));
    EXPECT_TRUE(checkShowsNothing(CheckKind::Silent));
    // The skip holds for silent checks only; whoever asks is offered the version again.
    EXPECT_FALSE(checkShowsNothing(CheckKind::Visible));

    setup.AllowVersionSkip = false;
    ASSERT_FALSE(checkShowsNothing(CheckKind::Silent));
    EXPECT_FALSE(clickButton(windowSaying(offerHeadline), "Skip This Version"));
    // Once skipping is not allowed, the stored choice is dropped and not just ignored.
    EXPECT_EQ(contentOf(preferencesFolder() + "/Tovicut_SparkPlug"), "");
}

TEST_F(Updates, OutsideABundleTheOfferLeadsToTheWebPage)
{
    EXPECT_EQ(bundleAround("/opt/Tovicut.app/Contents/bin/Tovicut"), "/opt/Tovicut.app");
    EXPECT_EQ(bundleAround("/usr/bin/Tovicut"), "");
    setup.installedBundle = UpdateSetup::ofThisProgram().installedBundle;
    server.serveFeed({{"version", "5.1"}, {"webpage", "https://host.invalid/"}});

    ASSERT_FALSE(checkShowsNothing(CheckKind::Silent));
    // Escape leaves the offer open. Return presses its default button, which here opens the web
    // page and closes the offer.
    QTest::keyClick(windowSaying(offerHeadline), Qt::Key_Escape);
    ASSERT_TRUE(windowSaying(offerHeadline));
    QTest::keyClick(windowSaying(offerHeadline), Qt::Key_Return);

    EXPECT_THAT(desktop.opened, ElementsAre(QUrl("https://host.invalid/")));
    EXPECT_FALSE(windowSaying(offerHeadline));
}

TEST_F(Updates, ReleaseNotesReachNoLocalFile)
{
    QImage secret(40, 40, QImage::Format_RGB32);
    secret.fill(Qt::magenta);
    ASSERT_TRUE(secret.save(scratchPath("secret.png")));
    server.serve("/notes/5.html",
                 QString("<img src='%1'><img src='file://%1'>Schöner").arg(scratchPath("secret.png")).toUtf8());
    server.serveFeed({{"version", "5.1"}, {"releasenote", server.address("/notes/5.html")}});

    ASSERT_FALSE(checkShowsNothing(CheckKind::Silent));
    auto* notes = windowSaying(offerHeadline)->findChild<QTextBrowser*>();
    ASSERT_TRUE(waitUntil([&] { return notes->toPlainText().contains("Schöner"); }));
    // An image of 40 by 40 at the top left of the notes would cover this point, so magenta here
    // would mean that the file was loaded.
    EXPECT_NE(notes->grab().toImage().pixelColor(30, 30), QColor(Qt::magenta));

    emit notes->anchorClicked(QUrl("file:///bin/sh"));
    emit notes->anchorClicked(QUrl("4.html"));
    EXPECT_THAT(desktop.opened, ElementsAre(QUrl(server.address("/notes/4.html"))));
}

TEST_F(Updates, ABadDownloadShowsItsMessageAndChangesNothing)
{
    const QMap<QString, QString> good = server.serveArchive(zipOf({program}));
    // This name leads to our own server, but is no loopback address: a request that got through would succeed.
    const QString elsewhere = server.address("/archive", "http://0.0.0.0");
    server.redirect("/away", elsewhere);
    server.redirect("/circle", "/circle");
    server.serve("/missing", "<html>", "404 Not Found");
    // The header still announces the full length, but nine bytes fewer arrive before the
    // connection closes.
    server.answers["/cut"] = server.answers["/archive"].chopped(9);

    const char* differ = "signature differ";
    const char* downloading = "while downloading";
    // Each case spoils one field of a good offer. The page sent with status 404 counts as a
    // finished download, so it is the signature that rejects it; a signature with a trailing space
    // differs too.
    const std::tuple<const char*, QString, const char*> cases[] = {
        {"signature", QString(32, '0'), differ},
        {"signature", "", differ},
        {"signature", good["signature"] + ' ', differ},
        {"download", server.address("/missing"), differ},
        {"download", "", downloading},
        {"download", elsewhere, downloading},
        {"download", server.address("/away"), downloading},
        {"download", server.address("/circle"), downloading},
        {"download", server.address("/cut"), downloading},
    };
    for (const auto& [field, value, message] : cases) {
        SCOPED_TRACE(value);
        QMap<QString, QString> fields = good;
        fields[field] = value;
        download(fields);
        EXPECT_THAT(nextMessage(), Holds(message));
        expectNothingChanged();
    }
}

TEST_F(Updates, ABadArchiveShowsItsMessageAndChangesNothing)
{
    // A ZipEntry holds bare pointers, so both arrays have to live until zipOf has run.
    const QByteArray absolute = scratchPath("apps/planted").toUtf8();
    const QByteArray installed = setup.installedBundle.toUtf8();
    // The first two and "link inside" contain a proper program, so only their second entry can be
    // the reason for refusal. In "damaged" the replacement has the same length, 11 bytes, which
    // leaves all offsets right and only the checksum wrong.
    const std::pair<const char*, QByteArray> cases[] = {
        {"climbing", zipOf({program, {"../../planted"}})},
        {"absolute", zipOf({program, {absolute.constData()}})},
        {"linked", zipOf({{"Tovicut.app", S_IFLNK | 0777, installed.constData()}})},
        {"link inside", zipOf({program, {"Tovicut.app/link", S_IFLNK | 0777, "/"}})},
        {"no program", zipOf({{"Tovicut.app/Contents/readme"}})},
        {"not executable", zipOf({{program.name, S_IFREG | 0644}})},
        {"damaged", zipOf({program}).replace("new program", "bad program")},
        {"cut short", zipOf({program, {"Tovicut.app/more"}}).chopped(40)},
    };
    for (const auto& [name, archive] : cases) {
        SCOPED_TRACE(name);
        // The signature is computed from the very bytes that are served. Even the damaged and
        // shortened archives therefore pass that comparison and get as far as extraction.
        download(server.serveArchive(archive));
        EXPECT_THAT(nextMessage(), Holds("while extracting the update.\n"));
        expectNothingChanged();
    }
}

TEST_F(Updates, HttpsNeedsATrustedCertificate)
{
    auto ssl = selfSignedServer();
    const QSslCertificate certificate = ssl->sslConfiguration().localCertificate();
    UpdateServer secure(std::move(ssl));
    QMap<QString, QString> fields = secure.serveArchive(zipOf({program}));
    // The feed still comes from the plain server. The redirects behind this address are relative,
    // so they stay on https.
    fields["download"] = secure.address("/latest", "https://127.0.0.1");

    download(fields);
    EXPECT_THAT(nextMessage(), Holds("while downloading"));
    // The handshake fails before the client sends a request, so the server has not seen any.
    EXPECT_THAT(secure.requests, IsEmpty());
    expectNothingChanged();

    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    // The guard copies the configuration before the certificate is added. The default applies to
    // the whole process, so later tests would trust this certificate if it were not put back.
    const auto distrust = qScopeGuard([usual = trusting] { QSslConfiguration::setDefaultConfiguration(usual); });
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    download(fields);
    EXPECT_TRUE(clickWhenSaid("Ready to Install", "Install and Relaunch"));
    EXPECT_EQ(contentOf(executableOf(setup.installedBundle)), "new program");
}

TEST_F(Updates, CancellingLeavesNothingBehind)
{
    // Nothing is served at "/feed" yet, so the check stays unanswered until it is cancelled.
    check(CheckKind::Visible);
    const QSignalSpy cancelled(&*checker, &SparkPlug::CheckCancelled);
    ASSERT_TRUE(clickWhenSaid("Checking for updates...", "Cancel"));
    EXPECT_EQ(cancelled.size(), 1);

    download({{"version", "5.1"}, {"download", server.address("/never")}});
    ASSERT_TRUE(waitUntil([&] { return server.requests.contains("/never"); }));
    // A second start during a download must not disturb it: its window is still there to be
    // cancelled.
    checker->StartUpdateCheck(CheckKind::Visible);
    ASSERT_TRUE(clickButton(windowSaying("Downloading update..."), "Cancel"));
    expectNothingChanged();
}

TEST_F(Updates, AFailedInstallationKeepsTheOldCopy)
{
    // No file can have a name that long, so the old copy cannot be put aside.
    setup.runningVersion += QString(300, '.');
    // The added dots leave the first three numbers as they were, so 5.1.0 still counts as newer
    // and is offered.
    download(server.serveArchive(zipOf({program})));
    ASSERT_TRUE(clickWhenSaid("Ready to Install", "Install and Relaunch"));
    EXPECT_THAT(nextMessage(), Holds("while installing"));
    expectNothingChanged();

    // Permissions do not stop root, so root becomes somebody else for this.
    const uid_t user = getuid();
    // Keeping 0 as the saved user id is what permits the way back. The guard exists before the
    // switch, so it also runs when the assertion fails; for an ordinary user it changes nothing.
    const auto restore = qScopeGuard([user] { EXPECT_EQ(setresuid(user, user, user), 0); });
    ASSERT_TRUE(user != 0 || setresuid(65534, 65534, 0) == 0);
    EXPECT_EQ(installBundle(setup.installedBundle, "/proc/Tovicut.app", "5.0.3"), InstallOutcome::Unauthorized);
}

} // namespace
} // namespace tovicut
