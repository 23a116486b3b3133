#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace tovicut {

class OpenedFile;

struct Notification {
    QString text; ///< What happened: "Ready", "Error" or "Canceled".
    QString file; ///< What it happened to. The notification shows its name, and its button reveals it.

    bool operator==(const Notification&) const = default;
};

/// What the program asks of the user's session. No call waits, and a service that is missing does nothing.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void notify(const Notification& notification) = 0;

    /// Shows a file, selected, in the file manager.
    virtual void reveal(const QString& file) = 0;

    /// Opens a web address, a page or a folder in the program that the user has chosen for it. False when this desktop
    /// names no such program.
    virtual bool open(const QUrl& address) = 0;

    virtual void sleep() = 0;
    virtual void shutDown() = 0;

    /// Copies a file to where music libraries look: what `placed` holds open, under the name of `file`. Whoever may
    /// write the file's folder may have put something else at its name by then. `done` is called when that has ended,
    /// well or not.
    virtual void addToMusicLibrary(const QString& file, std::shared_ptr<const OpenedFile> placed,
                                   std::function<void()> done) = 0;
};

} // namespace tovicut
