#include "app/guarded_application.h"

#include <QMessageBox>

#include <exception>

namespace tovicut {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        report(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        report("an unknown exception");
    }
    return false;
}

void GuardedApplication::report(const QString& reason)
{
    qCritical("Unexpected error: %s", qUtf8Printable(reason));
    // The failed handler may have been painting, and on one of Qt's own threads.
    const auto show = [reason] { QMessageBox::critical(nullptr, "Tovicut", "Unexpected error: " + reason); };
    QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
}

} // namespace tovicut
