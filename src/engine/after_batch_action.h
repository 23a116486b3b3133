#pragma once

#include <QObject>

namespace tovicut {

class Desktop;
struct Preferences;

/// Quits, shuts down or sleeps when the batch is done, but not before the work that outlasts its last run.
class AfterBatchAction : public QObject {
    Q_OBJECT

public:
    AfterBatchAction(const Preferences& preferences, Desktop& desktop, QObject* parent);

    /// The batch has ended well.
    void request();
    /// New work has come up while the action was held back.
    void withdraw() { m_isDue = false; }

    /// Holds the action back until `holder` is destroyed.
    void holdFor(QObject* holder);

    /// The action that is due, or was taken, ends the program.
    [[nodiscard]] bool endsTheProgram() const;

signals:
    void aboutToShutDown();
    void quitRequested();

private:
    void runIfDue();

    const Preferences& m_preferences;
    Desktop& m_desktop;
    int m_holds = 0;
    bool m_isDue = false;
    bool m_hasAskedToQuit = false;
};

} // namespace tovicut
