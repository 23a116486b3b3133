/*
 * Carries out the preferred action once it is due and no hold remains. A request and a holder's
 * destruction both lead to runIfDue, so either may come last, and the preference is read there,
 * not at the request.
 */
#include "engine/after_batch_action.h"

#include "model/preferences.h"
#include "platform/desktop.h"

#include <utility>

namespace tovicut {

AfterBatchAction::AfterBatchAction(const Preferences& preferences, Desktop& desktop, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_desktop(desktop)
{
}

void AfterBatchAction::request()
{
    m_isDue = true;
    runIfDue();
}

void AfterBatchAction::holdFor(QObject* holder)
{
    ++m_holds;
    const auto release = [this] {
        --m_holds;
        runIfDue();
    };
    // Queued, so that a holder that only goes because the program ends does not shut the computer down.
    connect(holder, &QObject::destroyed, this, release, Qt::QueuedConnection);
}

bool AfterBatchAction::endsTheProgram() const
{
    const bool quits = m_preferences.PrefAfterFinished == AfterFinished::Quit
                       || m_preferences.PrefAfterFinished == AfterFinished::ShutDown;
    return m_hasAskedToQuit || (m_isDue && quits);
}

void AfterBatchAction::runIfDue()
{
    // While held, the exchange is skipped, so the action stays due for the last release.
    if (m_holds > 0 || !std::exchange(m_isDue, false))
        return;

    switch (m_preferences.PrefAfterFinished) {
    case AfterFinished::DoNothing:
    case AfterFinished::ShowFile: break;
    case AfterFinished::Quit:
        // Set before the signal: m_isDue is already cleared, and endsTheProgram must still answer
        // true to whoever asks from a slot.
        m_hasAskedToQuit = true;
        emit quitRequested();
        break;
    case AfterFinished::ShutDown:
        emit aboutToShutDown();
        m_desktop.shutDown();
        m_hasAskedToQuit = true;
        emit quitRequested();
        break;
    case AfterFinished::Sleep: m_desktop.sleep(); break;
    }
}

} // namespace tovicut
