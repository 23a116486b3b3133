/*
 * Looks the English text up in Qt's translators, which give it back unchanged when none has an
 * entry.
 */
#include "base/translations.h"

#include <QCoreApplication>

namespace tovicut {

QString UiText::text() const
{
    return QCoreApplication::translate("Translations", m_english);
}

} // namespace tovicut
