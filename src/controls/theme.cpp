/*
 * Sets the program's style, font and colours from two tables, one light and one dark. paletteOf
 * turns either table into a full Qt palette, so the looks differ in their tables and not in how
 * roles are assigned. The application gets the light palette, while tool tips and the widgets
 * passed to applyDarkLook get the dark one.
 */
#include "controls/theme.h"

#include "controls/flat_style.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace tovicut {
namespace {

constexpr int textHeight = 12;

// The colours that change with the look. Accent, shadow and the text on a highlight are the same
// in both and are set in paletteOf.
struct Look {
    QColor window;
    QColor field;
    QColor alternateRow;
    QColor button;
    QColor outline;
    QColor text;
    QColor faintText;
    QColor link;
};

constexpr Look lightLook{.window{238, 238, 240},
                         .field{255, 255, 255},
                         .alternateRow{245, 246, 248},
                         .button{252, 252, 253},
                         .outline{190, 191, 196},
                         .text{34, 35, 38},
                         .faintText{150, 151, 156},
                         .link{24, 98, 196}};

constexpr Look darkLook{.window = Colours::darkWindow,
                        .field{31, 32, 34},
                        .alternateRow{38, 39, 42},
                        .button{74, 76, 81},
                        .outline{96, 98, 104},
                        .text{245, 245, 245},
                        .faintText{146, 148, 153},
                        .link{122, 182, 255}};

QPalette paletteOf(const Look& look)
{
    QPalette palette;
    palette.setColor(QPalette::Window, look.window);
    palette.setColor(QPalette::Base, look.field);
    palette.setColor(QPalette::AlternateBase, look.alternateRow);
    palette.setColor(QPalette::Button, look.button);
    palette.setColor(QPalette::Light, look.button);
    palette.setColor(QPalette::Midlight, look.window);
    palette.setColor(QPalette::Mid, look.outline);
    palette.setColor(QPalette::Dark, look.outline);
    palette.setColor(QPalette::Shadow, Colours::shadow);
    palette.setColor(QPalette::Highlight, Colours::accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Link, look.link);
    palette.setColor(QPalette::LinkVisited, look.link);
    palette.setColor(QPalette::PlaceholderText, look.faintText);
    // Tool tips are dark in both looks, so these two roles read darkLook and not the look passed
    // in.
    palette.setColor(QPalette::ToolTipBase, darkLook.field);
    palette.setColor(QPalette::ToolTipText, darkLook.text);
    // setColor without a group writes the active, inactive and disabled colours alike. The
    // disabled ones therefore have to come after the general ones, or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, look.text);
        palette.setColor(QPalette::Disabled, role, look.faintText);
    }
    // A disabled field takes the colour of the window around it, and its selection turns grey.
    palette.setColor(QPalette::Disabled, QPalette::Base, look.window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, look.faintText);
    return palette;
}

} // namespace

void applyTheme()
{
    // QApplication takes ownership of the style.
    QApplication::setStyle(new FlatStyle);
    QApplication::setPalette(paletteOf(lightLook));
    QApplication::setFont(fontOfSize(textHeight));
    QToolTip::setPalette(paletteOf(darkLook));
}

void applyDarkLook(QWidget* widget)
{
    // Qt passes the palette on to child widgets, but by default not to child windows: a dialog
    // opened from this widget needs its own call.
    widget->setPalette(paletteOf(darkLook));
}

QFont fontOfSize(int pixels, QFont::Weight weight)
{
    // Starts from the application's font, so the family is kept. During applyTheme that is still
    // the font from before the theme, later the one set there.
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace tovicut
