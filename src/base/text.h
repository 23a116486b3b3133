#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// Codec names, menu rows and ffmpeg's reports come in any case ("PassThru", "Passthru"), so all of these ignore it.

namespace tovicut {

[[nodiscard]] bool sameText(const QString& a, const QString& b);
[[nodiscard]] bool isAnyOf(const QString& text, std::initializer_list<QString> candidates);

[[nodiscard]] bool containsText(const QString& text, const QString& part);
[[nodiscard]] bool containsAnyOf(const QString& text, std::initializer_list<QString> parts);
[[nodiscard]] bool startsWithText(const QString& text, const QString& start);
[[nodiscard]] bool endsWithText(const QString& text, const QString& end);

/// The position of `text` among `rows`, or -1.
[[nodiscard]] int indexOfText(const QStringList& rows, const QString& text);

/// What stands between the first `open` and the next `close`; empty when either is missing.
[[nodiscard]] QString textBetween(const QString& text, const QString& open, const QString& close);

/// The lines of a text that are not empty, whichever of CR and LF ends them.
[[nodiscard]] QStringList linesOf(const QString& text);

/// Where the line that begins at `start` ends, at a CR or an LF; the size of `text` where it does not end there.
/// It reads eight characters at a time, for the floods of text that a program may print.
[[nodiscard]] qsizetype lineEndIn(QStringView text, qsizetype start);

/// "a, b or c"
[[nodiscard]] QString orList(QStringList items);

} // namespace tovicut
