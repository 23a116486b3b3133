#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLockFile;

namespace tovicut {

/// Keeps one running program to each set of preferences, so that two batches do not both take all processors and the
/// one that quits last does not overwrite the other's preferences. The first start becomes that program; a later one
/// hands its files over and ends. Where a session bus runs, the program owns a name on it, and else a socket in the
/// user's runtime folder.
class SingleProgram : public QObject {
    Q_OBJECT

public:
    explicit SingleProgram(QObject* parent = nullptr);
    ~SingleProgram() override;

    enum class Start { First, HandedOver };

    /// Waits a few seconds at most, for a running program that does not answer. Throws when this start can neither
    /// be the one program nor reach it.
    Start claim(const QStringList& files);

    /// From now on a new start becomes the program: this one is on its way out.
    void release();

    /// The name on the bus of the program of the current user's preferences.
    [[nodiscard]] static QString serviceName();
    /// Its socket, for when there is no bus.
    [[nodiscard]] static QString socketPath();

signals:
    /// Another start has handed these absolute paths over. With none, it asks for the window.
    void opened(const QStringList& files);

private:
    class BusObject;

    Start claimOnBus(const QStringList& files);
    Start claimBySocket(const QStringList& files);
    void listen(const QString& path);
    void receive();

    std::unique_ptr<BusObject> m_busObject;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace tovicut
