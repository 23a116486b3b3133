#include "base/typed_values.h"

#include "base/numbers.h"
#include "base/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

constexpr auto anyCase = QRegularExpression::CaseInsensitiveOption;

/// The text with each space of another kind as a plain one: a no-break space, pasted from a page or typed with the
/// Option key, is a space to whoever typed it, and ffmpeg's own reader would take none of them.
QString withPlainSpaces(const QString& text)
{
    QString plain = text;
    for (QChar& character : plain) {
        // The patterns below match only ASCII blanks with \s, so a no-break space left in the text
        // would make the whole match fail.
        if (character.isSpace())
            character = ' ';
    }
    return plain;
}

/// Nothing for a number beyond what a double holds, as a hundred thousand digits are.
std::optional<double> finite(std::optional<double> number)
{
    // Infinity and not-a-number both end here, so callers can compare and round the result without
    // testing for them.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

/// The text without one leading "+", which every reader takes as ffmpeg does: "+5" is 5 in every field.
QString withoutPlus(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A second sign keeps the plus in place, so "++5" and "+-5" still fail in the patterns, as
    // does a "+" alone.
    return trimmed.startsWith('+') && trimmed.size() > 1 && trimmed[1] != '+' && trimmed[1] != '-' ? trimmed.mid(1)
                                                                                                   : text;
}

/// The number of a match's first group in the units of `plain`, which a number without a unit has. The second group
/// holds the unit, one of `units` in steps of `step`.
std::optional<double> scaledNumber(const QRegularExpressionMatch& match, const QString& units, QChar plain, double step)
{
    if (!match.hasMatch())
        return std::nullopt;
    const QString unit = match.captured(2).toLower();
    // The power is the distance between two places in `units`. With "kmgt" and a plain 'm', "2 GB"
    // is 2 - 1 = 1 step up, or 2048, and "512k" is one step down, or 0.5. Each letter that a
    // pattern captures must therefore stand in `units`, in rising order.
    const auto power = units.indexOf(unit.isEmpty() ? plain : unit.front()) - units.indexOf(plain);
    return match.captured(1).toDouble() * std::pow(step, static_cast<double>(power));
}

} // namespace

std::optional<double> typedKilobits(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    if (text.trimmed().isEmpty())
        return 0;
    // The minus passes only before zeros and points, so "-0.0" is read and "-0.5" is refused. It
    // stays outside the captured group, which keeps the result from being a negative zero. "1.5M"
    // gives 1500.
    static const QRegularExpression form(
        R"(^\s*(?:-(?=[0.]+(?![\d.])))?(\d+(?:\.\d*)?|\.\d+)\s*(?:([km])(?:bit/s|b/s|bps)?)?\s*$)", anyCase);
    return finite(scaledNumber(form.match(withoutPlus(text)), "km", 'k', 1000));
}

std::optional<double> typedMegabytes(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    if (text.trimmed().isEmpty())
        return 0;
    static const QRegularExpression form(
        R"(^\s*(?:-(?=[0.]+(?![\d.])))?(\d+(?:\.\d*)?|\.\d+)\s*(?:([kmgt])(?:i?b)?)?\s*$)", anyCase);
    // "MB" and "MiB" mean the same here: both use steps of 1024, and the captured group holds only
    // the first letter.
    return finite(scaledNumber(form.match(withoutPlus(text)), "kmgt", 'm', 1024));
}

std::optional<double> typedSeconds(const QString& typed)
{
    const QString text = withoutPlus(withPlainSpaces(typed));
    if (text.trimmed().isEmpty())
        return 0;
    // ffmpeg's minutes and seconds after a colon run to 59; its hours have no end.
    static const QRegularExpression clock(R"(^\s*(-?)(?:(\d+):)?([0-5]?\d):([0-5]?\d(?:\.\d*)?)\s*$)");
    // A unit is read in any case, as those of every other kind are: "1.5 S" and "1500MS" are 1.5 seconds.
    static const QRegularExpression plain(R"(^\s*(-?)(\d+(?:\.\d*)?|\.\d+)\s*(s|ms|us)?\s*$)", anyCase);
    // The form with colons comes first, and a text without a colon falls through to the plain one.
    // "75:00" fits neither, since minutes end at 59.
    if (const QRegularExpressionMatch match = clock.match(text); match.hasMatch()) {
        // An absent hour leaves its group empty, which converts to 0: "2:03" is 0 + 120 + 3 = 123.
        const double seconds =
            match.captured(2).toDouble() * 3600 + match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
        // The sign is captured apart from the fields and applied to the whole sum, so
        // "-00:00:00.5" is -0.5 although its hours are zero.
        return finite(match.captured(1).isEmpty() ? seconds : -seconds);
    }
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString unit = match.captured(3).toLower();
    const double divisor = unit == "ms" ? 1e3 : unit == "us" ? 1e6 : 1;
    const double seconds = match.captured(2).toDouble() / divisor;
    return finite(match.captured(1).isEmpty() ? seconds : -seconds);
}

std::optional<qint64> typedCount(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    if (text.trimmed().isEmpty())
        return 0;
    // "-0" is 0 to whoever types it, and no other count has a sign.
    static const QRegularExpression form(R"(^\s*(?:-(?=0+\s*$))?(\d{1,18})\s*$)");
    // Eighteen digits at most stay below the limit of a qint64, about 9.2e18, so the conversion
    // cannot overflow. The minus before a zero is matched outside the group.
    const QRegularExpressionMatch match = form.match(withoutPlus(text));
    return match.hasMatch() ? std::optional(match.captured(1).toLongLong()) : std::nullopt;
}

std::optional<qint64> typedWholeNumber(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    if (text.trimmed().isEmpty())
        return 0;
    // "25.000000" is 25 exactly, as a program that stores every number with a fraction writes it.
    static const QRegularExpression form(R"(^\s*([-+]?\d{1,18})(?:\.0*)?\s*$)");
    // The sign is part of the group, so withoutPlus is not needed here. "25." and "25.000" are
    // whole, and "25.5" is refused.
    const QRegularExpressionMatch match = form.match(text);
    return match.hasMatch() ? std::optional(match.captured(1).toLongLong()) : std::nullopt;
}

std::optional<double> typedDecimal(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    if (text.trimmed().isEmpty())
        return 0;
    // A ratio is the number that it makes, as ffmpeg evaluates one: "3/2" is 1.5, and "1/0" none.
    static const QRegularExpression form(R"(^\s*([-+]?(?:\d+(?:\.\d*)?|\.\d+))(?:\s*/\s*(\d+(?:\.\d*)?|\.\d+))?\s*$)");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Without a second number the divisor is 1. Only the first number may have a sign, and a
    // divisor of zero is refused before the division.
    const double divisor = match.captured(2).isEmpty() ? 1 : match.captured(2).toDouble();
    return divisor == 0 ? std::nullopt : finite(match.captured(1).toDouble() / divisor);
}

std::optional<int> typedSide(const QString& text)
{
    constexpr qint64 mostPixels = 1 << 20; // Far beyond any picture, and far within an int
    const std::optional<qint64> pixels = typedCount(text);
    // The limit is tested on the 64-bit value, before the cast to int could cut it off. An empty
    // text passes as 0.
    if (!pixels || *pixels > mostPixels)
        return std::nullopt;
    return static_cast<int>(*pixels);
}

std::optional<double> typedLevel(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    static const QRegularExpression form(R"(^\s*([1-6])(?:\.?([0-3]))?\s*$)");
    // The point may be left out: "31" and "3.1" both give 3.1. "4" leaves the second group empty,
    // which converts to 0.
    const QRegularExpressionMatch match = form.match(withoutPlus(text));
    if (!match.hasMatch())
        return std::nullopt;
    const int major = match.captured(1).toInt();
    const int minor = match.captured(2).toInt();
    // Level 1 has three steps beyond the first, the others two.
    if (minor > (major == 1 ? 3 : 2))
        return std::nullopt;
    return major + minor / 10.0;
}

std::optional<double> typedFrameRate(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    static const QRegularExpression form(
        R"(^\s*(\d+(?:\.\d*)?|\.\d+)(?:/(\d+(?:\.\d*)?))?\s*(?:fps(?:\s+[A-Za-z][A-Za-z ]*)?)?\s*$)", anyCase);
    // Words follow the unit, as in "25fps PAL": "25 kHz" is no frame rate.
    const QRegularExpressionMatch match = form.match(withoutPlus(text));
    if (!match.hasMatch())
        return std::nullopt;
    // "30000/1001" gives about 29.97. A zero divisor is refused, but a rate of 0 is not, so
    // callers that divide by the result must test for it.
    const double divisor = match.captured(2).isEmpty() ? 1 : match.captured(2).toDouble();
    if (divisor <= 0)
        return std::nullopt;
    return finite(match.captured(1).toDouble() / divisor);
}

std::optional<qint64> typedHertz(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    static const QRegularExpression form(R"(^\s*(\d{1,9})\s*(?:hz)?\s*$)", anyCase);
    if (const QRegularExpressionMatch match = form.match(withoutPlus(text)); match.hasMatch())
        return match.captured(1).toLongLong();
    // In kHz a rate may have a fraction, such as 44.1, as long as it is a whole number of Hz.
    static const QRegularExpression kilohertz(R"(^\s*(\d{1,6}(?:\.\d{0,3})?|\.\d{1,3})\s*k(?:hz)?\s*$)", anyCase);
    const QRegularExpressionMatch match = kilohertz.match(withoutPlus(text));
    // Three digits at most after the point make the product a whole number of Hz, and rounding
    // removes the binary error of the fraction: "44.1k" gives 44100.
    return match.hasMatch() ? std::optional(std::llround(match.captured(1).toDouble() * 1000)) : std::nullopt;
}

bool isTypedTag(const QString& text)
{
    // Blanks count among the four characters, so the text is neither trimmed nor changed: "abc "
    // is a tag and " abcd" is not.
    static const QRegularExpression form(R"(^[\x20-\x7e]{4}$)");
    return form.match(text).hasMatch();
}

std::optional<qint64> typedSliceCount(const QString& typed)
{
    static const QRegularExpression word(R"(\s+slices?\s*$)", anyCase);
    const QString text = withPlainSpaces(typed);
    // The word goes only with a blank before it: "4 slices" becomes "4", while "4slices" stays
    // whole and is refused as a count.
    return typedCount(QString(text).remove(word));
}

bool isTypedPartitions(const QString& typed)
{
    static const QRegularExpression form(
        R"(^\s*(?:all|none|(?:part)?[ipb][48]x[48](?:\s*[+,]\s*(?:part)?[ipb][48]x[48])*)\s*$)", anyCase);
    static const QRegularExpression known(R"((?:part)?(i4x4|i8x8|p4x4|p8x8|b8x8))", anyCase);
    const QString text = withPlainSpaces(typed);
    // This checks the shape of the list, and that "all" or "none" stands alone. The loop then
    // checks the names: "b4x4" has the right shape, but b8x8 is the only b partition known.
    if (!form.match(text).hasMatch())
        return false;
    // Each name is one that x264 knows: "pb4x4" is none.
    for (const QString& name : text.split(QRegularExpression("[+,]"))) {
        const QString part = name.trimmed();
        if (!sameText(part, "all") && !sameText(part, "none") && !known.match(part).hasMatch())
            return false;
        // The pattern searches anywhere in the name, so the length shows that it covered all of
        // it, with the "part" prefix where there is one.
        if (const auto match = known.match(part); match.hasMatch() && match.capturedLength() != part.size())
            return false;
    }
    return true;
}

bool isTypedTimecode(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    // Minutes and seconds run to 59; what lies beyond is no time of a clock, which ffmpeg would carry into the next.
    static const QRegularExpression form(R"(^\s*(\d{1,2}:[0-5]?\d:[0-5]?\d[:;.]\d{1,2})?\s*$)");
    return form.match(text).hasMatch();
}

QString timecodeText(const QString& typed)
{
    const QString text = withPlainSpaces(typed);
    static const QRegularExpression form(R"(^\s*(\d+):(\d+):(\d+)([:;.])(\d+)\s*$)");
    const QRegularExpressionMatch match = form.match(text);
    // A text of another shape comes back trimmed rather than empty, so nothing that was typed is
    // lost.
    if (!match.hasMatch())
        return text.trimmed();
    const auto field = [&match](int group) { return match.captured(group).rightJustified(2, '0'); };
    // The typed separator is kept, because timecodeMisfit reads from it whether frames are
    // dropped: "1:0:0;5" becomes "01:00:00;05".
    return field(1) + ':' + field(2) + ':' + field(3) + match.captured(4) + field(5);
}

// Gives the reason why a timecode cannot go with the frame rate, or an empty text when there is no
// objection. A text that is no timecode, or a rate that is not positive, also gives an empty text,
// so the form has to be checked with isTypedTimecode.
QString timecodeMisfit(const QString& text, double rate)
{
    static const QRegularExpression form(R"(^\s*\d+:\d+:\d+([:;.])(\d+)\s*$)");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || rate <= 0)
        return {};
    const bool drops = match.captured(1) != ":";
    // The tolerance lets a rounded 29.97 count as 30000/1001, while 30 is 0.03 away and does not.
    const bool dropRate = std::abs(rate - 30000.0 / 1001) < 0.01 || std::abs(rate - 60000.0 / 1001) < 0.01;
    if (drops && !dropRate)
        return QString("Frames are dropped only at 29.97 or 59.94 frames a second, and this picture has %1: type a "
                       "colon before the frames.")
            .arg(numberText(std::round(rate * 1000) / 1000));
    const int frames = match.captured(2).toInt();
    // A fractional rate numbers its frames up to the next whole one: 29.97 gives 30, so 29 is the
    // last frame. Taking off 0.01 first keeps a rate such as 25.005 at 25 instead of 26.
    if (const int perSecond = static_cast<int>(std::ceil(rate - 0.01)); frames >= perSecond)
        return QString("A second of this picture has %1 frames, numbered from 0 to %2.")
            .arg(perSecond)
            .arg(perSecond - 1);
    return {};
}

QSize typedFrameSize(const QString& width, const QString& height)
{
    const QSize size(typedSide(width).value_or(0), typedSide(height).value_or(0));
    // A side that is missing, refused or 0 makes the whole size invalid, so a caller never gets
    // half a size.
    return size.isEmpty() ? QSize() : size;
}

std::optional<double> typedNumberOf(TypedKind kind, const QString& text)
{
    // Widens the whole-number results to double and passes a refusal on as it is.
    const auto number = [](const auto& read) { return read ? std::optional<double>(*read) : std::nullopt; };
    switch (kind) {
    case TypedKind::Count: return number(typedCount(text));
    case TypedKind::Whole: return number(typedWholeNumber(text));
    case TypedKind::Decimal: return typedDecimal(text);
    case TypedKind::Kilobits: return typedKilobits(text);
    case TypedKind::Megabytes: return typedMegabytes(text);
    case TypedKind::Seconds: return typedSeconds(text);
    case TypedKind::Side: return number(typedSide(text));
    case TypedKind::Level: return typedLevel(text);
    case TypedKind::FrameRate: return typedFrameRate(text);
    case TypedKind::Hertz: return number(typedHertz(text));
    // A tag has no value of its own; the 0 only says that it was accepted, and a rule for tags
    // must have 0 in its range.
    case TypedKind::Tag: return isTypedTag(text) ? std::optional(0.0) : std::nullopt;
    case TypedKind::Timecode: {
        if (!isTypedTimecode(text))
            return std::nullopt;
        const QStringList parts = text.trimmed().split(':');
        // The frames after a colon or a semicolon do not count: "01:00:10:12" gives 3610, and in
        // "01:00:10;12" the third part is "10;12", from which leadingNumber takes 10. An empty
        // text has one part and gives 0.
        return parts.size() < 3 ? 0 : parts[0].toDouble() * 3600 + parts[1].toDouble() * 60 + leadingNumber(parts[2]);
    }
    }
    return std::nullopt;
}

bool isTyped(TypedKind kind, const QString& text)
{
    return typedNumberOf(kind, text).has_value();
}

bool isTyped(const TypedRule& rule, const QString& text)
{
    // This comes before the reading because many kinds read an empty text as 0, which would then
    // be judged by the range instead of by takesEmpty.
    if (text.trimmed().isEmpty())
        return rule.takesEmpty;
    if (rule.standIn && sameText(text.trimmed(), rule.standIn))
        return true;
    const std::optional<double> number = typedNumberOf(rule.kind, text);
    // Both ends of the range are allowed.
    return number && *number >= rule.least && *number <= rule.most;
}

std::optional<double> typedNumberOf(const TypedRule& rule, const QString& text)
{
    if (text.trimmed().isEmpty() || (rule.standIn && sameText(text.trimmed(), rule.standIn)) || !isTyped(rule, text))
        return std::nullopt;
    return typedNumberOf(rule.kind, text);
}

QString howToType(const TypedRule& rule)
{
    // An end of the range beyond this magnitude counts as no limit and is left out of the hint.
    constexpr double endless = 1e300;
    QString how = howToType(rule.kind);
    // The examples of the kind are numbers that this field takes, or else the ends of its range.
    const auto takes = [&rule](double number) { return number >= rule.least && number <= rule.most; };
    const auto example = [&](double usual, double other) {
        // The first choice that the field accepts wins; failing both, an end of the range serves
        // as the example.
        return takes(usual) ? usual : takes(other) ? other : rule.least > -endless ? rule.least : rule.most;
    };
    // For a range of 0 to 51, 16 fits and -1 does not, so the hint names 16 and 51. For 1 to 10 it
    // names 1 and 10.
    if (rule.kind == TypedKind::Whole && !(takes(16) && takes(-1))) {
        const double first = example(16, rule.least);
        const double second = example(-1, rule.most);
        how = first == second ? QString("Type a whole number, such as %1.").arg(numberText(first))
                              : QString("Type a whole number, such as %1 or %2.")
                                    .arg(numberText(std::min(first, second)), numberText(std::max(first, second)));
    } else if (rule.kind == TypedKind::Count && !takes(250)) {
        // The nearest accepted number to 250 is shown: a range of 1 to 64 gives 64. The clamp
        // needs a least value that is not above the most.
        how = QString("Type a whole number with digits alone, such as %1.")
                  .arg(numberText(std::clamp(250.0, rule.least, rule.most)));
    } else if (rule.kind == TypedKind::Decimal && !takes(1.5)) {
        // A range of 0 to 1 gives its middle, 0.5. With one end open, 0.5 is tried, then 0, then
        // the end that exists.
        const double middle = rule.least > -endless && rule.most < endless ? (rule.least + rule.most) / 2 : 0.5;
        how = QString("Type a number with a point for its fraction, such as %1.").arg(numberText(example(middle, 0)));
    }
    const bool fromLeast = rule.least > -endless;
    const bool toMost = rule.most < endless;
    if (fromLeast && toMost)
        how += QString(" It lies between %1 and %2.").arg(numberText(rule.least), numberText(rule.most));
    else if (fromLeast)
        how += QString(" It is at least %1.").arg(numberText(rule.least));
    else if (toMost)
        how += QString(" It is at most %1.").arg(numberText(rule.most));
    if (rule.standIn)
        how += QString(" \"%1\" stands for none.").arg(rule.standIn);
    return how;
}

QString howToType(TypedKind kind)
{
    // The examples 16, -1, 250 and 1.5 are tested against the range in the overload for a rule, so
    // a change to them here has to be made there too.
    switch (kind) {
    case TypedKind::Count: return "Type a whole number with digits alone, such as 250.";
    case TypedKind::Whole: return "Type a whole number, such as 16 or -1.";
    case TypedKind::Decimal: return "Type a number with a point for its fraction, such as 1.5.";
    case TypedKind::Kilobits: return "Type it in kbit/s, such as 1500, or with k or M, such as 1500k or 1.5M.";
    case TypedKind::Megabytes: return "Type it in MB, such as 700, or with its unit, such as 700 MB or 2 GB.";
    case TypedKind::Seconds:
        return "Type it in seconds, such as 1.5 or -0.5, as a time such as 00:00:01.5, or with s, ms or us, such as "
               "1500ms.";
    case TypedKind::Side: return "Type the number of pixels with digits alone, such as 1280.";
    case TypedKind::Level: return "Type a level of H.264, such as 3.1 or 4.";
    case TypedKind::FrameRate:
        return "Type frames a second, such as 25 or 29.97, or as a fraction, such as 30000/1001.";
    case TypedKind::Hertz: return "Type it in Hz with digits alone, such as 48000.";
    case TypedKind::Tag: return "Type four letters or digits, such as XVID.";
    case TypedKind::Timecode:
        return "Type hours, minutes, seconds and frames, such as 01:00:00:00, or with a semicolon before the frames "
               "where they are dropped, such as 01:00:00;00.";
    }
    return {};
}

} // namespace tovicut
