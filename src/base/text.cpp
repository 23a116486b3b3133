#include "base/text.h"

#include <algorithm>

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
    const qsizetype end = text.indexOf(close, start, Qt::CaseInsensitive);
    return end < 0 ? QString() : text.mid(start, end - start);
}

QStringList linesOf(const QString& text)
{
    return QString(text).replace('\r', '\n').split('\n', Qt::SkipEmptyParts);
}

QString orList(QStringList items)
{
    if (items.size() < 2)
        return items.value(0);
    const QString last = items.takeLast();
    return items.join(", ") + " or " + last;
}

} // namespace tovicut
