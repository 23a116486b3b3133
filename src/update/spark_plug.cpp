/*
 * Drives an update from the feed to the exchanged bundle as a chain of steps, each started by a
 * downloader's signal or a click in one of the windows. `m_info` holds the feed's entry for all
 * later steps, and `m_package` exists from the start of the download until `stop`, which makes it
 * the mark of an update under way. Failures with a message go through `stopWith`, which clears up
 * first and signals once the message is dismissed. The two remembered answers, a skipped version
 * and an ignored notice, are read anew for each check.
 */
#include "update/spark_plug.h"

#include "base/text.h"
#include "controls/messages.h"
#include "update/bundle.h"
#include "update/spark_plug_dialog.h"
#include "update/spark_plug_progress.h"
#include "update/web_addresses.h"

#include <QStringDecoder>

namespace tovicut {
namespace {

constexpr const char* skippedVersionKey = "skipped_version";
constexpr const char* ignoredNotificationKey = "ignored_notification_signature";

UserMessage errorWhile(const QString& doing)
{
    return {"An error occurred", "An error occurred while " + doing + "\nPlease contact the developer. Thank you."};
}

} // namespace

SparkPlug::SparkPlug(UpdateSetup setup, Desktop& desktop, std::function<bool()> mayQuit, QWidget* window)
    : QObject(window), m_setup(std::move(setup)), m_desktop(desktop), m_mayQuit(std::move(mayQuit)), m_window(window)
{
    connect(&m_feedDownloader, &Downloader::completed, this, &SparkPlug::ContinueCheck);
    connect(&m_feedDownloader, &Downloader::failed, this, &SparkPlug::CheckFailedMethod);
    connect(&m_archiveDownloader, &Downloader::completed, this, &SparkPlug::StartExtract);
    connect(&m_archiveDownloader, &Downloader::failed, this, &SparkPlug::DownloadFailedMethod);
}

// Defined here, where the dialog and the progress window are complete types, as their `unique_ptr`
// members need for deletion.
SparkPlug::~SparkPlug() = default;

void SparkPlug::StartUpdateCheck(CheckKind kind)
{
    // This also holds while an update waits to be installed. The kind of the running check then
    // stays as it was.
    if (m_package) {
        progress().present();
        return;
    }
    // An earlier check ends here without a signal, and an offer that is still open disappears with
    // its dialog.
    stop();
    m_dialog.reset();
    m_kind = kind;
    m_preferences = LoadSparkPlugPreferences();
    if (kind == CheckKind::Visible)
        progress().ShowWithMode(DisplayMode::Checking);

    emit CheckStarted();
    // The buffer is still open from the last check and has to be closed before it can be opened
    // again. All this comes before `get`, which may report a refused address before it returns.
    m_feed.close();
    m_feed.open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_feedDownloader.get(QUrl(m_setup.AppCastURL), m_feed);
}

void SparkPlug::ContinueCheck()
{
    // The text is taken as it comes: a byte-order mark makes a feed invalid, like anything else before its root.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const auto entry = readUpdateFeed(decoder(m_feed.data()), m_setup.runningVersion);
    if (const auto* problem = std::get_if<QString>(&entry)) {
        CheckFailedMethod(*problem);
        return;
    }
    // This closes the "Checking" window before a result appears. It leaves `m_feed` and the entry
    // alone.
    stop();
    m_info = std::get<ApplicationInfo>(entry);
    if (m_kind == CheckKind::Silent && m_setup.CheckForNotificationsInSilentMode && hasNotification())
        DisplayNotification();
    else
        CompareVersionsAndDisplayResult();
}

// A silent check signals at once; a visible one waits until the user has dismissed the message.
void SparkPlug::CheckFailedMethod(const QString& problem)
{
    if (m_kind == CheckKind::Silent)
        emit CheckFailed(problem);
    else
        stopWith(errorWhile("checking for updates."), [this, problem] { emit CheckFailed(problem); });
}

// A notice needs both a title and a message. The comparison is with the signature of the one
// notice that was dismissed for good, so a notice with another signature is shown again.
bool SparkPlug::hasNotification() const
{
    return !m_info.NotificationTitle.isEmpty() && !m_info.NotificationMessage.isEmpty()
           && !sameText(m_preferences.value(ignoredNotificationKey), notificationSignature(m_info));
}

void SparkPlug::DisplayNotification()
{
    static constexpr const char* dontShowAgain = "Don't Show Again";
    static constexpr const char* moreInformation = "More information";

    // A signature still stored here belongs to a different notice, or this one would not be shown.
    forget(ignoredNotificationKey);
    Question notice{{m_info.NotificationTitle, m_info.NotificationMessage}, {"OK", dontShowAgain}, "OK"};
    if (!m_info.NotificationURL.isEmpty())
        notice.answers << moreInformation;

    // The entry is captured by value because another check may replace `m_info` while the question
    // is open. The version comparison waits for the answer.
    ask(m_window, notice, [this, info = m_info](const QString& answer) {
        if (answer == dontShowAgain)
            remember(ignoredNotificationKey, notificationSignature(info));
        else if (answer == moreInformation)
            openWebPage(m_desktop, QUrl(info.NotificationURL));
        // Otherwise the user has started a check meanwhile, which shows its own result.
        if (m_kind == CheckKind::Silent)
            CompareVersionsAndDisplayResult();
    });
}

// Suppose version 2.1 was skipped and skipping is allowed. If the feed still names 2.1, a silent
// check passes it over, while a visible one offers it and keeps the stored answer. If the feed
// names 2.2, the stored answer is forgotten and 2.2 is offered by either kind. `CheckCompleted`
// comes last in every case, after the dialog or message has been requested.
void SparkPlug::CompareVersionsAndDisplayResult()
{
    const bool isAvailable = UpdateIsAvailable(m_info);
    const bool isSkipped = isAvailable && m_setup.AllowVersionSkip
                           && sameText(m_preferences.value(skippedVersionKey), m_info.NewestVersion);
    const bool passOver = isSkipped && m_kind == CheckKind::Silent;

    if (isAvailable && !isSkipped)
        forget(skippedVersionKey);
    if (isAvailable && !passOver)
        offerUpdate();
    if (!isAvailable && m_kind == CheckKind::Visible) {
        showMessage(m_window, {"You're up-to-date!", m_info.Name + ' ' + m_info.CurrentVersion
                                                         + " is currently the newest version available."});
    }
    emit CheckCompleted(isAvailable, m_info.CurrentVersion, m_info.NewestVersion, passOver);
}

void SparkPlug::offerUpdate()
{
    m_dialog = std::make_unique<SparkPlugDialog>(m_info, m_setup, m_desktop);
    connect(m_dialog.get(), &SparkPlugDialog::chosen, this, &SparkPlug::carryOut);
    m_dialog->present();
}

// "Remind Me Later" stores nothing, so the next check offers the version again. For an
// installation, `DownloadStarted` is emitted before `InstallUpdateButtonClicked`, as the download
// begins first.
void SparkPlug::carryOut(UpdateChoice choice)
{
    const QString version = m_info.NewestVersion;
    switch (choice) {
    case UpdateChoice::InstallUpdate:
        StartDownload();
        emit InstallUpdateButtonClicked(version);
        break;
    case UpdateChoice::MoreInformation:
        openWebPage(m_desktop, QUrl(m_info.WebpageURL));
        emit MoreInformationButtonClicked(version);
        break;
    case UpdateChoice::RemindMeLater: emit RemindMeLaterButtonClicked(version); break;
    case UpdateChoice::Quit: emit QuitButtonClicked(version); break;
    case UpdateChoice::SkipVersion:
        remember(skippedVersionKey, version);
        emit SkipVersionButtonClicked(version);
        break;
    }
}

void SparkPlug::StartDownload()
{
    progress().ShowWithMode(DisplayMode::Downloading);
    emit DownloadStarted();

    // The package is created before anything can fail, so that a cancellation from here on counts
    // as one of the download. The file belongs to the package and lives no longer than it.
    QFile& zipFile = m_package.emplace().ZipFile();
    if (m_info.DownloadURL.isEmpty())
        DownloadFailedMethod("Invalid download URL.");
    else if (!zipFile.isOpen())
        DownloadFailedMethod(zipFile.errorString());
    else
        m_archiveDownloader.get(QUrl(m_info.DownloadURL), zipFile);
}

void SparkPlug::DownloadFailedMethod(const QString& problem)
{
    stopWith(errorWhile("downloading the update."), [this, problem] { emit DownloadFailed(problem); });
}

void SparkPlug::StartExtract()
{
    emit DownloadComplete();
    progress().ShowWithMode(DisplayMode::Extracting);
    emit ExtractStarted();

    // The tests depend on their order: the file must exist to be digested, and it is unpacked only
    // if the digest matches the feed's. The first test to fail ends the update, and `stop` removes
    // the package.
    if (!m_package->ZipFile().exists()) {
        ExtractFailedMethod("Could not find the downloaded update in the Temporary folder.");
    } else if (const QString digest = m_package->CalculateMD5(); !sameText(digest, m_info.Signature)) {
        stopWith(errorWhile("extracting the update. The calculated signature and the expected signature differ."),
                 [this, digest, expected = m_info.Signature] { emit InvalidSignature(digest, expected); });
    } else if (!m_package->unpack()) {
        ExtractFailedMethod("Could not find the extracted update in the Temporary folder.");
    } else {
        progress().ShowWithMode(DisplayMode::ReadyToInstall);
        emit ExtractComplete();
    }
}

void SparkPlug::ExtractFailedMethod(const QString& problem)
{
    stopWith(errorWhile("extracting the update."), [this, problem] { emit ExtractFailed(problem); });
}

void SparkPlug::StartInstall()
{
    // The update stays ready, for when the conversions have ended.
    if (!m_mayQuit())
        return;
    progress().ShowWithMode(DisplayMode::Installing);
    emit InstallationStarted();

    // The user may click long after the unpacking, so both folders are looked at right before the
    // exchange.
    if (!isBundle(m_package->newBundle()) || !isBundle(m_setup.installedBundle)) {
        InstallationFailedMethod("Could not find the extracted update in the Temporary folder or could not find the "
                                 "application's original location.");
        return;
    }
    // The running version is passed along to name the old copy that is set aside.
    switch (installBundle(m_package->newBundle(), m_setup.installedBundle, m_info.CurrentVersion)) {
    case InstallOutcome::Ok:
        // The bundle has been copied into place by now, so the package can go before a receiver
        // acts on the signal.
        stop();
        emit InstallationComplete(m_info.NewestVersion);
        break;
    case InstallOutcome::Unauthorized:
        stopWith({"Installation cancelled", "The installation of the update has been cancelled because you did not "
                                            "identify yourself as a user with administrator rights."},
                 [this] { emit InstallationCancelled(); });
        break;
    case InstallOutcome::Error: InstallationFailedMethod("Installation failed for an unknown reason."); break;
    }
}

void SparkPlug::InstallationFailedMethod(const QString& problem)
{
    stopWith(errorWhile("installing the update."), [this, problem] { emit InstallationFailed(problem); });
}

// The window is made on first use and then kept, hidden between uses, so its signals are connected
// only once. Only the archive's amounts are shown; the feed's are not.
SparkPlugProgress& SparkPlug::progress()
{
    if (!m_progress) {
        m_progress = std::make_unique<SparkPlugProgress>();
        connect(m_progress.get(), &SparkPlugProgress::rejected, this, &SparkPlug::cancel);
        connect(m_progress.get(), &SparkPlugProgress::installRequested, this, &SparkPlug::StartInstall);
        connect(&m_archiveDownloader, &Downloader::progressed, m_progress.get(), &SparkPlugProgress::showAmounts);
    }
    return *m_progress;
}

void SparkPlug::cancel()
{
    // This must be read before `stop`, which resets the package and with it the difference between
    // the two signals.
    const bool wasUpdating = m_package.has_value();
    stop();
    if (wasUpdating)
        emit DownloadCancelled();
    else
        emit CheckCancelled();
}

void SparkPlug::stop()
{
    m_feedDownloader.close();
    // The transfer has to end before the package goes, because it writes into the package's file.
    m_archiveDownloader.close();
    m_package.reset();
    if (m_progress)
        m_progress->hide();
}

// The clearing up does not wait for the user. `dismissed` must therefore hold copies of what it
// reports, not references into the package.
void SparkPlug::stopWith(const UserMessage& message, std::function<void()> dismissed)
{
    stop();
    showMessage(m_window, message, std::move(dismissed));
}

void SparkPlug::remember(const QString& key, const QString& value)
{
    m_preferences[key] = value;
    SaveSparkPlugPreferences(m_preferences);
}

void SparkPlug::forget(const QString& key)
{
    // The file is written only if the key was there, so a check with nothing to forget leaves the
    // disk alone.
    if (m_preferences.remove(key) > 0)
        SaveSparkPlugPreferences(m_preferences);
}

} // namespace tovicut
