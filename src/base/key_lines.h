#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Preset files and the preferences file look like property lists but are not XML: each setting is one unescaped
// "<key>Name value</key>", and everything around those is decoration.

namespace tovicut {

/// The settings of such a text. Names ignore case, and the first line of a name wins.
class KeyLines {
public:
    explicit KeyLines(const QString& text);

    [[nodiscard]] std::optional<QString> value(const QString& name) const;

private:
    QHash<QString, QString> m_values;
};

/// "<key>Name value</key>", without a line end.
[[nodiscard]] QString keyLine(const QString& name, const QString& value);

/// What stands before the first setting and after the last. The opening has no line end of its own.
inline constexpr char keyLinesOpening[] = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                          R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
                                          R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)"
                                          R"(<plist version="1.0"><dict>)";
inline constexpr char keyLinesClosing[] = "</dict>\r</plist>\r\n";

} // namespace tovicut
