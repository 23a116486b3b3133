#pragma once

#include <QDialog>

namespace tovicut {

/// What an ffmpeg executable says of itself. It blocks its parent's window, and deletes itself when it is closed.
class FFmpegInfoSheet : public QDialog {
    Q_OBJECT

public:
    FFmpegInfoSheet(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tovicut
