/*
 * Gives common controls a flat look on top of Qt's Fusion style. The overrides pick out the
 * elements that are painted here and hand the rest to Fusion. Free functions do the painting: they
 * take most colours from the palette and the state in the style option, and nearly all end in
 * drawBox or drawStroke. Geometry and painting have to agree, so scrollBarPart serves both, and
 * sizeFromContents makes room for the padding that subControlRect and subElementRect take away.
 */
#include "controls/flat_style.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>

namespace tovicut {
namespace {

constexpr double cornerRadius = 4;
constexpr int controlHeight = 24;
// In pixels. Long content would otherwise shrink the knob until it could hardly be grabbed.
constexpr int shortestKnob = 28;

/// Paints without jagged edges while it lives, and leaves the painter as it found it.
class Smooth {
public:
    explicit Smooth(QPainter* painter) : m_painter(painter)
    {
        // Each save needs its restore, which the destructor guarantees on every way out of the
        // caller's scope. Pen, brush and opacity are restored with the hint.
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing);
    }
    ~Smooth() { m_painter->restore(); }
    Q_DISABLE_COPY_MOVE(Smooth)

private:
    QPainter* m_painter;
};

bool has(const QStyleOption& option, QStyle::StateFlag flag)
{
    return option.state.testFlag(flag);
}

bool isHovered(const QStyleOption& option)
{
    // A disabled control can lie under the pointer too, but must not react to it.
    return has(option, QStyle::State_Enabled) && has(option, QStyle::State_MouseOver);
}

bool hasKeyboardFocus(const QStyleOption& option)
{
    // Focus that came from a click does not count, so a button gets its focus outline only once
    // the keyboard is in use.
    return has(option, QStyle::State_HasFocus) && has(option, QStyle::State_KeyboardFocusChange);
}

bool isFramed(const QStyleOption* option)
{
    // The cast gives null for a null option or one of another type, which then counts as unframed.
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    return frame && frame->lineWidth > 0;
}

QColor faded(QColor colour, float opacity)
{
    // Multiplies the alpha that is there already, so a transparent colour stays transparent and
    // repeated fading adds up: 0.6 of a half-opaque colour leaves 0.3.
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

QColor fadedIfDisabled(const QStyleOption& option, const QColor& colour)
{
    return has(option, QStyle::State_Enabled) ? colour : faded(colour, 0.45F);
}

QColor outlineOf(const QStyleOption& option, bool focused)
{
    return fadedIfDisabled(option, option.palette.color(focused ? QPalette::Highlight : QPalette::Mid));
}

/// The colour of something that can be pressed, as the pointer changes it.
QColor responding(const QStyleOption& option, const QColor& colour)
{
    // Tested before hovering, because a pressed control usually has the pointer over it as well. A
    // light colour has little room to get lighter, so above a lightness of 200 hovering darkens it
    // slightly instead.
    if (has(option, QStyle::State_Sunken))
        return colour.darker(116);
    if (isHovered(option))
        return colour.lightness() > 200 ? colour.darker(104) : colour.lighter(116);
    return fadedIfDisabled(option, colour);
}

void drawBox(QPainter* painter, const QRectF& rect, const QColor& face, const QColor& outline = Qt::transparent,
             double radius = cornerRadius)
{
    const Smooth smooth(painter);
    painter->setPen(outline);
    painter->setBrush(face);
    // The pen is one pixel wide and centred on the path. Moving the path in by half a pixel puts
    // it on whole pixels, so the line stays sharp and inside the rectangle: a width of 100 is
    // stroked from 0.5 to 99.5.
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void drawStroke(QPainter* painter, const QPointF& origin, const QPolygonF& points, const QColor& colour)
{
    const Smooth smooth(painter);
    painter->setPen(QPen(colour, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The points are relative to the origin, so callers can describe a mark around its own centre.
    painter->drawPolyline(points.translated(origin));
}

bool isDefaultButton(const QStyleOption& option)
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    // A disabled default button does not count and looks like any other. The label in drawControl
    // asks the same question, so that its text colour fits the face drawn here.
    return button && button->features.testFlag(QStyleOptionButton::DefaultButton) && has(option, QStyle::State_Enabled);
}

void drawButton(const QStyleOption& option, QPainter* painter)
{
    if (isDefaultButton(option)) {
        const QColor face = responding(option, option.palette.color(QPalette::Highlight));
        // The face already has the highlight colour that marks focus elsewhere, so focus shows as
        // a much darker rim instead.
        drawBox(painter, option.rect, face, face.darker(hasKeyboardFocus(option) ? 170 : 110));
        return;
    }
    // A factor of 100 leaves the colour as it is; 116 keeps a checked button visibly down.
    const QColor face = option.palette.color(QPalette::Button).darker(has(option, QStyle::State_On) ? 116 : 100);
    drawBox(painter, option.rect, responding(option, face), outlineOf(option, hasKeyboardFocus(option)));
}

void drawToolButton(const QStyleOption& option, QPainter* painter)
{
    // Only a button that raises itself, as in a tool bar, goes without a face at rest. The others
    // look like push buttons.
    if (!has(option, QStyle::State_AutoRaise)) {
        drawButton(option, painter);
        return;
    }
    const bool down = has(option, QStyle::State_Sunken) || has(option, QStyle::State_On);
    // A thin veil of the text colour, which darkens a light window and lightens a dark one.
    if (down || isHovered(option))
        drawBox(painter, option.rect, faded(option.palette.color(QPalette::WindowText), down ? 0.15F : 0.08F));
}

void drawField(const QStyleOption& option, QPainter* painter)
{
    drawBox(painter, option.rect, fadedIfDisabled(option, option.palette.color(QPalette::Base)),
            outlineOf(option, has(option, QStyle::State_HasFocus)));
}

void drawIndicator(const QStyleOption& option, QPainter* painter, bool round)
{
    // The rectangle need not be square; the largest square in its middle is used, so a radio
    // button stays a circle.
    const double side = std::min(option.rect.width(), option.rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option.rect).center());

    // A partly checked box is filled like a checked one, and only the mark tells them apart: a
    // tick or a dash.
    const bool marked = has(option, QStyle::State_On) || has(option, QStyle::State_NoChange);
    const QColor face = responding(option, option.palette.color(marked ? QPalette::Highlight : QPalette::Button));
    const QColor rim = marked ? face : outlineOf(option, isHovered(option));
    drawBox(painter, box, face, rim, round ? side / 2 : 3);
    if (!marked)
        return;

    const QColor mark = faded(Qt::white, has(option, QStyle::State_Enabled) ? 1 : 0.7F);
    // The inset in drawBox leaves 6 of the 7 pixels, which a radius of 3 rounds to a full dot.
    if (round)
        drawBox(painter, QRectF(box.center() - QPointF(3.5, 3.5), QSizeF(7, 7)), mark, Qt::transparent, 3);
    else if (has(option, QStyle::State_On))
        drawStroke(painter, box.center(), QPolygonF({{-3.5, 0.3}, {-1, 2.8}, {3.5, -2.8}}), mark);
    else
        drawStroke(painter, box.center(), QPolygonF{QPointF(-3.5, 0), QPointF(3.5, 0)}, mark);
}

void drawChevron(const QStyleOption& option, const QRectF& area, Qt::ArrowType direction, QPainter* painter)
{
    // Y grows downwards. For a down arrow the ends lie at -1.6 and the middle at 1.6; the negative
    // sign turns the same shape upside down.
    const double tip = direction == Qt::DownArrow ? 1.6 : -1.6;
    drawStroke(painter, area.center() - QPointF(1, 0), QPolygonF({{-3.2, -tip}, {0, tip}, {3.2, -tip}}),
               faded(option.palette.color(QPalette::ButtonText), 0.8F));
}

void drawComboBox(const QStyleOptionComboBox& option, const QRectF& arrow, QPainter* painter)
{
    // An editable box is a field as a whole. The line edit inside it paints no panel of its own,
    // which drawPrimitive sees to.
    if (option.editable)
        drawField(option, painter);
    else
        drawButton(option, painter);
    drawChevron(option, arrow, Qt::DownArrow, painter);
}

void drawSlider(const QStyleOptionSlider& option, const QRectF& handle, QPainter* painter)
{
    // Centred on the handle rather than on the widget, because tick marks can push the handle off
    // the middle.
    const QRectF track(option.rect.left() + 2, handle.center().y() - 2.5, option.rect.width() - 4, 5);
    QRectF filled = track;
    // Ends under the middle of the knob, which is painted last and hides the rounded end.
    filled.setRight(handle.center().x());
    drawBox(painter, track, outlineOf(option, false), Qt::transparent, 2);
    drawBox(painter, filled, outlineOf(option, true), Qt::transparent, 2);

    const double side = std::min(handle.width(), handle.height());
    QRectF knob(0, 0, side, side);
    knob.moveCenter(handle.center());
    const QColor face = has(option, QStyle::State_Enabled) ? Qt::white : option.palette.color(QPalette::Button);
    drawBox(painter, knob, face, outlineOf(option, hasKeyboardFocus(option)), side / 2);
}

/// Continues the colour of a list or a text under its scroll bar, which would otherwise look like a track.
void fillBehindScrollBar(const QWidget* bar, QPainter* painter)
{
    // In a scroll area the bar sits in a container widget, so the area is two parents up. A bar
    // that stands elsewhere, or a viewport that does not fill its background, gets no fill.
    const QObject* holder = bar ? bar->parent() : nullptr;
    const auto* area = holder ? qobject_cast<const QAbstractScrollArea*>(holder->parent()) : nullptr;
    if (const QWidget* viewport = area ? area->viewport() : nullptr; viewport && viewport->autoFillBackground())
        painter->fillRect(bar->rect(), viewport->palette().brush(viewport->backgroundRole()));
}

void drawScrollKnob(const QStyleOptionSlider& option, const QRect& knob, QPainter* painter)
{
    // Without a range there is nothing to scroll, and the bar stays empty.
    if (option.minimum >= option.maximum)
        return;
    const bool active = isHovered(option) || has(option, QStyle::State_Sunken);
    const QColor colour = faded(option.palette.color(QPalette::WindowText), active ? 0.6F : 0.38F);
    // Of a bar 12 pixels wide this leaves 8, and the inset in drawBox 7, so a radius of 3.5 rounds
    // the ends fully. The rectangle that subControlRect reports keeps the whole width, which makes
    // the knob easier to hit.
    drawBox(painter, knob.adjusted(2, 2, -2, -2), colour, Qt::transparent, 3.5);
}

/// The parts of a scroll bar that has no arrow buttons.
QRect scrollBarPart(const QStyleOptionSlider& bar, QStyle::SubControl part)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? bar.rect.width() : bar.rect.height();
    // Widened to 64 bits because the range, and the product below, can exceed an int. At least 1,
    // so that an empty range with a page step of 0 does not divide by zero.
    const qint64 content = std::max<qint64>(1, qint64{bar.maximum} - bar.minimum + bar.pageStep);
    // The knob takes the share of the bar that a page has of the content. With a length of 200, a
    // range of 0 to 900 and a page step of 100 that is 200 * 100 / 1000 = 20, raised to 28. A bar
    // shorter than that is filled by its knob, so the room left for moving is never negative.
    const int knob =
        std::min(length, std::max(shortestKnob, static_cast<int>(qint64{length} * bar.pageStep / content)));
    // In the same example 172 pixels are left to move in, so position 450 starts the knob at 86.
    // The page parts then cover 0 to 86 and 114 to 200.
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - knob, bar.upsideDown);
    const auto span = [&](int from, int to) {
        return horizontal ? QRect(from, 0, to - from, bar.rect.height()) : QRect(0, from, bar.rect.width(), to - from);
    };

    switch (part) {
    case QStyle::SC_ScrollBarGroove: return span(0, length);
    case QStyle::SC_ScrollBarSubPage: return span(0, start);
    case QStyle::SC_ScrollBarSlider: return span(start, start + knob);
    case QStyle::SC_ScrollBarAddPage: return span(start + knob, length);
    // Arrow buttons and the other parts get an empty rectangle, so they take no room.
    default: return {};
    }
}

void drawProgress(const QStyleOptionProgressBar& bar, QPainter* painter)
{
    QRectF filled = bar.rect;
    // Needs a maximum above the minimum, which drawControl checks. At 25 of 0 to 100, a width of
    // 200 becomes 50.
    filled.setWidth(filled.width() * (bar.progress - bar.minimum) / (bar.maximum - bar.minimum));
    // Also covers a progress below the minimum, as after a reset, where the width is negative.
    if (filled.width() >= 2)
        drawBox(painter, filled, bar.palette.color(QPalette::Highlight));
}

} // namespace

FlatStyle::FlatStyle() : QProxyStyle("Fusion") {}

void FlatStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);

    // A menu is a window of its own, and would otherwise be light on a dark window.
    if (qobject_cast<QMenu*>(widget) && widget->parentWidget()) {
        // Lets the palette of the parent cross the window border. A menu without a parent has none
        // to take over.
        widget->setAttribute(Qt::WA_WindowPropagation);
        widget->setPalette(widget->palette());
    }
}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    // A case that returns has painted the element completely; one that breaks leaves it to Fusion
    // below.
    switch (element) {
    case PE_PanelButtonCommand: drawButton(*option, painter); return;
    case PE_PanelButtonTool: drawToolButton(*option, painter); return;
    case PE_IndicatorCheckBox: drawIndicator(*option, painter, false); return;
    case PE_IndicatorRadioButton: drawIndicator(*option, painter, true); return;
    case PE_PanelLineEdit:
        if (isFramed(option)) {
            drawField(*option, painter);
            return;
        }
        // The combo box has already drawn the field around this line edit, and a second panel
        // would cover part of it.
        if (widget && qobject_cast<const QComboBox*>(widget->parent()))
            return;
        break;
    case PE_PanelTipLabel:
    // Fills the background and goes on to the outline, whose transparent face leaves that fill
    // visible.
    case PE_PanelMenu: painter->fillRect(option->rect, option->palette.base()); [[fallthrough]];
    case PE_Frame:
    case PE_FrameMenu: drawBox(painter, option->rect, Qt::transparent, option->palette.color(QPalette::Mid), 0); return;
    case PE_FrameFocusRect:
        // These show their focus in their own outline.
        if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget))
            return;
        break;
    // Nothing is painted, so the corner between two scroll bars shows what lies behind it.
    case PE_PanelScrollAreaCorner: return;
    default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    switch (element) {
    case CE_PushButtonLabel:
        if (isDefaultButton(*option)) {
            // The option is const, so the new text colour goes into a copy. isDefaultButton has
            // already made the same cast, so it cannot give null here. The face has the highlight
            // colour, and the text needs the one that is readable on it.
            QStyleOptionButton label = *qstyleoption_cast<const QStyleOptionButton*>(option);
            label.palette.setColor(QPalette::ButtonText, label.palette.color(QPalette::HighlightedText));
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_ComboBoxLabel:
        // Fusion cuts a long row off in the middle of a letter.
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            // Asks this style's own subControlRect, so the room already lacks the padding on the
            // left.
            const int room = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget).width() - 2;
            QStyleOptionComboBox label = *combo;
            label.currentText = label.fontMetrics.elidedText(label.currentText, Qt::ElideRight, room);
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_ProgressBarGroove:
        drawBox(painter, option->rect, faded(option->palette.color(QPalette::Mid), 0.6F));
        return;
    case CE_ProgressBarContents:
        // A bar with equal limits shows that it is busy and has no share to fill; Fusion draws
        // that.
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
            bar && bar->maximum > bar->minimum) {
            drawProgress(*bar, painter);
            return;
        }
        break;
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            drawMenuItem(*item, painter, widget);
            return;
        }
        break;
    case CE_ToolBar: painter->fillRect(option->rect, option->palette.window()); return;
    default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void FlatStyle::drawMenuItem(QStyleOptionMenuItem item, QPainter* painter, const QWidget* widget) const
{
    // The rows of a combo box come with the application's palette, which is the light one.
    if (qobject_cast<const QComboBox*>(widget)) {
        // The palette is replaced as a whole, so the colour group has to be set after it.
        // Otherwise the base colour and the text of a disabled row would come from whatever group
        // the combo box has at the moment.
        const QPalette::ColorGroup group = has(item, State_Enabled) ? QPalette::Active : QPalette::Disabled;
        item.palette = widget->palette();
        item.palette.setCurrentColorGroup(group);
        painter->fillRect(item.rect, item.palette.base());
    }

    // A separator with a text is a heading, and Fusion draws it. The plain line keeps 6 pixels
    // free at either end: a row 200 wide gets a line of 188.
    if (item.menuItemType == QStyleOptionMenuItem::Separator && item.text.isEmpty()) {
        const QRect line(item.rect.left() + 6, item.rect.center().y(), item.rect.width() - 12, 1);
        painter->fillRect(line, faded(item.palette.color(QPalette::Mid), 0.7F));
    } else {
        QProxyStyle::drawControl(CE_MenuItem, &item, painter, widget);
    }
}

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // Scroll bars and sliders share one option type, so the cast alone does not tell them apart
    // and each branch checks the control as well.
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ComboBox && combo) {
        drawComboBox(*combo, subControlRect(control, option, SC_ComboBoxArrow, widget), painter);
    } else if (control == CC_SpinBox) {
        drawField(*option, painter);
        drawChevron(*option, subControlRect(control, option, SC_SpinBoxUp, widget), Qt::UpArrow, painter);
        drawChevron(*option, subControlRect(control, option, SC_SpinBoxDown, widget), Qt::DownArrow, painter);
    } else if (control == CC_ScrollBar && slider) {
        // Bars that overlap the view lie on top of its content, which a fill would hide.
        if (pixelMetric(PM_ScrollView_ScrollBarOverlap, option, widget) == 0)
            fillBehindScrollBar(widget, painter);
        drawScrollKnob(*slider, scrollBarPart(*slider, SC_ScrollBarSlider), painter);
    } else if (control == CC_Slider && slider && slider->orientation == Qt::Horizontal) {
        // Fusion is asked for the tick marks alone; with the other parts left in, it would draw
        // its own groove and handle too. Vertical sliders go to Fusion entirely.
        QStyleOptionSlider ticks = *slider;
        ticks.subControls &= SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &ticks, painter, widget);
        drawSlider(*slider, subControlRect(control, option, SC_SliderHandle, widget), painter);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

QRect FlatStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                const QWidget* widget) const
{
    // The same rectangles that drawComplexControl paints from, so the visible knob is also the one
    // that callers find here.
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option); bar && control == CC_ScrollBar)
        return scrollBarPart(*bar, part);

    const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    return control == CC_ComboBox && part == SC_ComboBoxEditField ? rect.adjusted(3, 0, 0, 0) : rect;
}

QRect FlatStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    // 3 pixels on each side, which the 6 added for a line edit in sizeFromContents make up for.
    // Unframed ones keep their full width.
    return element == SE_LineEditContents && isFramed(option) ? rect.adjusted(3, 0, -3, 0) : rect;
}

QSize FlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                  const QWidget* widget) const
{
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    switch (type) {
    // These are lower limits: a control that Fusion makes higher stays so. Contents 60 wide give a
    // button of at least 84 by 26.
    case CT_PushButton: return size.expandedTo({contents.width() + 24, controlHeight + 2});
    case CT_ComboBox: return size.expandedTo({size.width() + 4, controlHeight});
    case CT_LineEdit: return size.expandedTo({size.width() + 6, controlHeight});
    // A width of 0 leaves Fusion's width alone.
    case CT_SpinBox: return size.expandedTo({0, controlHeight});
    default: return size;
    }
}

int FlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return 12;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return 15;
    case PM_ToolTipLabelFrameWidth: return 4;
    // The rows of a combo box also ask for this margin, and there it would leave a gap above and
    // below the list.
    case PM_MenuVMargin: return qobject_cast<const QMenu*>(widget) ? 4 : 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int FlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* result) const
{
    switch (hint) {
    case SH_EtchDisabledText:
    case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

} // namespace tovicut
