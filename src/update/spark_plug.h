#pragma once

#include "base/user_message.h"
#include "update/downloader.h"
#include "update/spark_plug_preferences.h"
#include "update/update_feed.h"
#include "update/update_package.h"
#include "update/update_setup.h"

#include <QBuffer>

#include <functional>
#include <memory>
#include <optional>

namespace tovicut {

class Desktop;
class SparkPlugDialog;
class SparkPlugProgress;
enum class UpdateChoice;

/// A silent check shows no progress, no failure and no "up-to-date", but it alone shows the feed's notice.
enum class CheckKind { Visible, Silent };

/// The update checker: it reads the feed, offers a newer version, and downloads, verifies and installs it. Quitting
/// and relaunching are left to whoever connects to `QuitButtonClicked` and `InstallationComplete`.
class SparkPlug : public QObject {
    Q_OBJECT

public:
    /// `window` owns the checker and its messages. `mayQuit` is asked before an installation, and itself tells the
    /// user why not.
    SparkPlug(UpdateSetup setup, Desktop& desktop, std::function<bool()> mayQuit, QWidget* window);
    ~SparkPlug() override;

    /// Takes the place of an earlier check. While an update is under way, it only brings that to the front.
    void StartUpdateCheck(CheckKind kind);

    [[nodiscard]] const UpdateSetup& setup() const { return m_setup; }

signals:
    // A failure is signalled when its message has been read. The user never sees `problem`.
    void CheckStarted();
    void CheckCancelled();
    void CheckFailed(const QString& problem);
    void CheckCompleted(bool updateIsAvailable, const QString& currentVersion, const QString& newestVersion,
                        bool skipped);

    void InstallUpdateButtonClicked(const QString& version);
    void MoreInformationButtonClicked(const QString& version);
    void RemindMeLaterButtonClicked(const QString& version);
    void SkipVersionButtonClicked(const QString& version);
    void QuitButtonClicked(const QString& version);

    void DownloadStarted();
    void DownloadCancelled();
    void DownloadFailed(const QString& problem);
    void DownloadComplete();

    void ExtractStarted();
    void InvalidSignature(const QString& computed, const QString& expected);
    void ExtractFailed(const QString& problem);
    void ExtractComplete();

    void InstallationStarted();
    void InstallationCancelled();
    void InstallationFailed(const QString& problem);
    void InstallationComplete(const QString& version);

private:
    void ContinueCheck();
    void CheckFailedMethod(const QString& problem);
    [[nodiscard]] bool hasNotification() const;
    void DisplayNotification();
    void CompareVersionsAndDisplayResult();
    void offerUpdate();
    void carryOut(UpdateChoice choice);

    void StartDownload();
    void DownloadFailedMethod(const QString& problem);
    void StartExtract();
    void ExtractFailedMethod(const QString& problem);
    void StartInstall();
    void InstallationFailedMethod(const QString& problem);

    SparkPlugProgress& progress();
    void cancel();
    /// Ends the transfers, removes the update's files and closes the progress window.
    void stop();
    void stopWith(const UserMessage& message, std::function<void()> dismissed);
    void remember(const QString& key, const QString& value);
    void forget(const QString& key);

    UpdateSetup m_setup;
    Desktop& m_desktop;
    std::function<bool()> m_mayQuit;
    QWidget* m_window;

    CheckKind m_kind = CheckKind::Silent;
    SparkPlugPreferences m_preferences;
    ApplicationInfo m_info;
    QBuffer m_feed;
    std::optional<UpdatePackage> m_package; ///< Present while an update is under way
    Downloader m_feedDownloader;
    Downloader m_archiveDownloader;
    std::unique_ptr<SparkPlugDialog> m_dialog;
    std::unique_ptr<SparkPlugProgress> m_progress;
};

} // namespace tovicut
