#pragma once

#include <QDialog>

namespace tovicut {

class Desktop;

/// Greets a user who has no ffmpeg yet, in the main window's place. Every way out emits `finished`, which is the time
/// to show the main window, and the guide then deletes itself.
class WindowHowToInstall : public QDialog {
    Q_OBJECT

public:
    explicit WindowHowToInstall(Desktop& desktop, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tovicut
