/*
 * Turns requests into D-Bus calls; the id in a notification's reply later leads a click back to
 * its file.
 */
#pragma once

#include "platform/desktop.h"

#include <QHash>
#include <QObject>

namespace tovicut {

/// The freedesktop.org services, reached over D-Bus.
class LinuxDesktop : public QObject, public Desktop {
    Q_OBJECT

public:
    void notify(const Notification& notification) override;
    void reveal(const QString& file) override;
    bool open(const QUrl& address) override;
    void sleep() override;
    void shutDown() override;
    void addToMusicLibrary(const QString& file, std::shared_ptr<const OpenedFile> placed,
                           std::function<void()> done) override;

private slots:
    // An id not in `m_notifiedFiles` gives an empty path, which `reveal` ignores.
    void revealNotifiedFile(uint notificationId);

private:
    QHash<uint, QString> m_notifiedFiles;
    // Set by the first `notify`: connecting again would reveal twice per click.
    bool m_listening = false;
};

} // namespace tovicut
