#pragma once

#include <QString>
#include <QStringList>

// A command is a list of words, and no shell ever sees it. Its text form exists to be read and edited by the user.

namespace tovicut {

/// The word as it is when that is unambiguous, else in single quotes.
[[nodiscard]] QString quoteWord(const QString& word);

/// The text that `splitWords` turns back into the same words. It can also be pasted into a shell.
[[nodiscard]] QString joinWords(const QStringList& words);

/// Splits at white space, honouring both kinds of quotes and the backslash. Nothing is expanded and no character is an
/// operator. A quote that is left open runs to the end.
[[nodiscard]] QStringList splitWords(const QString& text);

/// Whether `splitWords` would run a quote of `text` to its end.
[[nodiscard]] bool leavesQuoteOpen(const QString& text);

/// A value of an ffmpeg filter's option as a graph holds it, whatever it holds: ffmpeg unescapes it twice, when it cuts
/// the graph into filters, and when it cuts a filter into options.
[[nodiscard]] QString escapedForGraph(const QString& value);

} // namespace tovicut
