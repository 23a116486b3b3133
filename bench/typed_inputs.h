#pragma once

// The classes of what people type where a number is asked for, which the sweeps of the preset keys and of the window's
// fields share.

#include "base/numbers.h"
#include "base/typed_values.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

namespace tovicut {

inline double typicalOf(TypedKind kind)
{
    switch (kind) {
    case TypedKind::Count: return 30;
    case TypedKind::Whole: return 2;
    case TypedKind::Decimal: return 0.4;
    case TypedKind::Kilobits: return 1500;
    case TypedKind::Megabytes: return 3;
    case TypedKind::Seconds: return 0.5;
    case TypedKind::Side: return 160;
    case TypedKind::Timecode: return 0;
    case TypedKind::Level: return 3.1;
    case TypedKind::FrameRate: return 15;
    case TypedKind::Hertz: return 32000;
    case TypedKind::Tag: return 0;
    }
    return 1;
}

inline double stepOf(TypedKind kind)
{
    switch (kind) {
    case TypedKind::Decimal: return 0.2;
    case TypedKind::Level: return 0.9;
    case TypedKind::Kilobits: return 500;
    case TypedKind::Side: return 32;
    case TypedKind::Seconds: return 0.25;
    case TypedKind::Hertz: return 12000;
    default: return 1;
    }
}

inline const char* nameOf(TypedKind kind)
{
    switch (kind) {
    case TypedKind::Count: return "count";
    case TypedKind::Whole: return "whole";
    case TypedKind::Decimal: return "decimal";
    case TypedKind::Kilobits: return "kbit/s";
    case TypedKind::Megabytes: return "MB";
    case TypedKind::Seconds: return "seconds";
    case TypedKind::Side: return "side";
    case TypedKind::Timecode: return "timecode";
    case TypedKind::Level: return "level";
    case TypedKind::FrameRate: return "fps";
    case TypedKind::Hertz: return "Hz";
    case TypedKind::Tag: return "tag";
    }
    return "";
}

inline bool isIntegral(TypedKind kind)
{
    return kind == TypedKind::Count || kind == TypedKind::Whole || kind == TypedKind::Side || kind == TypedKind::Hertz;
}

/// A class of input: its text for a key whose plain value is `plain`, and the number that it means, if any. Empty
/// means the key as the job has it.
struct Input {
    QString name;
    QString text;
    std::optional<double> meaning;
    bool asAbsent = false;
};

inline std::vector<Input> inputsFor(TypedKind kind, double plain)
{
    const QString a = numberText(plain);
    const bool seconds = kind == TypedKind::Seconds;
    const bool hasUnits = kind == TypedKind::Kilobits || kind == TypedKind::Megabytes || seconds
                          || kind == TypedKind::Hertz || kind == TypedKind::FrameRate;
    const QString small = kind == TypedKind::Kilobits    ? a + "k"
                          : kind == TypedKind::Megabytes ? a + "mb"
                          : seconds                      ? numberText(plain * 1000) + "ms"
                          : kind == TypedKind::Hertz     ? a + "hz"
                          : kind == TypedKind::FrameRate ? a + "fps"
                                                         : a + "k";
    const QString capital = kind == TypedKind::Kilobits    ? numberText(plain / 1000) + "M"
                            : kind == TypedKind::Megabytes ? a + "MB"
                            : seconds                      ? numberText(plain * 1000) + "MS"
                            : kind == TypedKind::Hertz     ? a + "Hz"
                            : kind == TypedKind::FrameRate ? a + "FPS"
                                                           : a + "M";
    const std::optional<double> unitMeaning = hasUnits ? std::optional(plain) : std::nullopt;
    const double fraction = kind == TypedKind::Level ? 0 : plain + 0.5;
    return {
        {"plain", a, plain},
        {"unit", small, unitMeaning},
        {"UNIT", capital, unitMeaning},
        {"spaces", "  " + a + " ", plain},
        {"comma", "1,5", std::nullopt},
        {"fraction", numberText(fraction),
         isIntegral(kind) || kind == TypedKind::Level ? std::nullopt : std::optional(fraction)},
        {"ratio", "3/2", kind == TypedKind::FrameRate ? std::optional(1.5) : std::nullopt},
        {"negative", "-" + a, -plain},
        {"zero", "0", 0},
        {"huge", "99999999999", 99999999999.0},
        {"empty", "", std::nullopt, true},
        {"text", "abc", std::nullopt},
        {"clock", "00:00:01.5", seconds ? std::optional(1.5) : std::nullopt},
    };
}

/// One row of a sweep's table, its fields apart by tabs, each on one line, and at once, so that a sweep that is stopped
/// keeps what it found.
inline void print(const QStringList& fields)
{
    QStringList cleaned;
    for (const QString& field : fields)
        cleaned << QString(field).replace('\t', ' ').replace('\n', " | ");
    std::printf("%s\n", cleaned.join('\t').toUtf8().constData());
    std::fflush(stdout);
}

} // namespace tovicut
