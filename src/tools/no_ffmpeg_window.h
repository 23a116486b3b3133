#pragma once

#include <QWidget>

namespace tovicut {

class Desktop;

/// Says that there is no usable ffmpeg, and where to get one. It deletes itself when it is closed: hold it by QPointer.
class NoFFmpegWindow : public QWidget {
    Q_OBJECT

public:
    explicit NoFFmpegWindow(Desktop& desktop, QWidget* parent = nullptr);
};

} // namespace tovicut
