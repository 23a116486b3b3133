#pragma once

#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>

class QDBusMessage;
class QLocalServer;
class QLockFile;

namespace tovicut {

/// Keeps one running program to each preferences file, so that two batches do not both take all processors and the
/// one that quits last does not overwrite the other's preferences. A lock beside the file decides, whatever session
/// a start comes from: its holder is the program, and a later start hands its files over and ends. The holder owns a
/// name on its session bus, where there is one, and listens on a socket of Linux's abstract namespace, which needs no
/// folder; a later start uses the bus where it sees the name there, and else the socket.
class SingleProgram : public QObject {
    Q_OBJECT

public:
    struct Patience {
        /// For the running program to answer, and for a program that holds the lock to come within reach.
        std::chrono::milliseconds answer = std::chrono::seconds(5);
        /// For a connection to bring its whole list.
        std::chrono::milliseconds message = std::chrono::seconds(5);
    };

    explicit SingleProgram(const QString& preferencesFile, QObject* parent = nullptr);
    SingleProgram(const QString& preferencesFile, Patience patience, QObject* parent = nullptr);
    ~SingleProgram() override;

    enum class Start {
        First,      ///< This is the program.
        HandedOver, ///< The running program has the files, or will have them as soon as it answers.
        Alone,      ///< This one runs beside another: why is said on standard error.
    };

    /// Waits some seconds at most, for a running program that does not answer or cannot yet be reached. Never refuses
    /// to start: what goes wrong is said on standard error, in two lines.
    Start claim(const QStringList& files);

    /// From now on a new start becomes the program: this one is on its way out.
    void release();

    /// A list of paths longer than this is no list that a start hands over.
    static constexpr qsizetype largestMessage = 4 << 20;

    /// The name on the bus of the program of these preferences.
    [[nodiscard]] QString serviceName() const;
    /// Its socket, in the abstract namespace.
    [[nodiscard]] QString socketName() const;

signals:
    /// Another start has handed these absolute paths over. With none, it asks for the window.
    void opened(const QStringList& files);

private:
    class BusObject;
    enum class Delivery { Taken, Pending, Missed };

    void becomeFirst();
    void listen();
    void receive();
    Delivery deliverOnBus(const QStringList& files);
    Delivery deliverBySocket(const QStringList& files);
    void takeFromBus(const QStringList& files, const QDBusMessage& call);

    QString m_key;
    QString m_lockPath;
    Patience m_patience;
    std::unique_ptr<BusObject> m_busObject;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_released = false;
};

} // namespace tovicut
