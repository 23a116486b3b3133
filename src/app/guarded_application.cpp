#include "app/guarded_application.h"

#include <QMessageBox>

#include <exception>

namespace tovicut {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        const QString reason = QString::fromLocal8Bit(failure.what());
        qCritical("Unexpected error: %s", failure.what());
        // The failed handler may have been painting, and on one of Qt's own threads.
        const auto report = [reason] { QMessageBox::critical(nullptr, "Tovicut", "Unexpected error: " + reason); };
        QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
        return false;
    }
}

} // namespace tovicut
