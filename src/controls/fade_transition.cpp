/*
 * Lays a picture of the area over the window and lowers its opacity to zero with a timed
 * animation, whose end deletes the widget.
 */
#include "controls/fade_transition.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tovicut {
namespace {

// Just under half, so the new page outweighs the old one from the first frame.
constexpr double firstOpacity = 0.49;
constexpr int milliseconds = 100;

} // namespace

void FadeTransition::Perform(QWidget* area)
{
    if (!area || !area->isVisible())
        return;

    // As a child of the window, the still stays above a page that a stack raises.
    auto* fade = new FadeTransition(area->grab(), area);
    fade->show();
}

FadeTransition::FadeTransition(QPixmap still, QWidget* area)
    : QWidget(area->window()), m_still(std::move(still)), m_opacity(firstOpacity)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent is the window, so the area's corner has to be mapped into its coordinates.
    setGeometry(QRect(area->mapTo(area->window(), QPoint()), area->size()));

    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(firstOpacity);
    animation->setEndValue(0.0);
    animation->setDuration(milliseconds);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& opacity) {
        m_opacity = opacity.toDouble();
        update();
    });
    // The animation is a child and goes along.
    connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation->start();
}

void FadeTransition::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(0, 0, m_still);
}

} // namespace tovicut
