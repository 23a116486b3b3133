/*
 * Lays out and paints the card behind a tool panel. The constructor makes an empty form, derived
 * panels reach it through form(), and arrange() sets it above the progress display and the
 * buttons.
 */
#include "tools/panel_card.h"

#include "controls/theme.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QPainter>
#include <QPushButton>

namespace tovicut {
namespace {

constexpr int panelWidth = 430;
constexpr int buttonWidth = 90;
constexpr int cornerRadius = 8;

} // namespace

PanelCard::PanelCard(QWidget* parent) : QWidget(parent), m_form(new QFormLayout)
{
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setHorizontalSpacing(10);
    m_form->setVerticalSpacing(4);
    setFixedWidth(panelWidth);
}

void PanelCard::arrange(QWidget* progress, const QList<QPushButton*>& buttons)
{
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    buttonRow->addStretch();
    // The stretch before them pushes the buttons to the right, in the order of the list.
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(buttonWidth);
        buttonRow->addWidget(button);
    }

    // A widget can have only one top-level layout, so a second call could not install another.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(0);
    layout->addLayout(m_form);
    layout->addSpacing(8);
    layout->addWidget(progress);
    layout->addLayout(buttonRow);
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colours::darkWindow);
    // The opacity applies to this painter only; the widgets on the card paint themselves at full
    // strength.
    painter.setOpacity(0.85);
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
}

} // namespace tovicut
