/*
 * Turns a list of words into shell-like text and back, and escapes values for ffmpeg's filter
 * graphs. Splitting tracks two things, the open quote and whether a word has begun, and the test
 * for an open quote reuses it with a probe word.
 */
#include "base/command_words.h"

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

bool needsNoQuotes(QChar character)
{
    return character.isLetterOrNumber() || QStringView(u"_-+=/.,:@%").contains(character);
}

/// Whether a backslash takes the meaning away from `next`. It never does between single quotes.
bool escapes(QChar next, QChar openQuote)
{
    return openQuote.isNull() || (openQuote == '"' && QStringView(u"\"\\$`").contains(next));
}

} // namespace

QString quoteWord(const QString& word)
{
    // An empty word must be quoted, or it would vanish when the text is split.
    if (!word.isEmpty() && std::ranges::all_of(word, needsNoQuotes))
        return word;
    // Closes the quotes, adds an escaped quote and opens them again: `it's` becomes `'it'\''s'`.
    return '\'' + QString(word).replace('\'', R"('\'')") + '\'';
}

QString joinWords(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words)
        quoted << quoteWord(word);
    return quoted.join(' ');
}

QStringList splitWords(const QString& text)
{
    QStringList words;
    bool inWord = false;
    QChar openQuote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (openQuote.isNull() && character.isSpace()) {
            inWord = false;
            continue;
        }
        // A quote alone already begins a word, so `''` gives an empty one.
        if (!std::exchange(inWord, true))
            words.emplace_back();

        if (character == '\\' && i + 1 < text.size() && escapes(text[i + 1], openQuote))
            words.last() += text[++i];
        else if (openQuote.isNull() && (character == '\'' || character == '"'))
            openQuote = character;
        else if (!openQuote.isNull() && character == openQuote)
            openQuote = QChar();
        else
            words.last() += character;
    }
    return words;
}

bool leavesQuoteOpen(const QString& text)
{
    // An open quote swallows the probe: `'a` gives the one word `a x`, while `a` gives `a` and
    // `x`.
    const QStringList words = splitWords(text + " x");
    return words.isEmpty() || words.last() != "x";
}

namespace {

QString escaped(const QString& text, const QString& special)
{
    QString result;
    for (const QChar character : text) {
        if (character.isSpace() || special.contains(character))
            result += '\\';
        if (!character.isNull())
            result += character;
    }
    return result;
}

} // namespace

QString escapedForGraph(const QString& value)
{
    // The inner call serves the option level, the outer one the graph: `a:b` becomes `a\:b`, then
    // `a\\:b`.
    return escaped(escaped(value, R"(\':)"), R"(\'[],;)");
}

} // namespace tovicut
