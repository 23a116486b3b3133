#include "platform/ending_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tovicut {
namespace {

constexpr std::array endingSignals{SIGTERM, SIGHUP, SIGINT};

/// The pipe's two ends: the handler writes, the event loop reads.
std::array<int, 2> pipeEnds{-1, -1};

/// What each signal did before, to be put back. One that the user chose to ignore, as `nohup` does with SIGHUP, is
/// left ignored: its entry stays empty.
std::array<std::optional<struct sigaction>, endingSignals.size()> earlierActions;

void writeNumber(int number)
{
    const int savedError = errno;
    const auto byte = static_cast<char>(number);
    // A full pipe already holds a signal that has not been read, and one is enough.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = savedError;
}

void handleSignals()
{
    struct sigaction action {};
    action.sa_handler = writeNumber;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t at = 0; at < endingSignals.size(); ++at) {
        struct sigaction earlier {};
        if (::sigaction(endingSignals[at], nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(endingSignals[at], &action, nullptr) == 0)
            earlierActions[at] = earlier;
    }
}

void restoreSignals()
{
    for (size_t at = 0; at < endingSignals.size(); ++at) {
        if (const auto earlier = std::exchange(earlierActions[at], std::nullopt))
            ::sigaction(endingSignals[at], &*earlier, nullptr);
    }
}

} // namespace

EndingSignals::EndingSignals(QObject* parent) : QObject(parent)
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndingSignals::readPipe);
    handleSignals();
}

EndingSignals::~EndingSignals()
{
    if (!m_notifier)
        return;
    restoreSignals();
    for (int& end : pipeEnds)
        ::close(std::exchange(end, -1));
}

void EndingSignals::readPipe()
{
    char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit received(byte);
}

} // namespace tovicut
