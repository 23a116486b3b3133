#pragma once

#include "base/user_message.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QDBusMessage;
class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace tovicut {

class SocketAddress;

/// What the program owes a later start that has handed it files. The start waits for the answer, and ends only once
/// the files are the program's jobs, or the user has been told why not (`take`). Where the last copy goes unanswered,
/// or the program begins to end first, the files are refused: the start then claims again and converts them itself,
/// so that a file is neither lost nor converted twice.
class HandOver {
public:
    explicit HandOver(std::function<void(bool isTaken)> answer) : m_answer(std::move(answer)) {}
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;
    ~HandOver() { refuse(); }

    void take() { answer(true); }
    void refuse() { answer(false); }

private:
    void answer(bool isTaken)
    {
        if (const auto answer = std::exchange(m_answer, nullptr))
            answer(isTaken);
    }

    std::function<void(bool)> m_answer;
};
using HandOverPtr = std::shared_ptr<HandOver>;

/// Keeps one running program to each preferences file, so that two batches do not both take all processors and no
/// two programs write one preferences file. A lock beside the file decides, whatever session a start comes from: its
/// holder is the program, and a later start hands its files over and ends. The holder owns a name on its session bus,
/// where there is one, and listens on a socket in a folder that only its user may enter, beside the preferences; a
/// later start uses the bus where it sees the name there, and else the socket, and ends only once the program has
/// taken its files. Each end of a socket's connection makes sure that the other is of the same user.
class SingleProgram : public QObject {
    Q_OBJECT

public:
    struct Patience {
        /// For the running program to answer, and for a program that holds the lock to come within reach.
        std::chrono::milliseconds answer = std::chrono::seconds(5);
        /// For a connection to bring its whole list.
        std::chrono::milliseconds message = std::chrono::seconds(5);
        /// For a program that is ending to let go of the lock.
        std::chrono::milliseconds ending = std::chrono::seconds(30);
    };

    explicit SingleProgram(const QString& preferencesFile, QObject* parent = nullptr);
    SingleProgram(const QString& preferencesFile, Patience patience, QObject* parent = nullptr);
    ~SingleProgram() override;

    enum class Start {
        First,      ///< This is the program.
        HandedOver, ///< The running program has the files, or will have them as soon as it answers.
        Alone,      ///< This one runs beside another and must not write the preferences: see `problem`.
    };

    /// Waits some seconds at most, for a running program that does not answer or cannot yet be reached, or that is
    /// ending and has yet to let go of the lock. Never refuses to start: what goes wrong is said on standard error, in
    /// two lines.
    Start claim(const QStringList& files);

    /// After a start that has handed its files over to a program that had not taken them yet: waits for that program
    /// to take them, and returns false where it quit, dropped or refused them first, so that this start claims again.
    /// A program that is still busy after `patience` will take them.
    bool waitUntilTaken(std::chrono::milliseconds patience = std::chrono::minutes(1));

    /// From now on what a later start hands over is refused, and that start waits for the lock: this program is
    /// ending, and would not convert what it took. So are the lists that it has not answered yet.
    void stopTaking();

    /// From now on a new start becomes the program: this one is on its way out.
    void release();

    /// A list of paths longer than this is no list that a start hands over.
    static constexpr qsizetype largestMessage = 4 << 20;

    /// The name on the bus of the program of these preferences.
    [[nodiscard]] QString serviceName() const;
    /// The path of its socket.
    [[nodiscard]] QString socketName() const;
    /// Why the start runs alone, which is also said on standard error.
    [[nodiscard]] const UserMessage& problem() const { return m_problem; }

signals:
    /// Another start has handed these absolute paths over. With none, it asks for the window. The start waits until
    /// `handOver` is answered.
    void opened(const QStringList& files, const tovicut::HandOverPtr& handOver);

private:
    class BusHandOver;
    class BusObject;
    enum class Delivery {
        Taken,
        Pending,
        Refused, ///< By a program that is ending
        Missed,
    };

    void say(const QString& what, const QString& meaning);
    void becomeFirst();
    void listen();
    void receive();
    Delivery deliverOnBus(const QStringList& files);
    Delivery deliverBySocket(const QStringList& files);
    void takeFromBus(const QStringList& files, const QDBusMessage& call);
    /// Hands the files on to the program, which answers the start through the returned hand-over.
    void handOn(const QStringList& files, std::function<void(bool)> answer);
    void refuseWhatIsOwed();

    QString m_key;
    QString m_lockPath;
    QString m_socketPath;
    UserMessage m_problem;
    Patience m_patience;
    std::unique_ptr<BusObject> m_busObject;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    std::unique_ptr<QLocalSocket> m_waiting;     ///< A list handed over that the program has not answered yet
    std::unique_ptr<BusHandOver> m_waitingOnBus; ///< The same on the bus
    std::unique_ptr<SocketAddress> m_address;    ///< While the server listens
    qsizetype m_pendingBytes = 0;                ///< Of lists that have not come whole yet
    std::vector<std::weak_ptr<HandOver>> m_owed; ///< Lists taken in that the program has not answered yet
    bool m_isEnding = false;
};

} // namespace tovicut
