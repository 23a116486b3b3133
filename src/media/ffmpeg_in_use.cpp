#include "media/ffmpeg_in_use.h"

namespace tovicut {

FFmpegInUse::FFmpegInUse(const Preferences& preferences, QObject* parent) : QObject(parent), m_preferences(preferences)
{
}

void FFmpegInUse::withCapabilities(QObject* receiver, CapabilitiesCallback done)
{
    m_requests.push_back({receiver, std::move(done)});
    serveRequests();
}

void FFmpegInUse::prepare()
{
    withCapabilities(this, [](const FFmpegCapabilities&) {});
}

FFmpegCapabilities FFmpegInUse::capabilities()
{
    return isKnown() ? m_capabilities : FFmpegCapabilities{};
}

void FFmpegInUse::check(QObject* receiver, std::function<void(const QString& text)> done)
{
    const ExecutableFile executable = selectedExecutable();
    const auto keep = [this, executable, alive = QPointer(receiver), done = std::move(done)](const FFmpegCheck& found) {
        m_tested = executable;
        m_capabilities = found.capabilities;
        if (!found.capabilities.TooOld && found.capabilities.encoders)
            keepCapabilities(executable, found.capabilities);
        if (alive)
            done(found.text);
    };
    CheckFFmpegBinary(executable.path, this, keep);
}

ExecutableFile FFmpegInUse::selectedExecutable() const
{
    return ExecutableFile::at(m_preferences.SelectedFFmpegBinary);
}

bool FFmpegInUse::isKnown()
{
    const ExecutableFile executable = selectedExecutable();
    if (m_tested == executable)
        return true;
    if (m_isAsking)
        return false;
    if (auto kept = keptCapabilities(executable)) {
        m_tested = executable;
        m_capabilities = std::move(*kept);
        return true;
    }
    return false;
}

void FFmpegInUse::serveRequests()
{
    while (!m_requests.empty() && isKnown()) {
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
