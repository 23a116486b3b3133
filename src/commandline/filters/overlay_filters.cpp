#include "commandline/filters/overlay_filters.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "commandline/state/filter_text.h"
#include "commandline/state/stored_line.h"
#include "model/typed_fields.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace tovicut {
namespace {

struct Place {
    const char* timecodeX;
    const char* timecodeY;
    const char* watermark;
};

/// Top left, top right, centre, bottom left, bottom right.
constexpr Place places[] = {
    {"20", "20", "10:10"},
    {"main_w-130", "20", "main_w-overlay_w-10:10"},
    {"(main_w/2)-60", "(main_h/2)-10", "main_w/2-overlay_w/2:main_h/2-overlay_h/2"},
    {"20", "main_h-20", "10:main_h-overlay_h-10"},
    {"main_w-130", "main_h-20", "main_w-overlay_w-10:main_h-overlay_h-10"},
};

const Place* placeAt(int row)
{
    return row >= 0 && row < std::ssize(places) ? &places[row] : nullptr;
}

enum class TimecodeRate { Pal, Ntsc };

/// The number typed, as drawtext reads numbers; none for an empty field, which leaves drawtext its own. The builder
/// refuses a text that the field does not take.
QString typedText(const QString& text, const TypedRule& rule)
{
    const std::optional<double> number = typedNumberOf(rule, text);
    return number ? numberText(*number) : QString();
}

/// A position as drawtext reads it: a number is written as the reader takes it, an expression as it stands.
QString positionText(const QString& text)
{
    if (const std::optional<double> number = typedDecimal(text); number && isTextPosition(text))
        return numberText(*number);
    return isTextPosition(text) ? text.trimmed() : QString();
}

QString colourText(const QColor& colour, int opacity)
{
    return colour.name().replace('#', "0x") + '@' + numberText(opacity / 100.0);
}

QString filledIn(const QString& typed, const QString& otherwise)
{
    return typed.trimmed().isEmpty() ? otherwise : typed;
}

QString fadeFilter(const BuildState& build, const FilterObject& filter, const QString& direction, double start,
                   double length)
{
    FilterText fade("fade");
    fade.text("t", direction);
    // Only a picture with a transparency has an alpha to fade. Others fade their colours as before.
    if (filter.FadeAlpha > 0)
        fade.flag("alpha", true);

    // One line converts each source of a disc, and each fades out at its own end.
    if (build.is<DvdRequest>() && direction == "out")
        return fade.number("d", length).toString() + ":st=" + dvdSourceEndLess(length);
    // Copied timestamps can begin anywhere, so that only a count of frames tells how far the video has come.
    const double rate = leadingNumber(build.job.VideoFPS);
    if (build.clock.copiesTimestamps && rate > 0)
        fade.number("s", std::round(start * rate)).number("n", std::max(std::round(length * rate), 1.0));
    else
        fade.number("st", std::round(start * 1000) / 1000).number("d", length);
    return fade.toString();
}

} // namespace

bool isTextPosition(const QString& text)
{
    if (text.trimmed().isEmpty() || isTyped(typed::textPosition, text))
        return true;
    // drawtext evaluates a fraction of a pixel as it does "3/2" or "-0.4": "0.4" is one as well, and draws nothing of a
    // text placed beyond the picture. It holds the place in 32 bits and adds the text's size and border to it: from
    // about 2^31 less the text's width the sum wraps round, and 5.1 crashes drawing it.
    if (const std::optional<double> number = typedDecimal(text))
        return std::abs(*number) <= farthestTextPosition;
    // A division by nothing places the text at no pixel at all.
    static const QRegularExpression byZero(R"(/\s*(?:0+\.?0*|\.0+)(?![\d.]))");
    if (byZero.match(text).hasMatch())
        return false;
    static const QRegularExpression expression(
        R"(^[\s\d.+\-*/()]*(?:(?:main_w|main_h|text_w|text_h|line_h|ascent|descent|max_glyph_[adhw]|tw|th|lh|w|h|W|H|x|y|n|t)(?![\w])[\s\d.+\-*/()]*)*$)");
    // An expression holds a name or an operator: "1_000" or "abc" is none, and neither is a number beyond the picture.
    static const QRegularExpression operatorOrName(R"([a-zA-Z+\-*/()])");
    return expression.match(text).hasMatch() && operatorOrName.match(text.trimmed()).hasMatch();
}

QString timecodeFilter(const FilterObject& filter)
{
    const auto rate = static_cast<TimecodeRate>(filter.RenderTimecodeType);
    if (rate != TimecodeRate::Pal && rate != TimecodeRate::Ntsc)
        return {};

    // A ";" asks for dropped frames, which only NTSC has.
    QString start = timecodeText(filledIn(filter.RenderTimeCodeStart, "00:00:00:00"));
    if (rate == TimecodeRate::Pal)
        start.replace(';', ':');

    FilterText timecode("drawtext");
    timecode.text("fontsize", typedText(filter.RenderTimecodeFontSize, typed::fontSize))
        .text("font", "Tahoma")
        .text("timecode", start)
        .number("r", rate == TimecodeRate::Pal ? 25 : 30);
    if (const Place* place = placeAt(filter.RenderTimecodePos))
        timecode.text("x", place->timecodeX).text("y", place->timecodeY);
    return timecode.text("fontcolor", "white").flag("box", true).text("boxcolor", "0x00000000@1").toString();
}

QString drawTextFilter(const FilterObject& filter)
{
    if (filter.DrawTextText.isEmpty())
        return {};

    FilterText drawing("drawtext");
    drawing.text("font", filter.DrawTextFont)
        .text("fontsize", typedText(filter.DrawTextSize, typed::fontSize))
        .text("fontcolor", colourText(filter.DrawTextColor, filter.DrawTextAlpha))
        .text("expansion", "none") // Else a "%" starts a function
        .text("text", filter.DrawTextText)
        .text("x", filledIn(positionText(filter.DrawTextPosX), "0"))
        .text("y", filledIn(positionText(filter.DrawTextPosY), "0"))
        .number("shadowx", filter.DrawTextShadowX)
        .number("shadowy", filter.DrawTextShadowY)
        .text("shadowcolor", colourText(filter.DrawTextShadowColor, filter.DrawTextAlpha));
    if (filter.DrawTextBox) {
        drawing.flag("box", true)
            .text("boxcolor", colourText(filter.DrawTextBoxColor, filter.DrawTextAlpha))
            .number("borderw", filter.DrawTextBoxBorderW);
    }
    return drawing.toString();
}

void addWatermark(BuildState& build, const FilterObject& filter)
{
    if (filter.WatermarkFile.isEmpty())
        return;

    FilterText picture("movie");
    picture.file("filename", filter.WatermarkFile);
    // Left to choose the format, ffmpeg would take a "%d" in the path for the counter of a sequence.
    if (endsWithText(filter.WatermarkFile, ".png"))
        picture.text("f", "png_pipe");
    if (const Place* place = placeAt(filter.WatermarkPosition))
        build.videoGraph.appendOverlay(picture.toString(), place->watermark);
    build.addFilterStatus("Watermark");
}

/// The length of each picture that a fade counts back from: each source's of a disc, which are titles of their own,
/// and otherwise the whole output's.
std::vector<double> fadedSeconds(const BuildState& build)
{
    return build.is<DvdRequest>() ? build.plan.VOBSeconds : std::vector<double>{build.clock.seconds};
}

/// A fade longer than the picture leaves it dark all through, as ffmpeg writes it: the job says so. Each title of a
/// disc is faded within its own length, and a fade that one of them cannot hold is refused.
void refuseOverlongFade(BuildState& build, const char* name, double seconds)
{
    const std::vector<double> lengths = fadedSeconds(build);
    const double length = lengths.empty() ? 0 : std::ranges::min(lengths);
    if (seconds < 0)
        build.refuse(QString("A video %1 of %2 s is no length.").arg(name, numberText(seconds)),
                     "Type the length of the fade in seconds, such as 1.5, or 0 for none.");
    else if (length > 0 && seconds > length && !build.is<DvdRequest>())
        build.plan.StatusVideoNotes << QString("The video %1 of %2 s is longer than the %3 s that it fades: the "
                                               "picture is dimmed all through.")
                                           .arg(name, numberText(seconds), numberText(std::round(length * 100) / 100));
    else if (length > 0 && seconds > length)
        build.refuse(QString("The video %1 of %2 s is longer than the %3 s that it fades.")
                         .arg(name, numberText(seconds), numberText(std::round(length * 100) / 100)),
                     QString("Choose a fade of %1 s or less.").arg(numberText(std::floor(length * 100) / 100)));
}

void addVideoFades(BuildState& build, const FilterObject& filter)
{
    refuseOverlongFade(build, "fade in", filter.FadeIn);
    refuseOverlongFade(build, "fade out", filter.FadeOut);
    if (filter.FadeIn > 0) {
        build.videoGraph.append(fadeFilter(build, filter, "in", 0, filter.FadeIn));
        build.addFilterStatus("Fade In");
    }
    // With an unknown length the fade would begin at once, and leave everything after it black.
    if (const std::vector<double> lengths = fadedSeconds(build);
        filter.FadeOut > 0 && !lengths.empty() && std::ranges::min(lengths) > 0) {
        const double start = std::max(build.clock.seconds - filter.FadeOut, 0.0);
        build.videoGraph.append(fadeFilter(build, filter, "out", start, filter.FadeOut));
        build.addFilterStatus("Fade Out");
    }
    // ffmpeg's fade takes its alpha as a switch and refuses a share of it, such as 0.6, on both versions: a percentage
    // above 0 fades the whole alpha.
    constexpr int wholeAlpha = 100;
    if (filter.FadeAlpha > 0 && filter.FadeAlpha != wholeAlpha && (filter.FadeIn > 0 || filter.FadeOut > 0))
        build.plan.StatusVideoNotes << QString("A fade alpha of %1 % fades the whole alpha: ffmpeg fades a picture's "
                                               "transparency or leaves it.")
                                           .arg(filter.FadeAlpha);
}

} // namespace tovicut
