/*
 * Centres an empty square and the tool's panel side by side, then paints the emblem and the title
 * by the place that the layout gave the square.
 */
#include "mainwindow/panel_page.h"

#include "controls/pictures.h"
#include "controls/theme.h"
#include "mainwindow/painting.h"

#include <QBoxLayout>
#include <QPainter>

#include <utility>

namespace tovicut {
namespace {

constexpr int emblemSide = 256;

} // namespace

PanelPage::PanelPage(QString title, QWidget* panel, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_emblemRoom(new QWidget)
{
    applyDarkLook(this);
    m_emblemRoom->setFixedSize(emblemSide, emblemSide);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addStretch();
    layout->addWidget(m_emblemRoom);
    layout->addWidget(panel, 0, Qt::AlignVCenter);
    layout->addStretch();
}

void PanelPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackdrop(painter, rect());
    paintEdgeShadows(painter, rect());

    const QRect emblem = m_emblemRoom->geometry().translated(0, -20);
    // A title stays at 30 pixels only if it is then narrower than 216: one of 215 keeps that size,
    // one of 216 drops to 24.
    const int titleSize = TextPen(painter, 30, Qt::white).widthOf(m_title) < emblemSide - 40 ? 30 : 24;
    TextPen(painter, titleSize, grey(255, 190)).drawCentred(emblem.center().x(), emblem.bottom() + 32, m_title);
    // Set after the title is drawn, so it fades the emblem alone.
    painter.setOpacity(0.5);
    drawPicture(painter, emblem, Picture::Background);
}

} // namespace tovicut
