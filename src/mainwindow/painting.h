#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include <limits>

class QPainter;

// What the painted pages and lists of the main window share.

namespace tovicut {

[[nodiscard]] constexpr QColor grey(int level, int alpha = 255)
{
    return {level, level, level, alpha};
}

void paintBackdrop(QPainter& painter, const QRect& area);

/// The shadows that the bar above and the column on the right cast into an area.
void paintEdgeShadows(QPainter& painter, const QRect& area);

/// Writes single lines on their baseline, in the painter's font at a size in pixels.
class TextPen {
public:
    TextPen(QPainter& painter, int pixelSize, const QColor& colour, QFont::Weight weight = QFont::Normal);

    /// Shortens a text that is wider than `room`.
    void draw(int x, int baseline, const QString& text, int room = std::numeric_limits<short>::max(),
              Qt::TextElideMode elision = Qt::ElideRight) const;
    void drawCentred(int centre, int baseline, const QString& text) const;

    [[nodiscard]] int widthOf(const QString& text) const;

private:
    QPainter& m_painter;
    QFont m_font;
    QColor m_colour;
};

} // namespace tovicut
