#pragma once

#include <QDialog>

namespace tovicut {

class ConsoleView;

/// The output of one failed run. It is not modal, stays in front, and deletes itself when it is closed.
class WindowProtection : public QDialog {
    Q_OBJECT

public:
    explicit WindowProtection(const QString& output, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ConsoleView* m_log;
};

} // namespace tovicut
