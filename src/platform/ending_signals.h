#pragma once

#include <QObject>

class QSocketNotifier;

namespace tovicut {

/// SIGTERM, SIGHUP and SIGINT, which a logout, a closed terminal or Ctrl+C send, as a Qt signal of the event loop: a
/// handler may do almost nothing, so it writes the number into a pipe that the loop watches. A signal that was ignored
/// when the program started (SIGHUP under `nohup`) stays ignored. One object at a time; with it gone, each signal does
/// what it did before.
class EndingSignals : public QObject {
    Q_OBJECT

public:
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

signals:
    void received(int number);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tovicut
