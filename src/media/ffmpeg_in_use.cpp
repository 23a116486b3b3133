#include "media/ffmpeg_in_use.h"

#include <QScopedValueRollback>

#include <utility>

namespace tovicut {
namespace {

// The answers that a job waits for come all at once, within a limit: started by the dozen, they would hold up the
// window while it takes in files. The rest trickle in, so that they take little from the conversions.
constexpr int urgentAtOnce = 12;
constexpr int backgroundAtOnce = 2;

} // namespace

FFmpegInUse::FFmpegInUse(const Preferences& preferences, QObject* parent) : QObject(parent), m_preferences(preferences)
{
}

FFmpegInUse::~FFmpegInUse()
{
    // The program may end before the last answers: a later start asks only for what this one did not learn.
    keep();
}

void FFmpegInUse::withCapabilities(QObject* receiver, CapabilitiesCallback done)
{
    m_requests.push_back({receiver, std::nullopt, std::move(done)});
    serveRequests();
}

void FFmpegInUse::withEncoders(QObject* receiver, const QStringList& encoders, CapabilitiesCallback done)
{
    m_requests.push_back({receiver, encoders, std::move(done)});
    serveRequests();
}

QStringList FFmpegInUse::unanswered(const QStringList& encoders) const
{
    QStringList names;
    for (const QString& name : encoders) {
        if (m_toAsk.contains(name) || m_beingAsked.contains(name))
            names << name;
    }
    return names;
}

void FFmpegInUse::prepare(const QStringList& encoders)
{
    if (isKnown())
        askMore();
    else
        startCheck(encoders);
}

void FFmpegInUse::holdBackgroundFor(QObject* holder)
{
    ++m_backgroundHolds;
    // Queued, so that a holder that only goes because the program ends starts no runs only to end them.
    connect(
        holder, &QObject::destroyed, this,
        [this] {
            --m_backgroundHolds;
            askMore();
        },
        Qt::QueuedConnection);
}

void FFmpegInUse::askRestForPages()
{
    m_pagesWait = true;
    prepare();
}

FFmpegCapabilities FFmpegInUse::capabilities()
{
    return isKnown() ? m_capabilities : FFmpegCapabilities{};
}

void FFmpegInUse::check(QObject* receiver, std::function<void(const QString& text)> done)
{
    test({}, receiver, std::move(done));
}

void FFmpegInUse::test(const QStringList& encoders, QObject* receiver, std::function<void(const QString& text)> done)
{
    const ExecutableFile executable = selectedExecutable();
    const auto found = [this, executable, alive = QPointer(receiver),
                        done = std::move(done)](const FFmpegCheck& check) {
        adopt(executable, check.capabilities, check.encodersToAsk);
        m_isUnkept = true;
        keep();
        if (alive)
            done(check.text);
        emit learnt();
        askMore();
    };
    CheckFFmpegBinary(executable.path, this, found, encoders);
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
    if (m_isChecking)
        return false;
    if (auto kept = keptCapabilities(executable)) {
        adopt(executable, *kept, unaskedEncoders(*kept));
        return true;
    }
    return false;
}

void FFmpegInUse::adopt(const ExecutableFile& executable, const FFmpegCapabilities& capabilities,
                        const QStringList& toAsk)
{
    // Answers still under way belong to the executable that was asked; theirs are dropped when they come.
    keep();
    m_tested = executable;
    m_capabilities = capabilities;
    m_toAsk = toAsk;
    m_beingAsked.clear();
    m_askedUrgently.clear();
    m_askedInBackground = 0;
    m_isUnkept = false;
}

bool FFmpegInUse::isAnswered(const Request& request) const
{
    if (!request.encoders)
        return m_toAsk.isEmpty() && m_beingAsked.isEmpty();
    return unanswered(*request.encoders).isEmpty();
}

void FFmpegInUse::serveRequests()
{
    if (!isKnown()) {
        if (!m_requests.empty())
            startCheck();
        return;
    }
    // A receiver may ask again from its callback; the pass that is under way serves that request too.
    if (m_isServing)
        return;
    {
        const QScopedValueRollback serving(m_isServing, true);
        for (std::size_t i = 0; i < m_requests.size();) {
            const auto at = m_requests.begin() + static_cast<std::ptrdiff_t>(i);
            if (at->receiver && !isAnswered(*at)) {
                ++i;
                continue;
            }
            const Request request = std::move(*at);
            m_requests.erase(at);
            if (request.receiver)
                request.done(m_capabilities);
        }
    }
    askMore();
}

void FFmpegInUse::startCheck(const QStringList& encoders)
{
    if (std::exchange(m_isChecking, true))
        return;
    test(encoders, this, [this](const QString&) {
        m_isChecking = false;
        serveRequests();
    });
}

void FFmpegInUse::askMore()
{
    if (!isKnown())
        return;

    bool isWaitedFor = false;
    for (const Request& request : m_requests) {
        if (!request.receiver)
            continue;
        isWaitedFor = true;
        for (const QString& name : request.encoders.value_or(m_toAsk)) {
            if (m_askedUrgently.size() >= urgentAtOnce)
                break;
            // An answer at a low priority may be slow to come on a busy computer: the job does not wait for it.
            if (m_toAsk.contains(name) || (m_beingAsked.contains(name) && !m_askedUrgently.contains(name)))
                ask(name, false);
        }
    }
    while (!isWaitedFor && (m_backgroundHolds == 0 || m_pagesWait) && m_askedInBackground < backgroundAtOnce
           && !m_toAsk.isEmpty())
        ask(m_toAsk.first(), true);
    if (m_toAsk.isEmpty() && m_beingAsked.isEmpty())
        keep();
}

void FFmpegInUse::ask(QString encoder, bool yieldsToOthers)
{
    m_toAsk.removeOne(encoder);
    m_beingAsked.insert(encoder);
    if (yieldsToOthers)
        ++m_askedInBackground;
    else
        m_askedUrgently.insert(encoder);

    const ExecutableFile executable = *m_tested;
    const auto answer = [this, executable, encoder, yieldsToOthers](const std::optional<EncoderFormats>& formats) {
        if (m_tested != executable)
            return;
        if (yieldsToOthers)
            --m_askedInBackground;
        else
            m_askedUrgently.remove(encoder);
        // Asked at both priorities, the encoder is answered by whichever comes first.
        if (!m_beingAsked.remove(encoder)) {
            askMore();
            return;
        }
        if (formats) {
            m_capabilities.encoderFormats.insert(encoder, *formats);
            m_isUnkept = true;
        }
        // Kept as they come, once a job's own answers are all in: a program that quits after its batch, or is ended
        // by a signal, would ask for them again at its next start.
        if (m_askedUrgently.isEmpty())
            keep();
        if (m_toAsk.isEmpty() && m_beingAsked.isEmpty())
            emit learnt();
        serveRequests();
    };
    AskEncoderFormats(executable.path, encoder, yieldsToOthers, this, answer);
}

void FFmpegInUse::keep()
{
    if (!m_tested || !std::exchange(m_isUnkept, false))
        return;
    if (!m_capabilities.TooOld && m_capabilities.encoders)
        keepCapabilities(*m_tested, m_capabilities);
}

} // namespace tovicut
