#pragma once

#include "media/capabilities_cache.h"
#include "media/ffmpeg_check.h"
#include "model/preferences.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <optional>

namespace tovicut {

/// Knows what `SelectedFFmpegBinary` can do. It asks when that first matters, and again when another executable has
/// been selected or the file has been replaced. What it found out of a file is kept for later starts, which then ask
/// nothing.
class FFmpegInUse : public QObject {
    Q_OBJECT

public:
    using CapabilitiesCallback = std::function<void(const FFmpegCapabilities&)>;

    explicit FFmpegInUse(const Preferences& preferences, QObject* parent = nullptr);

    /// Calls `done` at once when the answer is known, and else when it is, unless `receiver` has gone by then. Callers
    /// are served in the order in which they asked.
    void withCapabilities(QObject* receiver, CapabilitiesCallback done);

    /// Starts finding out in the background, unless that is known, so that the first job need not wait for it.
    void prepare();

    /// What is known without asking: no flag is set while the executable is untested.
    [[nodiscard]] FFmpegCapabilities capabilities();

    /// Tests the executable afresh and hands over the text for the information sheet, which is empty when none is
    /// selected.
    void check(QObject* receiver, std::function<void(const QString& text)> done);

private:
    struct Request {
        QPointer<QObject> receiver;
        CapabilitiesCallback done;
    };

    [[nodiscard]] ExecutableFile selectedExecutable() const;
    /// Takes what an earlier start found out of the selected executable, if that is still the same file.
    bool isKnown();
    void serveRequests();

    const Preferences& m_preferences;
    std::optional<ExecutableFile> m_tested;
    FFmpegCapabilities m_capabilities;
    std::deque<Request> m_requests;
    bool m_isAsking = false;
};

} // namespace tovicut
