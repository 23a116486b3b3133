#pragma once

#include "platform/desktop.h"
#include "platform/opened_file.h"

#include <QList>
#include <QStringList>

namespace tovicut {

/// Notes what it is asked, and does none of it.
struct RecordingDesktop : Desktop {
    QList<Notification> notifications;
    QStringList revealed;
    QList<QUrl> opened;
    QStringList addedToMusic;
    int sleeps = 0;
    int shutDowns = 0;
    bool opens = true; ///< Whether a program would take what `open` is given

    void notify(const Notification& notification) override { notifications << notification; }
    void reveal(const QString& file) override { revealed << file; }
    bool open(const QUrl& address) override
    {
        opened << address;
        return opens;
    }
    void sleep() override { ++sleeps; }
    void shutDown() override { ++shutDowns; }
    void addToMusicLibrary(const QString& file, std::shared_ptr<const OpenedFile> placed,
                           std::function<void()> done) override
    {
        if (placed && placed->isValid())
            addedToMusic << file;
        done();
    }
};

} // namespace tovicut
