/*
 * Converts between text and numbers, with a fallback or a limit where a value does not fit.
 */
#include "base/numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tovicut {

double leadingNumber(const QString& text)
{
    static const QRegularExpression number(R"(^\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?))");
    // Without a match the capture is empty and reads as 0. `1e999` overflows to infinity, which
    // also becomes 0.
    const double value = number.match(text).capturedView(1).toDouble();
    return std::isfinite(value) ? value : 0;
}

int leadingInt(const QString& text)
{
    return truncatedInt(leadingNumber(text));
}

int truncatedInt(double value)
{
    using Limits = std::numeric_limits<int>;
    // Casting NaN or an out-of-range value to `int` is undefined, so 3e9 is first clamped to
    // 2147483647.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

QString numberText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString FormatByteSize(qint64 bytes)
{
    if (bytes <= 0)
        return "0 Bytes";

    static constexpr std::array units{" Bytes", " KB", " MB", " GB", " TB"};
    auto value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Stops at the last unit, however large the value: 1536 gives "1.50 KB", 2048 TB stays in TB.
    for (; value >= 1024 && unit + 1 < units.size(); ++unit)
        value /= 1024;
    return QString::number(value, 'f', 2) + units[unit];
}

} // namespace tovicut
