/*
 * Paints a scroll bar only while there is reason to see it. A change of value or range restarts
 * one timer, and `paintEvent` draws nothing unless that timer runs, the pointer is over the bar or
 * the knob is held.
 */
#include "mainwindow/fading_scroll_bar.h"

#include "controls/flat_style.h"

namespace tovicut {
namespace {

constexpr std::chrono::milliseconds timeShown{1250};

class OverlayStyle : public FlatStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Reports the bar's full width as overlap, so the scroll area reserves no room beside its
        // content.
        return FlatStyle::pixelMetric(metric == PM_ScrollView_ScrollBarOverlap ? PM_ScrollBarExtent : metric, option,
                                      widget);
    }
};

} // namespace

FadingScrollBar::FadingScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    auto* overlay = new OverlayStyle;
    // `setStyle` takes no ownership, so the parent deletes the style.
    overlay->setParent(this);
    setStyle(overlay);
    // A skipped paint must let what lies beneath show through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_Hover);

    m_shown.setSingleShot(true);
    m_shown.setInterval(timeShown);
    connect(&m_shown, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(this, &QScrollBar::valueChanged, this, &FadingScrollBar::reveal);
    connect(this, &QScrollBar::rangeChanged, this, &FadingScrollBar::reveal);
}

void FadingScrollBar::reveal()
{
    // Restarts a running timer: changes at 0 and 1000 ms keep the knob until 2250 ms.
    m_shown.start();
    update();
}

void FadingScrollBar::paintEvent(QPaintEvent* event)
{
    if (m_shown.isActive() || underMouse() || isSliderDown())
        QScrollBar::paintEvent(event);
}

} // namespace tovicut
