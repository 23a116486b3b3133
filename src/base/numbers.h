#pragma once

#include <QString>

// Numbers in records, files and command lines have a decimal point, whatever the user's locale.

namespace tovicut {

/// The number at the start of a text, after any blanks: "25fps PAL" is 25 and "Auto" is 0.
[[nodiscard]] double leadingNumber(const QString& text);

/// The same without its fraction, and limited to the range of an int.
[[nodiscard]] int leadingInt(const QString& text);

/// A real number without its fraction, limited to the range of an int. Not-a-number gives 0.
[[nodiscard]] int truncatedInt(double value);

/// The shortest text without an exponent that reads back as the same number: "0.5", "25".
[[nodiscard]] QString numberText(double value);

/// A size in steps of 1024: "512.00 Bytes", "1.50 MB".
[[nodiscard]] QString FormatByteSize(qint64 bytes);

} // namespace tovicut
