#pragma once

#include "settingswindow/row.h"

// The vocabulary of the settings pages. A page is a list of rows, top to bottom:
//
//     return {
//         check("Convert_AdvancedLoop", "Loop Filter", &A::EncodeOption_Loop).help("FFmpeg command: -loop"),
//         separator(),
//         slider("VideoQBlur", "Blur :", &A::EncodeOption_QBlur).range(0, 100).divisor(100),
//     };
//
// Only what the user does is stored. After each edit the whole page shows the record again, so a hook writes fields and
// never touches a control. Every callback that takes a `Subject` may name a record in its place: see subject.h.

namespace tovicut {

/// A row of one kind, with the attributes that suit it. `Value` is what the user's edit of it yields.
template <typename Kind, typename Value = bool>
class RowOf : public Row {
    template <typename Other>
    static constexpr bool is = std::same_as<Kind, Other>;

public:
    explicit RowOf(Kind details, const QString& name = {}, const QString& caption = {}, const Field& field = {})
        // The analyser of clang 14 misses the default initialisers of the fields that follow.
        : Row{std::move(details), name, caption, field} // NOLINT(clang-analyzer-optin.cplusplus.UninitializedObject)
    {
    }

    /// Plain text; "\n" breaks a line.
    RowOf& help(const QString& text) { return set(helpTag, text); }
    /// Makes the control as wide as so many characters, and no wider.
    RowOf& width(int count) { return set(characters, count); }
    /// The control still fills its line, but widens the window to show so many characters.
    RowOf& leastWidth(int count) { return set(leastCharacters, count); }
    /// Puts a row without a caption, such as a check box, under the controls of the other rows.
    RowOf& indented() { return set(inControlColumn, true); }
    RowOf& enabledWhen(const Condition& condition) { return set(enabled, condition); }
    /// Disables the control where `reason` gives a text, and shows the text as its tool tip.
    RowOf& unavailableWhen(const std::function<QString(const Subject&)>& reason) { return set(unavailable, reason); }

    /// Runs after the user's value has been stored, to adjust it or other fields.
    RowOf& then(const Change& change) { return set(hook, change); }
    /// Shows something else than the field holds.
    RowOf& shownAs(const std::function<Value(const Subject&)>& valueOf) { return set(shown, valueOf); }
    /// Stores the user's value in place of the plain write.
    RowOf& storedBy(const std::function<void(const Subject&, const Value&)>& function)
    {
        return set(store, withValue<Subject>(function));
    }
    /// Takes over the whole edit, for a row that asks a question or starts a program. It stores through the editor.
    RowOf& handledBy(const std::function<void(const Editor&, const Value&)>& function)
    {
        return set(handler, withValue<Editor>(function));
    }

    // clang-format off

    /// A stored row number that the menu lacks shows no row, and not row 0.
    RowOf& blankWhenUnknown() requires is<RowKind::Menu> { return set(own().blankWhenUnknown, true); }
    /// Greys out the rows for which `reason` gives a text, and shows the text as their tool tip.
    RowOf& rowUnavailableWhen(const std::function<QString(const Subject&, int)>& reason) requires is<RowKind::Menu>
    {
        return rowsUnavailableWhen([reason](const Subject& subject) {
            return [reason, &subject](int row) { return reason(subject, row); };
        });
    }
    /// The same, where the rows' reasons share costly work: `judge` does it once for the subject, and the function that
    /// it gives back tells the reason of each row.
    RowOf& rowsUnavailableWhen(const std::function<std::function<QString(int)>(const Subject&)>& judge)
        requires is<RowKind::Menu>
    {
        return set(own().rowUnavailable, judge);
    }

    /// In positions of the slider. The default is 0 to 100.
    RowOf& range(int minimum, int maximum) requires is<RowKind::Slider>
    {
        own().minimum = minimum;
        return set(own().maximum, maximum);
    }
    /// The values that the field holds, as a preset takes them too (model/typed_fields.h).
    RowOf& range(const TypedRule& rule) requires is<RowKind::Slider>
    {
        return range(static_cast<int>(rule.least), static_cast<int>(rule.most));
    }
    /// The field holds the position less this.
    RowOf& offset(int amount) requires is<RowKind::Slider> { return set(own().offset, amount); }
    /// The slider reads its position divided by this. A double field holds that quotient, an int field the position.
    RowOf& divisor(int amount) requires is<RowKind::Slider> { return set(own().divisor, amount); }
    /// At this position the slider reads "Off".
    RowOf& offAt(int position) requires is<RowKind::Slider> { return set(own().offValue, position); }
    /// Fills and counts from the middle of the range.
    RowOf& centred() requires is<RowKind::Slider> { return set(own().look, Kind::Look::Centred); }
    /// An ordinary slider with a knob and no number.
    RowOf& plain() requires is<RowKind::Slider> { return set(own().look, Kind::Look::Plain); }

    /// The kind of value that is typed, which its reader in base/typed_values.h takes. A number field reads a whole or
    /// a plain number unless it is told otherwise, and stores only what its reader takes. A text field stores what is
    /// typed, and the job is refused for a text that the reader does not take. Either way the field says so at once.
    RowOf& reads(TypedKind kind) requires is<RowKind::Text> || is<RowKind::Combo>
    {
        return set(own().reads, TypedRule{.kind = kind, .takesEmpty = true});
    }
    /// The same with the range of the field, as the preset and the line take it (model/typed_fields.h).
    RowOf& reads(const TypedRule& rule) requires is<RowKind::Text> || is<RowKind::Combo>
    {
        return set(own().reads, rule);
    }
    /// Shown for an empty field, and stored as soon as the user empties it. The next key replaces it.
    RowOf& placeholder(const QString& text) requires is<RowKind::Text> { return set(own().placeholder, text); }
    /// The same, but only for a field that the user has emptied and left.
    RowOf& placeholderOnLeave(const QString& text) requires is<RowKind::Text>
    {
        own().placeholderWaitsForLeave = true;
        return placeholder(text);
    }
    /// Runs when the user leaves the field after typing in it, to check what was typed.
    RowOf& onLeave(const Change& change) requires is<RowKind::Text>
    {
        return leftBy([change](const Editor& editor) { editor.edit(change); });
    }
    /// The same for work that needs more than the records.
    RowOf& leftBy(const std::function<void(const Editor&)>& function) requires is<RowKind::Text>
    {
        return set(own().leave, function);
    }
    RowOf& leftAligned() requires is<RowKind::Text> { return set(own().alignment, Qt::AlignLeft); }

    /// `filters` come from media/input_file_types.h. The dialog starts in the user's documents.
    RowOf& dialog(const QString& title, const QStringList& filters) requires is<RowKind::File>
    {
        own().dialogTitle = title;
        return set(own().filters, filters);
    }
    /// Also stores the file's name there, and shows that in place of the path.
    RowOf& keepsNameIn(const FieldOf<QString>& name) requires is<RowKind::File> { return set(own().displayName, name); }

    // clang-format on

private:
    Kind& own() { return std::get<Kind>(kind); }

    RowOf& set(auto& attribute, const auto& value)
    {
        attribute = value;
        return *this;
    }

    template <typename First>
    static auto withValue(const std::function<void(const First&, const Value&)>& function)
    {
        return [function](const First& first, const QVariant& value) { function(first, value.value<Value>()); };
    }
};

RowOf<RowKind::Check> check(const QString& name, const QString& caption, const FieldOf<bool>& field);

/// The radio buttons of a page form one group, of which `isChosen` must hold for exactly one.
RowOf<RowKind::Radio> radio(const QString& name, const QString& caption, const Condition& isChosen,
                            const Change& choose);

/// Stores the number of the row. Picking the stored row again does nothing.
RowOf<RowKind::Menu, int> menu(const QString& name, const QString& caption, const FieldOf<int>& field,
                               const MenuRows& rows);

/// Stores the text of the row, so write rows such as `Stored::Default` in English; they are translated when shown.
RowOf<RowKind::Menu, QString> textMenu(const QString& name, const QString& caption, const FieldOf<QString>& field,
                                       const MenuRows& rows);

/// The rows of a menu of numbers, `last` included.
[[nodiscard]] QStringList numberRows(int first, int last, int step = 1);

/// Fills other fields, through `storedBy` or `handledBy`, at every pick. Its own row is neither stored nor loaded.
RowOf<RowKind::Menu, int> presetMenu(const QString& name, const QString& caption, const MenuRows& rows);

/// A menu that also takes typing. A number field gets the number that the text begins with, here and in `textField`.
RowOf<RowKind::Combo, QString> combo(const QString& name, const QString& caption,
                                     const FieldOf<QString, int, double>& field, const MenuRows& rows);

RowOf<RowKind::Slider, double> slider(const QString& name, const QString& caption, const FieldOf<int, double>& field);

RowOf<RowKind::Text, QString> textField(const QString& name, const QString& caption,
                                        const FieldOf<QString, int, double>& field);

/// A read-only field.
RowOf<RowKind::Text, QString> display(const QString& name, const QString& caption,
                                      const std::function<QString(const Subject&)>& textOf);

/// A button in the place of the caption, and a read-only field `name` that shows the chosen file.
RowOf<RowKind::File, QString> fileChooser(const QString& name, const QString& buttonName, const QString& buttonCaption,
                                          const FieldOf<QString>& path);

RowOf<RowKind::Colour, QColor> colourWell(const QString& name, const QString& caption, const FieldOf<QColor>& field,
                                          const QString& dialogTitle);

RowOf<RowKind::Button> button(const QString& name, const QString& caption, const Change& change);

/// A text with a line beside it.
RowOf<RowKind::Heading> heading(const QString& text);
RowOf<RowKind::Heading> separator();

/// A text between two controls of a line, or with no text an empty cell of a grid.
RowOf<RowKind::Label> label(const QString& text = {});

/// Several rows in one line. The first one's caption stands in the caption column, the others before their controls.
RowOf<RowKind::Group> sideBySide(const std::vector<Row>& rows);

/// Rows that fill a centred grid, line by line.
RowOf<RowKind::Group> grid(int columns, const std::vector<Row>& rows);

/// The same row, disabled where `reason` gives a text, for rows that a page's own helpers make.
[[nodiscard]] Row unavailableWhen(Row row, const std::function<QString(const Subject&)>& reason);

/// Any other widget. It follows the record through `PageForm::onShow`.
RowOf<RowKind::Custom> custom(const QString& name, const QString& caption,
                              const std::function<QWidget*(PageForm&)>& make);

} // namespace tovicut
