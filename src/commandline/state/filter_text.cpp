/*
 * Builds the text of one ffmpeg filter, and reads the filter names back out of a finished graph.
 * The typed setters turn their value into text and end in `text`, which alone escapes it and
 * stores the option. Options keep the order of the calls, which matters for those without a key.
 */
#include "commandline/state/filter_text.h"

#include "base/command_words.h"
#include "base/numbers.h"

#include <QDir>
#include <QRegularExpression>

#include <iterator>
#include <utility>

namespace tovicut {

FilterText::FilterText(QString name) : m_name(std::move(name)) {}

FilterText& FilterText::text(const QString& key, const QString& value)
{
    if (const QString safe = escapedForGraph(value); !safe.isEmpty())
        m_options << (key.isEmpty() ? safe : key + '=' + safe);
    return *this;
}

FilterText& FilterText::number(const QString& key, double value)
{
    return text(key, numberText(value));
}

FilterText& FilterText::hundredths(const QString& key, int value)
{
    return number(key, value / 100.0);
}

FilterText& FilterText::flag(const QString& key, bool value)
{
    return text(key, value ? "1" : "0");
}

FilterText& FilterText::choice(const QString& key, int row, std::initializer_list<const char*> rows)
{
    // With three rows, -1 and 3 both give the first; the list therefore needs at least one.
    return text(key, std::data(rows)[row >= 0 && row < std::ssize(rows) ? row : 0]);
}

FilterText& FilterText::file(const QString& key, const QString& path)
{
    // Tested here because an empty path would resolve to the current directory, which `text` would
    // keep.
    return path.isEmpty() ? *this : text(key, QDir().absoluteFilePath(path));
}

QString FilterText::toString() const
{
    return hasOptions() ? m_name + '=' + m_options.join(':') : m_name;
}

// A value may hold any character, escaped or in quotes.
QStringList filterNamesIn(const QString& graph)
{
    QStringList names;
    QString current;
    bool quoted = false;
    const auto close = [&] {
        static const QRegularExpression name(R"(^\s*(?:\[[^\]]*\]\s*)*([A-Za-z0-9_]+))");
        // Link labels are skipped: "[0:v][w]overlay=5" gives "overlay".
        if (const auto match = name.match(current); match.hasMatch())
            names << match.captured(1);
        current.clear();
    };
    for (qsizetype i = 0; i < graph.size(); ++i) {
        const QChar c = graph[i];
        if (quoted) {
            quoted = c != '\'';
            // Blanked, so that a comma in quotes splits nothing; a backslash here escapes nothing.
            current += ' ';
        } else if (c == '\'') {
            quoted = true;
            current += ' ';
        } else if (c == '\\') {
            // Skips the escaped character, be it a separator or a quote.
            ++i;
            current += ' ';
        } else if (c == ',' || c == ';') {
            close();
        } else {
            current += c;
        }
    }
    // No separator follows the last filter.
    close();
    return names;
}

} // namespace tovicut
