#pragma once

#include "media/ffmpeg_check.h"
#include "model/preferences.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <deque>
#include <optional>

namespace tovicut {

/// Knows what `SelectedFFmpegBinary` can do. It asks when that first matters, and again when another executable has
/// been selected or the file has been replaced.
class FFmpegInUse : public QObject {
    Q_OBJECT

public:
    using CapabilitiesCallback = std::function<void(const FFmpegCapabilities&)>;

    explicit FFmpegInUse(const Preferences& preferences, QObject* parent = nullptr);

    /// Calls `done` at once when the answer is known, and else when it is, unless `receiver` has gone by then. Callers
    /// are served in the order in which they asked.
    void withCapabilities(QObject* receiver, CapabilitiesCallback done);

    /// What is known without asking: no flag is set while the executable is untested.
    [[nodiscard]] FFmpegCapabilities capabilities() const;

    /// Tests the executable afresh and hands over the text for the information sheet, which is empty when none is
    /// selected.
    void check(QObject* receiver, std::function<void(const QString& text)> done);

private:
    struct Executable {
        QString path;
        QDateTime changed;

        bool operator==(const Executable&) const = default;
    };

    struct Request {
        QPointer<QObject> receiver;
        CapabilitiesCallback done;
    };

    [[nodiscard]] Executable selectedExecutable() const;
    void serveRequests();

    const Preferences& m_preferences;
    std::optional<Executable> m_tested;
    FFmpegCapabilities m_capabilities;
    std::deque<Request> m_requests;
    bool m_isAsking = false;
};

} // namespace tovicut
