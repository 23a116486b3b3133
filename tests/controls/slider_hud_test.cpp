/*
 * Moves sliders by call, click and drag, and checks the value, the signals, the text and the
 * painted bar. Drags are sent as hand-made move events with the left button held, straight to the
 * slider.
 */
#include "controls/slider_hud.h"

#include "support/testing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace tovicut {
namespace {

void dragTo(SliderHUD& slider, double x)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(x, 5), QPointF(x, 5), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&slider, &event);
}

TEST(SliderHud, OnlyADragToAnotherValueIsReported)
{
    SliderHUD slider;
    slider.resize(146, 19);
    slider.setRange(-1, 50);
    std::vector<int> reported;
    QObject::connect(&slider, &SliderHUD::valueChanged, [&](int value) { reported.push_back(value); });

    // 60 is cut to the maximum of 50, and neither this call nor the click may appear among the
    // reports.
    slider.setValue(60);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, {10, 5});
    EXPECT_EQ(slider.value(), 50);

    for (const int x : {0, 1, 2, 73, 146, 400, -30})
        dragTo(slider, x);
    // Seven moves give five reports: 1 and 2 bring one new value between them, and 400 stays at
    // the 50 that 146 reached.
    EXPECT_THAT(reported, testing::ElementsAre(-1, 0, 24, 50, -1));
}

TEST(SliderHud, ReadsHundredthsOffOrTheDistanceFromTheMiddle)
{
    SliderHUD slider;
    slider.setDisplayDeler(100);
    slider.setOffValue(0);
    EXPECT_EQ(slider.text(), "Off");
    slider.setValue(25);
    EXPECT_EQ(slider.text(), "0.25");

    SliderHUDCenter centred;
    centred.setRange(0, 32);
    centred.setValue(13);
    // The middle of 0 to 32 is 16, and 13 - 16 = -3.
    EXPECT_EQ(centred.text(), "-3");
}

TEST(SliderHud, ACentredOneFillsFromTheMiddleToItsValue)
{
    SliderHUDCenter slider;
    slider.resize(200, 19);
    slider.setRange(0, 200);
    slider.setValue(50);

    // At 200 pixels for 200 values the fill runs from x = 50 to the middle at 100, so 60 lies in
    // it and 40 and 110 do not.
    const QImage picture = slider.grab().toImage();
    EXPECT_EQ(picture.pixelColor(40, 2), QColor(80, 80, 80));
    EXPECT_EQ(picture.pixelColor(60, 2), QColor(196, 196, 196));
    EXPECT_EQ(picture.pixelColor(110, 2), QColor(80, 80, 80));
}

} // namespace
} // namespace tovicut
