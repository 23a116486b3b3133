#pragma once

#include <QDialog>

namespace tovicut {

/// The output of one failed run. It is not modal, stays in front, and deletes itself when it is closed.
class WindowProtection : public QDialog {
    Q_OBJECT

public:
    explicit WindowProtection(const QString& output, QWidget* parent = nullptr);
};

} // namespace tovicut
