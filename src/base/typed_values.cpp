#include "base/typed_values.h"

#include "base/numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace tovicut {
namespace {

constexpr auto anyCase = QRegularExpression::CaseInsensitiveOption;

/// The number of a match's first group in the units of `plain`, which a number without a unit has. The second group
/// holds the unit, one of `units` in steps of `step`.
std::optional<double> scaledNumber(const QRegularExpressionMatch& match, const QString& units, QChar plain, double step)
{
    if (!match.hasMatch())
        return std::nullopt;
    const QString unit = match.captured(2).toLower();
    const auto power = units.indexOf(unit.isEmpty() ? plain : unit.front()) - units.indexOf(plain);
    return match.captured(1).toDouble() * std::pow(step, static_cast<double>(power));
}

} // namespace

std::optional<double> typedKilobits(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    static const QRegularExpression form(R"(^\s*(\d+(?:\.\d*)?|\.\d+)\s*(?:([km])(?:bit/s|b/s|bps)?)?\s*$)", anyCase);
    return scaledNumber(form.match(text), "km", 'k', 1000);
}

std::optional<double> typedMegabytes(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    static const QRegularExpression form(R"(^\s*(\d+(?:\.\d*)?|\.\d+)\s*(?:([kmgt])(?:i?b)?)?\s*$)", anyCase);
    return scaledNumber(form.match(text), "kmgt", 'm', 1024);
}

std::optional<double> typedSeconds(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // ffmpeg's minutes and seconds after a colon run to 59; its hours have no end.
    static const QRegularExpression clock(R"(^\s*(-?)(?:(\d+):)?([0-5]?\d):([0-5]?\d(?:\.\d*)?)\s*$)");
    static const QRegularExpression plain(R"(^\s*(-?)(\d+(?:\.\d*)?|\.\d+)\s*(s|ms|us)?\s*$)");
    if (const QRegularExpressionMatch match = clock.match(text); match.hasMatch()) {
        const double seconds =
            match.captured(2).toDouble() * 3600 + match.captured(3).toDouble() * 60 + match.captured(4).toDouble();
        return match.captured(1).isEmpty() ? seconds : -seconds;
    }
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString unit = match.captured(3);
    const double divisor = unit == "ms" ? 1e3 : unit == "us" ? 1e6 : 1;
    const double seconds = match.captured(2).toDouble() / divisor;
    return match.captured(1).isEmpty() ? seconds : -seconds;
}

int typedSide(const QString& text)
{
    return truncatedInt(std::round(leadingNumber(text) / 2) * 2);
}

QSize typedFrameSize(const QString& width, const QString& height)
{
    const QSize size(typedSide(width), typedSide(height));
    return size.isEmpty() ? QSize() : size;
}

} // namespace tovicut
