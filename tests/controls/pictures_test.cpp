/*
 * Renders pictures at given sizes, pixel ratios and tints, and judges them by their pixels, widths
 * and cache keys.
 */
#include "controls/pictures.h"

#include "support/testing.h"

namespace tovicut {
namespace {

QColor middleOf(const QPixmap& pixmap)
{
    return pixmap.toImage().pixelColor(pixmap.rect().center());
}

TEST(Pictures, EveryOneIsCompiledInAndDrawsSomething)
{
    QImage blank(32, 32, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    // This relies on the enumerators running from 0 to Question without a gap; one added after
    // Question would go unchecked.
    for (int number = 0; number <= static_cast<int>(Picture::Question); ++number) {
        const QImage drawn = pixmapOf(static_cast<Picture>(number), blank.size(), 1).toImage();
        // Images of different formats compare as unequal, so without the conversion an empty
        // picture could pass.
        EXPECT_NE(drawn.convertToFormat(blank.format()), blank) << "picture " << number;
    }
}

TEST(Pictures, AreDrawnOnceForEachPixelRatio)
{
    const QPixmap plain = pixmapOf(Picture::time_play_84, {42, 42}, 1);
    const QPixmap dense = pixmapOf(Picture::time_play_84, {42, 42}, 2);

    EXPECT_EQ(plain.width(), 42);
    EXPECT_EQ(dense.width(), 84);
    EXPECT_EQ(dense.deviceIndependentSize().width(), 42);
    // An equal cache key means that the second request got the same pixmap data rather than a new
    // drawing.
    EXPECT_EQ(pixmapOf(Picture::time_play_84, {42, 42}, 2).cacheKey(), dense.cacheKey());
    EXPECT_EQ(iconOf(Picture::Play).pixmap({20, 20}, 2).width(), 40);
}

TEST(Pictures, OnlyGlyphsTakeTheTint)
{
    EXPECT_EQ(middleOf(pixmapOf(Picture::stop, {20, 20}, 1, Qt::red)), QColor(Qt::red));
    EXPECT_EQ(middleOf(pixmapOf(Picture::stop, {20, 20}, 1, Qt::blue)), QColor(Qt::blue));
    EXPECT_EQ(middleOf(pixmapOf(Picture::time_stop_84, {42, 42}, 1, Qt::blue)), QColor(Qt::white));
}

} // namespace
} // namespace tovicut
