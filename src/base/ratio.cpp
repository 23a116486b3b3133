#include "base/ratio.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tovicut {
namespace {

/// The best ratio whose terms do not pass `most`, as ffmpeg reduces the ratio that "-aspect" is given.
Ratio reduced(qint64 num, qint64 den, qint64 most)
{
    if (num <= 0 || den <= 0)
        return {};
    const qint64 divisor = std::gcd(num, den);
    num /= divisor;
    den /= divisor;
    if (num <= most && den <= most)
        return {num, den};

    // Continued fractions, up to the last convergent within `most`, or the half-way one past it where that is nearer.
    Ratio before{0, 1};
    Ratio last{1, 0};
    while (den != 0) {
        const qint64 whole = num / den;
        const qint64 rest = num - den * whole;
        const qint64 nextNum = whole * last.num + before.num;
        const qint64 nextDen = whole * last.den + before.den;
        if (nextNum > most || nextDen > most) {
            qint64 part = whole;
            if (last.num != 0)
                part = (most - before.num) / last.num;
            if (last.den != 0)
                part = std::min(part, (most - before.den) / last.den);
            if (den * (2 * part * last.den + before.den) > num * last.den)
                last = {part * last.num + before.num, part * last.den + before.den};
            break;
        }
        before = last;
        last = {nextNum, nextDen};
        num = den;
        den = rest;
    }
    return last;
}

/// ffmpeg's nearest ratio of a real number, with terms up to `most`.
Ratio ratioNear(double value, qint64 most)
{
    if (!(value > 0) || !std::isfinite(value))
        return {};
    int exponent = 0;
    std::frexp(value, &exponent);
    const qint64 den = qint64{1} << (62 - std::max(exponent - 1, 0));
    return reduced(static_cast<qint64>(std::floor(value * static_cast<double>(den) + 0.5)), den, most);
}

} // namespace

Ratio Ratio::of(qint64 num, qint64 den)
{
    if (num <= 0 || den <= 0)
        return {};
    const qint64 divisor = std::gcd(num, den);
    return {num / divisor, den / divisor};
}

Ratio Ratio::parse(const QString& text)
{
    // "-aspect" holds a ratio to terms of 255, as ffmpeg reads it.
    constexpr qint64 most = 255;
    static const QRegularExpression pair(R"(^\s*(\d+)\s*[:/]\s*(\d+)\s*$)");
    if (const QRegularExpressionMatch match = pair.match(text); match.hasMatch())
        return reduced(match.captured(1).toLongLong(), match.captured(2).toLongLong(), most);
    bool isNumber = false;
    const double value = text.trimmed().toDouble(&isNumber);
    return isNumber ? ratioNear(value, most) : Ratio();
}

} // namespace tovicut
