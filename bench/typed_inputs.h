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

/// How ffmpeg's words write a number of each kind: the factors from the number that the user means to the number in
/// the word, once a "k" or an "M" after it is read as its thousand or million. This is the sweep's own table, so that
/// a line is held to the number meant and not to what the program makes of it: a rate in kbit/s is written in bits, a
/// time in seconds, milliseconds or microseconds, a level as 3.1 or 31, a share as itself or in hundredths. A size in
/// MB becomes a bitrate over the clip's length, less the sound's, so that no factor alone tells it.
inline std::vector<double> writtenFactorsOf(TypedKind kind)
{
    switch (kind) {
    case TypedKind::Kilobits: return {1000};
    case TypedKind::Seconds: return {1, 1000, 1e6};
    case TypedKind::Level: return {1, 10};
    case TypedKind::Decimal: return {1, 100, 0.01};
    case TypedKind::Megabytes: return {};
    default: return {1};
    }
}

/// A class of input: its text for a key whose plain value is `plain`, and the number that it means, if any. Empty
/// means the key as the job has it.
struct Input {
    QString name;
    QString text;
    std::optional<double> meaning;
    bool asAbsent = false;
    QString canonical = {}; ///< The text of the meaning where it is no number, as for a timecode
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
    // A unit in another case and with a space, and one that belongs to another kind: "25 kHz" is no frame rate.
    const QString spaced = kind == TypedKind::Kilobits    ? a + " KBit/S"
                           : kind == TypedKind::Megabytes ? a + " Mib"
                           : seconds                      ? a + " S"
                           : kind == TypedKind::Hertz     ? numberText(plain / 1000) + " KHZ"
                           : kind == TypedKind::FrameRate ? a + " kHz"
                                                          : a + " Hz";
    const std::optional<double> spacedMeaning =
        kind == TypedKind::FrameRate || !hasUnits ? std::nullopt : std::optional(plain);
    const std::optional<double> unitMeaning = hasUnits ? std::optional(plain) : std::nullopt;
    const double fraction = kind == TypedKind::Level ? 0 : plain + 0.5;
    const bool wholeKind = isIntegral(kind) || kind == TypedKind::Level;
    // Digits of another script: "٣" is 3 to whoever types it, and no reader of ours is asked to know that.
    QString otherDigits;
    for (const QChar digit : a)
        otherDigits += digit.isDigit() ? QChar(0x0660 + digit.digitValue()) : digit;
    QString fullWidth;
    for (const QChar digit : a)
        fullWidth += digit.isDigit() ? QChar(0xff10 + digit.digitValue()) : digit;
    return {
        {"plain", a, plain},
        {"unit", small, unitMeaning},
        {"UNIT", capital, unitMeaning},
        {"spaces", "  " + a + " ", plain},
        {"comma", "1,5", std::nullopt},
        {"fraction", numberText(fraction), wholeKind ? std::nullopt : std::optional(fraction)},
        // A rate is a fraction, and a number that ffmpeg evaluates as an expression may be one.
        {"ratio", "3/2",
         kind == TypedKind::FrameRate || kind == TypedKind::Decimal ? std::optional(1.5) : std::nullopt},
        {"negative", "-" + a, -plain},
        {"zero", "0", 0},
        {"huge", "99999999999", 99999999999.0},
        {"empty", "", std::nullopt, true},
        {"text", "abc", std::nullopt},
        {"clock", "00:00:01.5", seconds ? std::optional(1.5) : std::nullopt},
        {"plus", "+" + a, plain},
        {"exponent", "1e3", std::nullopt},
        {"hex", "0x10", std::nullopt},
        {"underscore", "1_000", std::nullopt},
        {"two points", "1.5.2", std::nullopt},
        {"other digits", otherDigits, std::nullopt},
        {"spaced unit", spaced, spacedMeaning},
        {"tab", "\t" + a, plain},
        {"newline", a + "\n", plain},
        {"nan", "nan", std::nullopt},
        {"inf", "inf", std::nullopt},
        {"2^31", "2147483648", 2147483648.0},
        {"2^63", "9223372036854775808", 9223372036854775808.0},
        {"2^63+1", "9223372036854775809", 9223372036854775808.0},
        {"least negative", "-9223372036854775808", -9223372036854775808.0},
        {"clock 90", "00:00:90", std::nullopt},
        {"four parts", "1:2:3:4", std::nullopt},
        {"-0", "-0", 0},
        // Forms that come from elsewhere: a page's no-break spaces, another program's numbers, a keyboard of
        // full-width digits, a list, and a text far too long for a number.
        {"no-break spaces", QChar(0x00a0) + a + QChar(0x00a0), plain},
        {"digits before", a + "abc", std::nullopt},
        {"digits after", "abc" + a, std::nullopt},
        {"over zero", "1/0", std::nullopt},
        {"negative ratio", "-1/25", kind == TypedKind::Decimal ? std::optional(-0.04) : std::nullopt},
        {"clock 99", "99:99", std::nullopt},
        {"tiny exponent", "1e-400", std::nullopt},
        {"vast exponent", "1e400", std::nullopt},
        {"full-width digits", fullWidth, std::nullopt},
        {"empty items", "a,,b", std::nullopt},
        {"100 kB", QString(100'000, '1'), std::nullopt},
    };
}

/// The same with each end of the rule's range and one step past each, where the range has ends.
inline std::vector<Input> inputsFor(const TypedRule& rule, double plain, double step)
{
    std::vector<Input> inputs = inputsFor(rule.kind, plain);
    constexpr double far = 1e15;
    if (rule.least > -far) {
        inputs.push_back({"least", numberText(rule.least), rule.least});
        inputs.push_back({"below least", numberText(rule.least - step), rule.least - step});
    }
    if (rule.most < far) {
        inputs.push_back({"most", numberText(rule.most), rule.most});
        inputs.push_back({"above most", numberText(rule.most + step), rule.most + step});
    }
    return inputs;
}

/// The outcomes of a typed value that the wrong columns count: a run that failed half-way, a value changed without
/// a word, by the program or by the encoder, or a refusal of a value that the plain ffmpeg line writes whole.
inline bool isWrongOutcome(const QString& outcome)
{
    return outcome == "failed" || outcome == "changed" || outcome == "encoder" || outcome == "possible";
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
