#pragma once

#include <QSize>
#include <QString>

namespace tovicut {

/// A ratio of whole numbers in its lowest terms: the shape of a pixel or of a picture. 0:1 where it is not known.
struct Ratio {
    qint64 num = 0;
    qint64 den = 1;

    [[nodiscard]] static Ratio of(qint64 num, qint64 den);
    /// "16:9", "64/45" or "1.85"; not known for any other text.
    [[nodiscard]] static Ratio parse(const QString& text);
    [[nodiscard]] static Ratio ofSize(QSize size) { return of(size.width(), size.height()); }

    [[nodiscard]] bool isKnown() const { return num > 0 && den > 0; }
    [[nodiscard]] double value() const { return isKnown() ? double(num) / double(den) : 0; }
    [[nodiscard]] Ratio inverted() const { return of(den, num); }
    /// "16:9"
    [[nodiscard]] QString text() const { return QString("%1:%2").arg(num).arg(den); }

    friend Ratio operator*(Ratio a, Ratio b) { return of(a.num * b.num, a.den * b.den); }
    friend bool operator==(Ratio, Ratio) = default;
};

} // namespace tovicut
