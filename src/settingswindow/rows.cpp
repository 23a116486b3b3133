/*
 * Makes the row descriptions that a page lists, without creating a widget. Each function packs the
 * details of its kind with a name, a caption and usually a field, and returns the result by value,
 * so a page can chain further attributes onto it. RowOf adds no data members to Row, so nothing is
 * lost when its result is stored as a plain Row.
 */
#include "settingswindow/rows.h"

namespace tovicut {

using namespace RowKind;

RowOf<Check> check(const QString& name, const QString& caption, const FieldOf<bool>& field)
{
    return RowOf<Check>({}, name, caption, field);
}

// Without a field, the state comes from `isChosen` and a pick acts through the hook.
RowOf<Radio> radio(const QString& name, const QString& caption, const Condition& isChosen, const Change& choose)
{
    return RowOf<Radio>({}, name, caption).shownAs(isChosen).then(choose);
}

RowOf<Menu, int> menu(const QString& name, const QString& caption, const FieldOf<int>& field, const MenuRows& rows)
{
    return RowOf<Menu, int>({rows}, name, caption, field);
}

RowOf<Menu, QString> textMenu(const QString& name, const QString& caption, const FieldOf<QString>& field,
                              const MenuRows& rows)
{
    return RowOf<Menu, QString>({rows}, name, caption, field);
}

// `step` must be above zero, as the loop ends only once `number` passes `last`. From 1 to 10 by 4
// gives 1, 5, 9; a `first` above `last` gives an empty list.
QStringList numberRows(int first, int last, int step)
{
    QStringList rows;
    for (int number = first; number <= last; number += step)
        rows << QString::number(number);
    return rows;
}

RowOf<Menu, int> presetMenu(const QString& name, const QString& caption, const MenuRows& rows)
{
    return RowOf<Menu, int>({rows}, name, caption);
}

// An edit yields text even for a number field, so a function given to storedBy or handledBy
// receives a QString.
RowOf<Combo, QString> combo(const QString& name, const QString& caption, const FieldOf<QString, int, double>& field,
                            const MenuRows& rows)
{
    return RowOf<Combo, QString>({rows}, name, caption, field);
}

// Edits yield a double, for an int field too.
RowOf<Slider, double> slider(const QString& name, const QString& caption, const FieldOf<int, double>& field)
{
    return RowOf<Slider, double>({}, name, caption, field);
}

RowOf<Text, QString> textField(const QString& name, const QString& caption, const FieldOf<QString, int, double>& field)
{
    return RowOf<Text, QString>({}, name, caption, field);
}

RowOf<Text, QString> display(const QString& name, const QString& caption,
                             const std::function<QString(const Subject&)>& textOf)
{
    return RowOf<Text, QString>({.readOnly = true}, name, caption).shownAs(textOf);
}

// `name` goes to the row and `buttonName` into the details of the kind, while the button's text
// takes the place of the caption.
RowOf<File, QString> fileChooser(const QString& name, const QString& buttonName, const QString& buttonCaption,
                                 const FieldOf<QString>& path)
{
    return RowOf<File, QString>({.buttonName = buttonName}, name, buttonCaption, path);
}

RowOf<Colour, QColor> colourWell(const QString& name, const QString& caption, const FieldOf<QColor>& field,
                                 const QString& dialogTitle)
{
    return RowOf<Colour, QColor>({dialogTitle}, name, caption, field);
}

RowOf<Button> button(const QString& name, const QString& caption, const Change& change)
{
    return RowOf<Button>({}, name, caption).then(change);
}

RowOf<Heading> heading(const QString& text)
{
    return RowOf<Heading>({}, {}, text);
}

RowOf<Heading> separator()
{
    return heading({});
}

RowOf<Label> label(const QString& text)
{
    return RowOf<Label>({}, {}, text);
}

// Leaves the column count at its default, by which makeRow chooses a line.
RowOf<Group> sideBySide(const std::vector<Row>& rows)
{
    return RowOf<Group>({rows});
}

// `columns` must be above zero, or makeRow lays the rows out as a line. Five rows in 2 columns
// fill three lines, the last with one cell.
RowOf<Group> grid(int columns, const std::vector<Row>& rows)
{
    return RowOf<Group>({rows, columns});
}

RowOf<Custom> custom(const QString& name, const QString& caption, const std::function<QWidget*(PageForm&)>& make)
{
    return RowOf<Custom>({make}, name, caption);
}

// Works on a copy, so the caller's row stays unchanged. The new reason replaces an earlier one and
// is not joined to it.
Row unavailableWhen(Row row, const std::function<QString(const Subject&)>& reason)
{
    row.unavailable = reason;
    return row;
}

} // namespace tovicut
