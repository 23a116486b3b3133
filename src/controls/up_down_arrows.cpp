/*
 * Draws two chevron buttons and turns their clicks into signed steps. The parent creates both,
 * captures each one's step in its click handler and emits it again as stepped, so the buttons know
 * nothing of who listens.
 */
#include "controls/up_down_arrows.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

namespace tovicut {
namespace {

class Arrow : public QAbstractButton {
public:
    explicit Arrow(int step) : m_step(step)
    {
        setAccessibleName(step > 0 ? "Up" : "Down");
        setFocusPolicy(Qt::NoFocus);
        // While a button is held down, clicked repeats, and stepped with it.
        setAutoRepeat(true);
        setFixedSize(16, 12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? palette().highlight() : palette().button());
        painter.drawRoundedRect(rect(), 3, 3);

        // Widget y grows downward: step 1 gives tip -1.5 and the points (-3, 1.5), (0, -1.5), (3,
        // 1.5), which point up; step -1 mirrors them.
        const double tip = -1.5 * m_step;
        painter.translate(QRectF(rect()).center());
        painter.setPen(QPen(palette().buttonText(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({{-3, -tip}, {0, tip}, {3, -tip}}));
    }

private:
    int m_step;
};

} // namespace

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(1);
    for (const int step : {1, -1}) {
        auto* arrow = new Arrow(step);
        connect(arrow, &QAbstractButton::clicked, this, [this, step] { emit stepped(step); });
        layout->addWidget(arrow);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace tovicut
