#pragma once

#include "base/key_lines.h"
#include "base/typed_values.h"

#include <QColor>
#include <QString>

#include <optional>
#include <variant>

namespace tovicut {

/// Fields that are not stored the plain way of their type.
namespace Field {

/// A flag that is on unless the preset says 0.
struct InverseFlag {
    bool* flag;
};

/// A row of a menu whose "Original" is stored as 0.
struct OriginalAsZero {
    QString* row;
};

/// A row of a language menu.
struct Language {
    QString* row;
    const char* whenEmpty = "";
};

/// A path with a backslash before each special character. For no file, the key stands alone.
struct ShellPath {
    QString* path;
};

/// A path as it is. For no file, the key is left out.
struct PlainPath {
    QString* path;
};

enum class Channel { Red, Green, Blue };

struct ColorPart {
    QColor* color;
    Channel channel;
    const QColor* whenMissing = nullptr; ///< Lends its part
};

} // namespace Field

/// Where the " <false/>" behind a key stands. It means nothing, but preset files have always looked this way.
enum class LineForm { TwoLines, OneLine, Bare };

/// One key of a preset file, tied to the field that it stores.
struct PresetKey {
    const char* name;
    std::variant<bool*, int*, double*, QString*, Field::InverseFlag, Field::OriginalAsZero, Field::Language,
                 Field::ShellPath, Field::PlainPath, Field::ColorPart>
        field;
    LineForm form = LineForm::TwoLines;
    /// What a number field takes where its type says too little: a text that is a number, or one that has a range.
    std::optional<TypedRule> reads = std::nullopt;

    /// The key and its value, with the line end. `index` is the position of the field's record in a list, or empty.
    /// `written` stands in for the value where it is given.
    [[nodiscard]] QString line(const QString& index, const std::optional<QString>& written = std::nullopt) const;

    /// The reader of the key's text, where it holds a number: its own rule, or that of its field's type.
    [[nodiscard]] std::optional<TypedRule> rule() const;

    /// The field's value as the file writes it.
    [[nodiscard]] QString text() const;

    /// Sets the field. A number field is left as it is where the key is missing or empty, and where its reader does
    /// not take the text, which is then returned.
    [[nodiscard]] std::optional<QString> read(const KeyLines& lines, const QString& index) const;
};

} // namespace tovicut
