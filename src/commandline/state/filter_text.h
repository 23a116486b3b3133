#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace tovicut {

/// One filter of a graph, put together option by option: "name=key=value:key=value".
class FilterText {
public:
    explicit FilterText(QString name);

    /// Adds an option; without a key its place says what it is. The text reaches the filter as it stands, whatever it
    /// holds, and an empty text leaves the option out.
    FilterText& text(const QString& key, const QString& value);
    FilterText& number(const QString& key, double value);
    FilterText& hundredths(const QString& key, int value);
    FilterText& flag(const QString& key, bool value);
    /// The text that stands for a row of a menu. A row that the menu lacks counts as the first.
    FilterText& choice(const QString& key, int row, std::initializer_list<const char*> rows);
    /// A path that ffmpeg cannot take for one of its protocols. An empty path leaves the option out.
    FilterText& file(const QString& key, const QString& path);

    [[nodiscard]] bool hasOptions() const { return !m_options.isEmpty(); }
    [[nodiscard]] QString toString() const;

private:
    QString m_name;
    QStringList m_options;
};

/// The names of the filters in a graph: "movie=a.png[w];[0:v][w]overlay" gives "movie" and "overlay".
[[nodiscard]] QStringList filterNamesIn(const QString& graph);

} // namespace tovicut
