#pragma once

#include "controls/pictures.h"

#include <QAbstractButton>

namespace tovicut {

/// A button that is only a picture. It lights up under the pointer, and a glyph takes the palette's `WindowText`.
/// `setIconSize` sizes the picture, which is 20 points square at first.
class PictureButton : public QAbstractButton {
    Q_OBJECT

public:
    /// `name` is the tooltip and what a screen reader says.
    PictureButton(Picture picture, const QString& name, QWidget* parent = nullptr);

    void setPicture(Picture picture);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture m_picture;
};

} // namespace tovicut
