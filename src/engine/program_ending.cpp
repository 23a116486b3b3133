/*
 * Picks the text by how the process ended: its start problem, the reason it was stopped, a signal
 * or an exit status.
 */
#include "engine/program_ending.h"

#include <cstring>

namespace tovicut {

QString endingOf(const QString& name, const ProcessResult& result)
{
    switch (result.ending) {
    case ProcessResult::Ending::NotStarted: return result.problem;
    case ProcessResult::Ending::Crashed: {
        if (!result.stoppedBecause.isEmpty())
            return result.stoppedBecause;
        // For a crash, the exit code is read as a signal number; without a positive one, the
        // sentence names no signal.
        const char* signal = result.exitCode > 0 ? ::strsignal(result.exitCode) : nullptr;
        return signal ? QString("%1 was killed or has crashed, by signal %2 (%3).")
                            .arg(name)
                            .arg(result.exitCode)
                            .arg(QString::fromLocal8Bit(signal))
                      : name + " was killed or has crashed.";
    }
    case ProcessResult::Ending::Exited: break;
    }
    return result.exitCode == 0 ? QString() : QString("%1 ended with exit status %2.").arg(name).arg(result.exitCode);
}

} // namespace tovicut
