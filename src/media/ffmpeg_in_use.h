#pragma once

#include "media/capabilities_cache.h"
#include "media/ffmpeg_check.h"
#include "model/preferences.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <deque>
#include <optional>

namespace tovicut {

/// Knows what `SelectedFFmpegBinary` can do. It asks when that first matters, and again when another executable has
/// been selected or the file has been replaced. What it found out of a file is kept for later starts, which then ask
/// nothing.
///
/// The version and the lists come first. Of the dozens of encoders, it asks first for those that a job is waiting for,
/// and the rest at a low priority once nobody waits and no run holds them back, for the settings pages.
class FFmpegInUse : public QObject {
    Q_OBJECT

public:
    using CapabilitiesCallback = std::function<void(const FFmpegCapabilities&)>;

    explicit FFmpegInUse(const Preferences& preferences, QObject* parent = nullptr);
    ~FFmpegInUse() override;

    /// Calls `done` at once when everything is known, and else when it is, unless `receiver` has gone by then. Callers
    /// whose answer has come are served in the order in which they asked.
    void withCapabilities(QObject* receiver, CapabilitiesCallback done);
    /// The same once the version, the lists and what these encoders take are known, which are asked for before all
    /// else.
    void withEncoders(QObject* receiver, const QStringList& encoders, CapabilitiesCallback done);
    /// Those of the encoders whose formats are still to be asked, as far as that is known yet.
    [[nodiscard]] QStringList unanswered(const QStringList& encoders) const;

    /// Starts finding out in the background, unless that is known, so that the first job need not wait for it. Where
    /// the executable is still to be tested, what `encoders` take is asked beside it: the jobs to come will use them.
    void prepare(const QStringList& encoders = {});
    /// Asks for nothing at a low priority as long as `holder` exists: its work needs the processors, or is about to
    /// need its own encoders.
    void holdBackgroundFor(QObject* holder);
    /// Asks for the rest at a low priority from now on, even while runs hold that back: a settings page has been
    /// opened, and it greys the rows that the encoders refuse.
    void askRestForPages();

    /// What is known without asking: no flag is set while the executable is untested, and an encoder that has not been
    /// asked yet takes anything.
    [[nodiscard]] FFmpegCapabilities capabilities();

    /// Tests the executable afresh and hands over the text for the information sheet, which is empty when none is
    /// selected.
    void check(QObject* receiver, std::function<void(const QString& text)> done);

signals:
    /// The executable has been tested, or the last of its encoders has answered: pages may grey more rows.
    void learnt();

private:
    struct Request {
        QPointer<QObject> receiver;
        std::optional<QStringList> encoders; ///< None for all of them
        CapabilitiesCallback done;
    };

    [[nodiscard]] ExecutableFile selectedExecutable() const;
    /// Takes what an earlier start found out of the selected executable, if that is still the same file.
    bool isKnown();
    void adopt(const ExecutableFile& executable, const FFmpegCapabilities& capabilities, const QStringList& toAsk);
    [[nodiscard]] bool isAnswered(const Request& request) const;
    void serveRequests();
    void startCheck(const QStringList& encoders = {});
    void test(const QStringList& encoders, QObject* receiver, std::function<void(const QString& text)> done);
    void askMore();
    void ask(QString encoder, bool yieldsToOthers);
    void keep();

    const Preferences& m_preferences;
    std::optional<ExecutableFile> m_tested;
    FFmpegCapabilities m_capabilities;
    QStringList m_toAsk;        ///< Of the tested executable, in the order of the catalog
    QSet<QString> m_beingAsked; ///< At either priority
    QSet<QString> m_askedUrgently;
    int m_askedInBackground = 0; ///< Of those in `m_beingAsked`
    int m_backgroundHolds = 0;
    bool m_pagesWait = false; ///< Stronger than the holds
    bool m_isUnkept = false;  ///< Something has been learnt since the cache was written
    std::deque<Request> m_requests;
    bool m_isChecking = false;
    bool m_isServing = false;
};

} // namespace tovicut
