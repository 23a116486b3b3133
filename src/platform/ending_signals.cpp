#include "platform/ending_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tovicut {
namespace {

constexpr std::array endingSignals{SIGTERM, SIGHUP, SIGINT};

/// The pipe's two ends: the handler writes, the event loop reads.
std::array<int, 2> pipeEnds{-1, -1};

void writeNumber(int number)
{
    const int savedError = errno;
    const auto byte = static_cast<char>(number);
    // A full pipe already holds a signal that has not been read, and one is enough.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = savedError;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : endingSignals)
        ::sigaction(number, &action, nullptr);
}

} // namespace

EndingSignals::EndingSignals(QObject* parent) : QObject(parent)
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndingSignals::readPipe);
    setHandler(writeNumber);
}

EndingSignals::~EndingSignals()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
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
