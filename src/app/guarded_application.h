#pragma once

#include <QApplication>

namespace tovicut {

/// Reports an exception that escapes an event handler and carries on: Qt cannot be unwound through, and running
/// conversions should not die of one failed click.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& reason);
};

} // namespace tovicut
