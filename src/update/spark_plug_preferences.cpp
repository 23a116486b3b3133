/*
 * Keeps the remembered answers in a small text file, one tagged line for each. Reading and writing
 * the text are separate from the file access, and a save replaces the whole content.
 */
#include "update/spark_plug_preferences.h"

#include "base/text.h"
#include "platform/files.h"
#include "platform/special_folders.h"

#include <tuple>

namespace tovicut {
namespace {

QString filePath()
{
    return preferencesFolder() + "/Tovicut_SparkPlug";
}

} // namespace

SparkPlugPreferences readSparkPlugLines(const QString& text)
{
    SparkPlugPreferences preferences;
    // The key ends at the first closing bracket and the value at the next "</". If a key occurs
    // twice, the later line wins.
    for (const QString& line : linesOf(text))
        preferences[line.section('<', 1, 1).section('>', 0, 0)] = line.section('>', 1, 1).section("</", 0, 0);
    return preferences;
}

QString sparkPlugLines(const SparkPlugPreferences& preferences)
{
    QString text;
    for (const auto& [key, value] : preferences.asKeyValueRange())
        text += QString("<%1>%2</%1>\n").arg(key, value);
    return text;
}

SparkPlugPreferences LoadSparkPlugPreferences()
{
    // An unreadable file counts as empty text.
    return readSparkPlugLines(readSmallFile(filePath()).value_or(QByteArray()));
}

void SaveSparkPlugPreferences(const SparkPlugPreferences& preferences)
{
    std::ignore = writeFileSafely(filePath(), sparkPlugLines(preferences).toUtf8());
}

} // namespace tovicut
