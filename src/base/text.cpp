/*
 * Compares, searches and splits texts, ignoring case wherever it compares. The tests on a list
 * stop at the first hit and give false for an empty list; they rest on the tests for a single
 * text, so a change to how case is treated there reaches them too. linesOf and lineEndIn both take
 * a CR or an LF as the end of a line.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tovicut {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isAnyOf(const QString& text, std::initializer_list<QString> candidates)
{
    return std::ranges::any_of(candidates, [&](const QString& candidate) { return sameText(text, candidate); });
}

bool containsText(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

bool containsAnyOf(const QString& text, std::initializer_list<QString> parts)
{
    return std::ranges::any_of(parts, [&](const QString& part) { return containsText(text, part); });
}

bool startsWithText(const QString& text, const QString& start)
{
    return text.startsWith(start, Qt::CaseInsensitive);
}

bool endsWithText(const QString& text, const QString& end)
{
    return text.endsWith(end, Qt::CaseInsensitive);
}

int indexOfText(const QStringList& rows, const QString& text)
{
    const auto row = std::ranges::find_if(rows, [&](const QString& candidate) { return sameText(candidate, text); });
    return row == rows.end() ? -1 : static_cast<int>(row - rows.begin());
}

QString textBetween(const QString& text, const QString& open, const QString& close)
{
    const qsizetype opening = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (opening < 0)
        return {};
    const qsizetype start = opening + open.size();
    // The search starts past the opening text, so one mark can both open and close: with a quote
    // as both, "'a' b" gives a.
    const qsizetype end = text.indexOf(close, start, Qt::CaseInsensitive);
    return end < 0 ? QString() : text.mid(start, end - start);
}

QStringList linesOf(const QString& text)
{
    // A CR LF pair becomes two LFs, and the empty part between them is dropped along with the
    // blank lines.
    return QString(text).replace('\r', '\n').split('\n', Qt::SkipEmptyParts);
}

qsizetype lineEndIn(QStringView text, qsizetype start)
{
    const char16_t* const characters = text.utf16();
    // A character below '\r' + 1 sets the top bit of its lane: only a tab, a CR, an LF or another control character.
    constexpr std::uint64_t lanes = 0x0001'0001'0001'0001;
    constexpr std::uint64_t tops = lanes * 0x8000;
    const auto hasControl = [&](qsizetype at) {
        std::uint64_t four = 0;
        std::memcpy(&four, characters + at, sizeof four);
        // A lane below 14 borrows and sets its top bit: an LF gives 0x000A - 0x000E = 0xFFFC,
        // while "A" gives 0x0033. The borrow may mark the lane above as well, which costs only a
        // scan by single characters; no CR or LF is missed.
        return ((four - lanes * ('\r' + 1)) & ~four & tops) != 0;
    };
    constexpr qsizetype step = 8;
    for (qsizetype at = start; at < text.size();) {
        if (at + step <= text.size() && !hasControl(at) && !hasControl(at + step / 2)) {
            at += step;
            continue;
        }
        for (const qsizetype stop = std::min(at + step, text.size()); at < stop; ++at) {
            if (characters[at] == u'\r' || characters[at] == u'\n')
                return at;
        }
    }
    return text.size();
}

QString orList(QStringList items)
{
    if (items.size() < 2)
        return items.value(0);
    const QString last = items.takeLast();
    return items.join(", ") + " or " + last;
}

} // namespace tovicut
