/*
 * Translates between the fields of a job and the text of a preset file. Each type that
 * `PresetKey::field` can hold has a pair of overloads, `textOf` for writing and `assign` for
 * reading, and `std::visit` picks the one that fits; a new type needs both. `line` wraps the text
 * into a key line. `read` first checks numbers against `rule` and returns a text that is refused,
 * while everything else goes straight to `assign`, which also decides what a missing key means.
 */
#include "presets/preset_key.h"

#include "base/numbers.h"
#include "base/text.h"
#include "model/stored_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <climits>
#include <type_traits>
#include <utility>

namespace tovicut {
namespace {

using namespace Field;

/// Nothing for a key that the preset lacks.
using Value = std::optional<QString>;

QString textOf(const bool* flag)
{
    return *flag ? "1" : "0";
}

// A missing key switches the flag off, whereas a missing number leaves its field alone. Only the
// first character counts, so "true" is off as well.
void assign(bool* flag, const Value& value)
{
    *flag = value && value->startsWith('1');
}

QString textOf(const int* number)
{
    return QString::number(*number);
}

void assign(int* number, const Value& value)
{
    if (value)
        *number = leadingInt(*value);
}

QString textOf(const double* number)
{
    return numberText(*number);
}

void assign(double* number, const Value& value)
{
    if (value)
        *number = leadingNumber(*value);
}

QString textOf(const QString* text)
{
    return *text;
}

void assign(QString* text, const Value& value)
{
    if (value)
        *text = *value;
}

QString textOf(InverseFlag field)
{
    return textOf(field.flag);
}

// The mirror image of the plain flag: a missing key, an empty value or any other text switches it
// on.
void assign(InverseFlag field, const Value& value)
{
    *field.flag = !value || !value->startsWith('0');
}

// An empty row is written as 0 too, so it comes back as "Original".
QString textOf(OriginalAsZero field)
{
    return field.row->isEmpty() || sameText(*field.row, Stored::Original) ? "0" : *field.row;
}

void assign(OriginalAsZero field, const Value& value)
{
    // A row as typed by hand, "mono ", is the row.
    if (value)
        *field.row = value->trimmed() == "0" ? QString(Stored::Original) : value->trimmed();
}

/// Older presets hold four rows with a wrong language code.
QString correctedLanguage(const QString& row)
{
    static constexpr std::pair<const char*, const char*> corrections[] = {
        {"Chinese (Simplified) [eng]", "Chinese (Simplified) [zho]"},
        {"Galician [gig]", "Galician [glg]"},
        {"Hungarian [hmn]", "Hungarian [hun]"},
        {"Tongan [tog]", "Tongan [ton]"},
    };
    // Only whole rows are replaced. The field then holds the right code, which the next save
    // writes.
    for (const auto& [wrong, right] : corrections) {
        if (sameText(row, wrong))
            return right;
    }
    return row;
}

QString textOf(Language field)
{
    return *field.row;
}

// An empty value selects the row of `whenEmpty`, but a missing key leaves the field as it is.
void assign(Language field, const Value& value)
{
    if (value)
        *field.row = value->isEmpty() ? field.whenEmpty : correctedLanguage(*value);
}

/// Anything but an absolute path names no file: ffmpeg would take it for an option or a network address.
QString fileNamedBy(const QString& path)
{
    return path.startsWith('/') ? path : QString();
}

QString textOf(ShellPath field)
{
    static const QRegularExpression special(R"(([^A-Za-z0-9/._\-[:^ascii:]]))");
    return QString(*field.path).replace(special, R"(\\1)");
}

void assign(ShellPath field, const Value& value)
{
    QString path;
    bool escaped = false;
    for (const QChar character : value.value_or(QString())) {
        // A backslash is dropped and the character behind it is kept, even if that is a backslash
        // itself: "\\" yields one. A missing key ends in an empty path and so clears the field.
        escaped = !escaped && character == '\\';
        if (!escaped)
            path += character;
    }
    *field.path = fileNamedBy(path);
}

QString textOf(PlainPath field)
{
    return *field.path;
}

// A missing key has to clear the path, because `line` leaves the key out when there is no file.
void assign(PlainPath field, const Value& value)
{
    *field.path = fileNamedBy(value.value_or(QString()));
}

// The order must match `Channel`, whose numbers serve as indexes into this array.
std::array<int, 3> partsOf(const QColor& color)
{
    return {color.red(), color.green(), color.blue()};
}

QString textOf(ColorPart field)
{
    return QString::number(partsOf(*field.color)[static_cast<int>(field.channel)]);
}

// Each key holds one part, so the other two are read from the color and written back. "300" ends
// up as 255. Without a value, the part comes from `whenMissing`, or stays.
void assign(ColorPart field, const Value& value)
{
    const auto channel = static_cast<int>(field.channel);
    std::array parts = partsOf(*field.color);
    if (value)
        parts[channel] = std::clamp(leadingInt(*value), 0, 255);
    else if (field.whenMissing)
        parts[channel] = partsOf(*field.whenMissing)[channel];
    // `setRgb` without a fourth argument also makes the color opaque.
    field.color->setRgb(parts[0], parts[1], parts[2]);
}

// The lines end in a carriage return alone, without a line feed.
const char* endOf(LineForm form)
{
    switch (form) {
    case LineForm::TwoLines: return "\r <false/>\r";
    case LineForm::OneLine: return " <false/>\r";
    case LineForm::Bare: break;
    }
    return "\r";
}

} // namespace

std::optional<TypedRule> PresetKey::rule() const
{
    // A rule given with the key goes before the one that follows from the field's type.
    if (reads)
        return reads;
    // The rows of menus and the positions of sliders run from 0; a field that holds less has a rule of its own.
    if (std::holds_alternative<int*>(field))
        return TypedRule{.kind = TypedKind::Whole, .least = 0, .most = INT_MAX};
    if (std::holds_alternative<double*>(field))
        return TypedRule{.kind = TypedKind::Decimal};
    if (std::holds_alternative<ColorPart>(field))
        return TypedRule{.kind = TypedKind::Whole, .least = 0, .most = 255};
    return std::nullopt;
}

QString PresetKey::text() const
{
    return std::visit([](auto source) { return textOf(source); }, field);
}

QString PresetKey::line(const QString& index, const std::optional<QString>& written) const
{
    const QString value = written.value_or(text());
    if (value.isEmpty() && std::holds_alternative<PlainPath>(field))
        return {};
    if (value.isEmpty() && std::holds_alternative<ShellPath>(field))
        return "<key>" + (name + index) + "</key>" + endOf(form);
    // The index directly follows the name: key "Name" with index "2" is written as "Name2", and
    // `read` looks it up in the same way.
    return keyLine(name + index, value) + endOf(form);
}

std::optional<QString> PresetKey::read(const KeyLines& lines, const QString& index) const
{
    const Value value = lines.value(name + index);
    const bool holdsNumber = std::holds_alternative<int*>(field) || std::holds_alternative<double*>(field)
                             || std::holds_alternative<ColorPart>(field);
    if (holdsNumber && value && !value->trimmed().isEmpty()) {
        // There is a rule to dereference, since `rule` has a fallback for each of the three types
        // that `holdsNumber` covers.
        const TypedRule reader = *rule();
        const std::optional<double> number = typedNumberOf(reader, *value);
        if (!number)
            return *value;
        std::visit(
            [&](auto target) {
                using Target = decltype(target);
                // The lambda must compile for every type of the variant, hence the branches. A
                // color part goes through `assign` so that its two neighbors survive.
                if constexpr (std::is_same_v<Target, int*>)
                    *target = truncatedInt(*number);
                else if constexpr (std::is_same_v<Target, double*>)
                    *target = *number;
                else if constexpr (std::is_same_v<Target, ColorPart>)
                    assign(target, QString::number(truncatedInt(*number)));
            },
            field);
        return std::nullopt;
    }
    if (holdsNumber && value && !std::holds_alternative<ColorPart>(field))
        return std::nullopt;
    // Missing keys have to get here too, because flags and paths are reset by them.
    std::visit([&value](auto target) { assign(target, value); }, field);
    return std::nullopt;
}

} // namespace tovicut
