#pragma once

#include "controls/pictures.h"

#include <QWidget>

namespace tovicut {

/// Shows a picture at a fixed size, sharp on whichever screen its window is moved to.
class PictureView : public QWidget {
public:
    /// Without a size, the picture has its natural one.
    explicit PictureView(Picture picture, const QSize& size = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture m_picture;
};

} // namespace tovicut
