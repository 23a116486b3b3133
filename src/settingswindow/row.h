#pragma once

#include "base/typed_values.h"
#include "settingswindow/editor.h"

#include <QStringList>

#include <variant>
#include <vector>

// What a row of a settings page consists of. Pages are written with the functions of rows.h.

namespace tovicut {

struct Row;
class PageForm;

/// The rows of a menu: a fixed list, or a function of the subject that is asked each time the page is shown.
class MenuRows {
public:
    // NOLINTBEGIN(google-explicit-constructor)
    MenuRows(std::initializer_list<QString> rows) : MenuRows(QStringList(rows)) {}
    MenuRows(const QStringList& rows) : m_rowsOf([rows](const Subject&) { return rows; }) {}
    template <std::invocable<const Subject&> Function>
    MenuRows(Function rowsOf) : m_rowsOf(std::move(rowsOf))
    {
    }
    // NOLINTEND(google-explicit-constructor)

    QStringList operator()(const Subject& subject) const { return m_rowsOf(subject); }

private:
    std::function<QStringList(const Subject&)> m_rowsOf;
};

/// What each kind of row knows beyond the things that all rows have.
namespace RowKind {

struct Check {};

struct Radio {};

struct Menu {
    MenuRows rows;
    bool blankWhenUnknown = false;
    /// Given the subject, why each row does nothing for its job; empty where the row takes effect. Such a row is greyed
    /// out. What the rows' reasons share is worked out once for the subject, not once for each row; the function given
    /// back is called only while the subject lives.
    std::function<std::function<QString(int row)>(const Subject&)> rowUnavailable;
};

struct Combo {
    MenuRows rows;
    std::optional<TypedRule> reads;
};

struct Slider {
    enum class Look { Bar, Centred, Plain };

    Look look = Look::Bar;
    int minimum = 0;
    int maximum = 100;
    int offset = 0;
    int divisor = 1;
    std::optional<int> offValue;
};

struct Text {
    std::optional<TypedRule> reads;
    QString placeholder;
    bool placeholderWaitsForLeave = false;
    Qt::Alignment alignment = Qt::AlignHCenter;
    bool readOnly = false;
    std::function<void(const Editor&)> leave;
};

struct File {
    QString buttonName;
    QString dialogTitle;
    QStringList filters;
    Field displayName;
};

struct Colour {
    QString dialogTitle;
};

struct Button {};

struct Heading {};

struct Label {};

struct Group {
    std::vector<Row> rows;
    int columns = 0; ///< 0 puts them all in one line
};

struct Custom {
    std::function<QWidget*(PageForm&)> make;
};

} // namespace RowKind

/// One line of a page. It is at once the form, the loader and the handler of its control.
struct Row {
    std::variant<RowKind::Check, RowKind::Radio, RowKind::Menu, RowKind::Combo, RowKind::Slider, RowKind::Text,
                 RowKind::File, RowKind::Colour, RowKind::Button, RowKind::Heading, RowKind::Label, RowKind::Group,
                 RowKind::Custom>
        kind;
    QString name; ///< The control's `objectName`
    QString caption;
    Field field;

    QString helpTag;
    int characters = 0; ///< The control's width; 0 fills the line
    int leastCharacters = 0;
    bool inControlColumn = false;
    Condition enabled;
    /// Why the control does nothing for the subject's job, in one line; empty where it takes effect. Such a control is
    /// disabled, with the reason as its tool tip. A field of the advanced record has its reason without this.
    std::function<QString(const Subject&)> unavailable;

    std::function<QVariant(const Subject&)> shown;               ///< In place of reading the field
    std::function<void(const Subject&, const QVariant&)> store;  ///< In place of writing the field
    Change hook;                                                 ///< After either
    std::function<void(const Editor&, const QVariant&)> handler; ///< In place of the whole edit
};

using Page = std::vector<Row>;

} // namespace tovicut
