#include "media/ffmpeg_in_use.h"

#include <QFileInfo>

namespace tovicut {

FFmpegInUse::FFmpegInUse(const Preferences& preferences, QObject* parent) : QObject(parent), m_preferences(preferences)
{
}

void FFmpegInUse::withCapabilities(QObject* receiver, CapabilitiesCallback done)
{
    m_requests.push_back({receiver, std::move(done)});
    serveRequests();
}

FFmpegCapabilities FFmpegInUse::capabilities() const
{
    return m_tested == selectedExecutable() ? m_capabilities : FFmpegCapabilities{};
}

void FFmpegInUse::check(QObject* receiver, std::function<void(const QString& text)> done)
{
    const Executable executable = selectedExecutable();
    const auto keep = [this, executable, alive = QPointer(receiver), done = std::move(done)](const FFmpegCheck& found) {
        m_tested = executable;
        m_capabilities = found.capabilities;
        if (alive)
            done(found.text);
    };
    CheckFFmpegBinary(executable.path, this, keep);
}

FFmpegInUse::Executable FFmpegInUse::selectedExecutable() const
{
    const QString& path = m_preferences.SelectedFFmpegBinary;
    return {path, QFileInfo(path).metadataChangeTime()};
}

void FFmpegInUse::serveRequests()
{
    while (!m_requests.empty() && m_tested == selectedExecutable()) {
        const Request request = std::move(m_requests.front());
        m_requests.pop_front();
        if (request.receiver)
            request.done(m_capabilities);
    }
    if (m_requests.empty() || m_isAsking)
        return;

    m_isAsking = true;
    check(this, [this](const QString&) {
        m_isAsking = false;
        serveRequests();
    });
}

} // namespace tovicut
