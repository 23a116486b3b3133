#pragma once

#include <QMap>
#include <QString>

namespace tovicut {

/// The answers that the update checker remembers, in a file of their own with one line "<key>value</key>" for each.
using SparkPlugPreferences = QMap<QString, QString>;

[[nodiscard]] SparkPlugPreferences readSparkPlugLines(const QString& text);
[[nodiscard]] QString sparkPlugLines(const SparkPlugPreferences& preferences);

[[nodiscard]] SparkPlugPreferences LoadSparkPlugPreferences();

/// A failure is not reported: at worst a question is asked once more.
void SaveSparkPlugPreferences(const SparkPlugPreferences& preferences);

} // namespace tovicut
