#include "base/key_lines.h"

namespace tovicut {
namespace {

constexpr QLatin1String openTag("<key>");
constexpr QLatin1String closeTag("</key>");

} // namespace

KeyLines::KeyLines(const QString& text)
{
    // The search goes on behind the closing tag, so nothing inside a value can pose as a setting.
    qsizetype position = 0;
    while ((position = text.indexOf(openTag, position, Qt::CaseInsensitive)) >= 0) {
        const qsizetype start = position + openTag.size();
        position = text.indexOf(closeTag, start, Qt::CaseInsensitive);
        if (position < 0)
            break;

        const QString line = text.mid(start, position - start);
        const qsizetype blank = line.indexOf(' ');
        const QString name = line.left(blank).toCaseFolded();
        if (!m_values.contains(name))
            m_values.insert(name, blank < 0 ? QString() : line.mid(blank + 1));
    }
}

std::optional<QString> KeyLines::value(const QString& name) const
{
    const auto found = m_values.constFind(name.toCaseFolded());
    return found == m_values.cend() ? std::nullopt : std::optional(*found);
}

QString keyLine(const QString& name, const QString& value)
{
    // The format has no escapes. A closing tag in a typed text would end the value and let the rest set other keys.
    return openTag + name + ' ' + QString(value).replace(closeTag, "< /key>", Qt::CaseInsensitive) + closeTag;
}

} // namespace tovicut
