/*
 * Builds the pages for a watermark, a rendered timecode and drawn text, all of which edit the same
 * kind of filter record. Rows write their fields directly, and small functions over the record add
 * what a field cannot say: a start time that follows the timecode type, a font name that matches
 * the menu, or the reason why a row is greyed. A reason left empty means that the row can be used.
 */
#include "base/translations.h"
#include "media/input_file_types.h"
#include "model/timecode.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace tovicut {
namespace {

using F = FilterObject;

constexpr int positionField = 12;

Row positionMenu(const QString& name, int F::*position)
{
    using namespace Translations;
    // The watermark and the timecode both take their rows from here, so the same stored number
    // means the same place in each. Reordering the rows would move the overlays of jobs already
    // saved.
    return menu(name, Label_Position, position,
                {Option_PositionTL, Option_PositionTR, Option_PositionMM, Option_PositionBL, Option_PositionBR});
}

void resetTimecodeStart(F& filter)
{
    // Replaces even a start time that the user has typed, since the default goes with the newly
    // chosen type. It reads the type from the filter, so the menu has to store its row first.
    filter.RenderTimeCodeStart = defaultTimecodeStart(filter.RenderTimecodeType);
}

/// Qt tells two makes of a family apart as "Courier [Adobe]", a name by which ffmpeg finds no font.
QString withoutFoundry(const QString& family)
{
    return family.section(" [", 0, 0);
}

QStringList fontRows()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        families << withoutFoundry(family);
    // With the make cut off, two makes of Courier give the same row twice; one is kept.
    families.removeDuplicates();
    return families;
}

/// The filter's own family or, when that is not installed, the one that stands in for it.
QString fontInUse(const F& filter)
{
    // QFontInfo describes the font that Qt really matched, not the one asked for. The make is cut
    // off here too, so that the name equals a row of fontRows().
    return withoutFoundry(QFontInfo(QFont(filter.DrawTextFont)).family());
}

QString unlessBox(const F& filter)
{
    return filter.DrawTextBox ? "" : "Only a box around the text has a border and a colour.";
}

Row textColour(const QString& name, const QString& caption, QColor F::*colour)
{
    return colourWell(name, caption, colour, "Choose a Font color");
}

} // namespace

Page watermarkPage()
{
    return {
        fileChooser("Convert_FilterWatermarkFileDisplay", "PushButton5", "Load WaterMark", &F::WatermarkFile)
            .dialog("Select a PNG file", watermarkFileTypes())
            .keepsNameIn(&F::WatermarkFileDisplay),
        unavailableWhen(positionMenu("Convert_FilterWatermarkPosition", &F::WatermarkPosition),
                        [](const F& filter) {
                            // Looks at the loaded file itself, not at the display name kept beside
                            // it.
                            return filter.WatermarkFile.isEmpty() ? "Only a loaded watermark has a place." : "";
                        }),
    };
}

Page renderTimecodePage()
{
    // Font sizes run from 6 to 10 and then from 12 to 40 in twos.
    return {
        menu("Convert_FilterRenderTimecodeType", "Timecode Type :", &F::RenderTimecodeType,
             {"25fps non drop frame", "30fps drop frame"})
            .then(resetTimecodeStart),
        textField("Convert_FilterRenderTimeCodeStart", "Start Time :", &F::RenderTimeCodeStart)
            .reads(TypedKind::Timecode),
        positionMenu("Convert_FilterRenderTimecodePos", &F::RenderTimecodePos),
        textMenu("Convert_FilterRenderTimecodeFontSize", "Font Size :", &F::RenderTimecodeFontSize,
                 numberRows(6, 10) + numberRows(12, 40, 2)),
    };
}

Page drawTextPage()
{
    // Without the box, only its border width and its colour are greyed; the shadow rows stay
    // usable.
    return {
        textField("Convert_FilterDrawTextText", {}, &F::DrawTextText).leftAligned(),
        slider("Convert_FilterDrawTextAlpha", "Transparency :", &F::DrawTextAlpha),
        textMenu("Convert_FilterDrawTextFont", "Font :", &F::DrawTextFont, fontRows()).shownAs(fontInUse),
        textMenu("Convert_FilterDrawTextSize", "Size :", &F::DrawTextSize, numberRows(4, 100, 2)),
        textColour("Convert_FilterDrawTextColor", "Color :", &F::DrawTextColor),
        slider("Convert_FilterDrawTextBoxBorderW", "Border Width :", &F::DrawTextBoxBorderW)
            .range(typed::textShadow)
            .unavailableWhen(unlessBox),
        slider("Convert_FilterDrawTextShadowX", "Shadow Position X :", &F::DrawTextShadowX).range(typed::textShadow),
        slider("Convert_FilterDrawTextShadowY", "Shadow Position Y :", &F::DrawTextShadowY).range(typed::textShadow),
        textColour("Convert_FilterDrawTextShadowColor", "Shadow Color :", &F::DrawTextShadowColor),
        check("Convert_FilterDrawTextBox", "Draw a box around tex", &F::DrawTextBox).indented(),
        unavailableWhen(textColour("Convert_FilterDrawTextBoxColor", "Box Color :", &F::DrawTextBoxColor), unlessBox),
        textField("Convert_FilterDrawTextPosX", "Position X :", &F::DrawTextPosX).leftAligned().width(positionField),
        textField("Convert_FilterDrawTextPosY", "Position Y :", &F::DrawTextPosY).leftAligned().width(positionField),
    };
}

} // namespace tovicut
