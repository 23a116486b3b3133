#include "settingswindow/row_controls.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/translations.h"
#include "commandline/streams/video_options.h"
#include "controls/hud_line.h"
#include "controls/messages.h"
#include "controls/popup_menu_adv.h"
#include "controls/slider_hud.h"
#include "presets/untaken_values.h"
#include "settingswindow/colour_well.h"
#include "settingswindow/filtered_field.h"
#include "settingswindow/page_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardPaths>

#include <climits>
#include <cmath>
#include <map>

namespace tovicut {
namespace {

QVariant shownValue(const Row& row, const Subject& subject)
{
    return row.shown ? row.shown(subject) : row.field.read(subject);
}

QString shownText(const Row& row, const Subject& subject)
{
    const QVariant value = shownValue(row, subject);
    return value.typeId() == QMetaType::Double ? numberText(value.toDouble()) : value.toString();
}

bool holdsNumber(const Row& row)
{
    return row.field.is<int>() || row.field.is<double>();
}

/// The reader of what is typed into the row: that of its rule, and for a number field without one a whole or a plain
/// number.
std::optional<TypedRule> readerOf(const Row& row, std::optional<TypedRule> reads)
{
    if (reads || !holdsNumber(row))
        return reads;
    if (row.field.is<int>())
        return TypedRule{.kind = TypedKind::Whole, .least = INT_MIN, .most = INT_MAX};
    return TypedRule{.kind = TypedKind::Decimal};
}

/// What a number field stores of the text: nothing where its reader does not take it, for the field must not hold
/// another number than the one typed. An emptied number field holds 0.
std::optional<QVariant> typedValue(const Row& row, std::optional<TypedRule> reads, const QString& text)
{
    if (!holdsNumber(row))
        return QVariant(text);
    const std::optional<double> number = text.trimmed().isEmpty() ? 0 : typedNumberOf(*readerOf(row, reads), text);
    if (!number)
        return std::nullopt;
    return row.field.is<int>() ? QVariant(truncatedInt(std::round(*number))) : QVariant(*number);
}

/// Marks a text that the row's reader does not take. A stand-in of an emptied field, such as "Auto", is taken.
void markUntypedText(QLineEdit& field, const Row& row, std::optional<TypedRule> reads, const QString& placeholder)
{
    const std::optional<TypedRule> rule = readerOf(row, reads);
    if (!rule)
        return;
    const bool emptyIsZero = holdsNumber(row);
    markUntaken(field, [rule = *rule, placeholder, emptyIsZero](const QString& text) {
        const bool isStandIn = !placeholder.isEmpty() && sameText(text, placeholder);
        const bool taken = isStandIn || (emptyIsZero && text.trimmed().isEmpty()) || isTyped(rule, text);
        return taken ? QString() : howToType(rule);
    });
}

QString translated(const QString& storedText)
{
    return UiText(storedText.toUtf8().constData()).text();
}

QLabel* makeLabel(const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

RowWidgets captioned(const Row& row, QWidget* control)
{
    if (row.caption.isEmpty())
        return {.control = control};
    control->setAccessibleName(row.caption);
    return {makeLabel(row.caption, Qt::AlignRight), control};
}

/// A lone ampersand would vanish and become a shortcut.
QString buttonText(const Row& row)
{
    return QString(row.caption).replace('&', "&&");
}

RowWidgets wireToggle(PageForm& form, const Row& row, QAbstractButton* toggle)
{
    toggle->setText(buttonText(row));
    form.onShow([toggle, &row](const Subject& subject) { toggle->setChecked(shownValue(row, subject).toBool()); });
    QObject::connect(toggle, &QAbstractButton::clicked, &form, [&form, &row](bool on) { form.commit(row, on); });
    return {.control = toggle};
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Check&)
{
    return wireToggle(form, row, new QCheckBox);
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Radio&)
{
    return wireToggle(form, row, new QRadioButton);
}

/// A row of a menu of the advanced record may do nothing in a job whose menu as a whole takes effect, and a value of
/// the catalog may be one that the job would be refused for.
QString rowUnavailability(const Row& row, const std::function<QString(int)>& ownReason, const Subject& subject,
                          const QStringList& rows, int index)
{
    const std::optional<AdvancedSetting> setting = row.field.advanced;
    const auto* field = setting ? std::get_if<int AdvancedObject::*>(&*setting) : nullptr;
    QString reason = field ? rowUnreachedBecause(
                         subject.job, {videoEncoderOf(subject.job), subject.ffmpeg.majorVersion}, *field, index)
                           : "";
    if (reason.isEmpty() && row.field.choice) {
        const Choice choice{*row.field.choice, rows.value(index), subject.index};
        if (const auto refusal = refusalOf(subject.job, subject.ffmpeg, choice))
            reason = refusal->text;
    }
    return reason.isEmpty() && ownReason ? ownReason(index) : reason;
}

/// `rows` are the menu's own, before they are translated.
void showUnavailableRows(PopupMenuAdv& popup, const Row& row, const RowKind::Menu& menu, const Subject& subject,
                         const QStringList& rows)
{
    const std::function<QString(int)> ownReason = menu.rowUnavailable ? menu.rowUnavailable(subject) : nullptr;
    for (int index = 0; index < popup.count(); ++index)
        popup.setRowUnavailable(index, rowUnavailability(row, ownReason, subject, rows, index));
}

void showMenu(PopupMenuAdv& popup, const Row& row, const RowKind::Menu& menu, const Subject& subject)
{
    const QStringList rows = menu.rows(subject);
    if (row.field.is<QString>()) {
        QStringList shown = rows;
        std::ranges::transform(shown, shown.begin(), translated);
        popup.setRows(shown);
        showUnavailableRows(popup, row, menu, subject, rows);
        popup.setString(translated(shownText(row, subject)));
        return;
    }

    popup.setRows(rows);
    showUnavailableRows(popup, row, menu, subject, rows);
    if (row.field) {
        const int stored = shownValue(row, subject).toInt();
        const int fallback = menu.blankWhenUnknown ? -1 : 0;
        popup.setCurrentIndex(stored >= 0 && stored < rows.size() ? stored : fallback);
    }
}

void pickMenuRow(PageForm& form, const Row& row, const RowKind::Menu& menu, int picked)
{
    const std::optional<Subject> subject = form.editor().subject();
    if (!subject)
        return;

    // Picking the stored row again must not run a hook, which may reset other fields.
    const QVariant value = row.field.is<QString>() ? QVariant(menu.rows(*subject).value(picked)) : QVariant(picked);
    if (!row.field || !sameText(row.field.read(*subject).toString(), value.toString()))
        form.commit(row, value);
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Menu& menu)
{
    auto* popup = new PopupMenuAdv;
    popup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form.onShow([popup, &row, &menu](const Subject& subject) { showMenu(*popup, row, menu, subject); });
    QObject::connect(popup, &QComboBox::activated, &form,
                     [&form, &row, &menu](int picked) { pickMenuRow(form, row, menu, picked); });
    return captioned(row, popup);
}

/// The field as its caption names it, without the colon after it: "Video Fade Out".
QString fieldNameOf(const Row& row)
{
    static const QRegularExpression colon(R"(\s*:\s*$)");
    return QString(row.caption).remove(colon).trimmed();
}

/// The key under which the job holds a text that a number field did not take, as a preset's: the field keeps the
/// value that it had and shows the text in red, and the job is refused for it until the field is set again. It is found
/// once for each record that the page shows.
class UntakenKey {
public:
    explicit UntakenKey(const Row& row) : m_row(row) {}

    /// The text that the subject's job holds for the field.
    [[nodiscard]] std::optional<QString> heldText(const Subject& subject)
    {
        if (subject.job.EncodeUntakenValues.empty())
            return std::nullopt;
        const std::optional<QString> key = of(subject);
        return key ? untakenTextOf(subject.job, *key) : std::nullopt;
    }

    void hold(const Editor& editor, const QString& text)
    {
        editor.edit([&](const Subject& subject) {
            if (const std::optional<QString> key = of(subject))
                holdUntakenText(subject.job, *key, text, fieldNameOf(m_row));
        });
    }

    /// Before a commit of the field, which announces the change: an edit of its own would show the page again while
    /// the user types.
    void dropBeforeCommit(const Editor& editor)
    {
        if (const std::optional<Subject> subject = editor.subject(); subject && heldText(*subject))
            dropUntakenText(subject->job, of(*subject).value_or(QString()));
    }

private:
    std::optional<QString> of(const Subject& subject)
    {
        if (!holdsNumber(m_row))
            return std::nullopt;
        auto found = m_keys.find(subject.index);
        if (found == m_keys.end()) {
            // The field's key is the one that another value in it changes.
            constexpr int mark = 987654;
            const QVariant other = m_row.field.read(subject).toInt() == mark ? mark - 1 : mark;
            found = m_keys
                        .emplace(subject.index, keyChangedBy(subject.job,
                                                             [&](batchObject& copy) {
                                                                 m_row.field.write(Subject{copy, subject.index}, other);
                                                             }))
                        .first;
        }
        return found->second;
    }

    const Row& m_row;
    std::map<int, std::optional<QString>> m_keys;
};

RowWidgets make(PageForm& form, const Row& row, const RowKind::Combo& combo)
{
    auto* box = new PopupMenuAdv;
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // It would turn a typed 800 into the list's 8000.
    box->lineEdit()->setAlignment(Qt::AlignCenter);

    const auto untaken = std::make_shared<UntakenKey>(row);
    form.onShow([box, untaken, &form, &row, &combo](const Subject& subject) {
        if (form.isCommitting(row)) // Or "0." could never become "0.25".
            return;
        const QSignalBlocker notAnEdit(box);
        const QString text = shownText(row, subject);
        box->setRows(combo.rows(subject));
        box->setCurrentIndex(box->findText(text));
        box->setEditText(untaken->heldText(subject).value_or(text));
    });
    markUntypedText(*box->lineEdit(), row, combo.reads, {});
    const auto before = std::make_shared<std::optional<QVariant>>();
    QObject::connect(box, &QComboBox::editTextChanged, &form,
                     [&form, &row, &combo, before, untaken](const QString& text) {
                         const std::optional<Subject> subject = form.editor().subject();
                         if (subject && !*before)
                             *before = row.field.read(*subject);
                         if (const std::optional<QVariant> value = typedValue(row, combo.reads, text)) {
                             untaken->dropBeforeCommit(form.editor());
                             form.commit(row, *value);
                         }
                     });
    // A text that the field could not store leaves it the value that it had before, and no number typed on the way;
    // the text stays in red.
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, &form, [&form, &row, &combo, box, before, untaken] {
        const QString left = box->currentText();
        const std::optional<QVariant> start = std::exchange(*before, std::nullopt);
        const bool isRefused = start && !typedValue(row, combo.reads, left);
        if (isRefused) {
            form.commit(row, *start);
            untaken->hold(form.editor(), left);
        }
        form.showSubject();
    });
    // A picked row ends an edit as leaving the field does.
    QObject::connect(box, &QComboBox::activated, &form, [before] { *before = std::nullopt; });
    return captioned(row, box);
}

template <typename Widget>
RowWidgets wireSlider(PageForm& form, const Row& row, const RowKind::Slider& slider, Widget* widget)
{
    const int scale = row.field.is<double>() ? slider.divisor : 1;
    widget->setRange(slider.minimum, slider.maximum);
    form.onShow([widget, &row, &slider, scale](const Subject& subject) {
        const QSignalBlocker notAnEdit(widget);
        widget->setValue(truncatedInt(std::round(shownValue(row, subject).toDouble() * scale) + slider.offset));
    });
    QObject::connect(widget, &Widget::valueChanged, &form, [&form, &row, &slider, scale](int position) {
        form.commit(row, static_cast<double>(position - slider.offset) / scale);
    });
    return captioned(row, widget);
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Slider& slider)
{
    using enum RowKind::Slider::Look;
    if (slider.look == Plain) {
        auto* plain = new QSlider(Qt::Horizontal);
        plain->setPageStep(1);
        return wireSlider(form, row, slider, plain);
    }

    SliderHUD* bar = slider.look == Centred ? new SliderHUDCenter : new SliderHUD;
    bar->setDisplayDeler(slider.divisor);
    bar->setOffValue(slider.offValue);
    return wireSlider(form, row, slider, bar);
}

QString orPlaceholder(const QString& entered, const RowKind::Text& text)
{
    return entered.isEmpty() && !text.placeholderWaitsForLeave ? text.placeholder : entered;
}

/// An edit of a field, from its first key to the moment that the user leaves the field.
struct Typing {
    Editor editor;
    QVariant before; ///< What the field held
};

void leaveField(PageForm& form, const Row& row, const RowKind::Text& text, const Typing& typing, const QString& left)
{
    const Editor& editor = typing.editor;
    // A number field holds what it held before rather than a number typed on the way to a text that it cannot read.
    if (!typedValue(row, text.reads, left))
        form.commit(row, typing.before, editor);
    if (text.leave)
        text.leave(editor);
    const std::optional<Subject> subject = editor.subject();
    if (subject && text.placeholderWaitsForLeave && row.field.read(*subject).toString().isEmpty())
        form.commit(row, text.placeholder, editor);
    form.showSubject();
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Text& text)
{
    auto* field = new FilteredField(text.placeholder);
    markUntypedText(*field, row, text.reads, text.placeholder);
    field->setAlignment(text.alignment | Qt::AlignVCenter);
    field->setReadOnly(text.readOnly);
    field->setFocusPolicy(text.readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    const auto untaken = std::make_shared<UntakenKey>(row);
    form.onShow([field, untaken, &form, &row, &text](const Subject& subject) {
        if (!form.isCommitting(row))
            field->showText(untaken->heldText(subject).value_or(orPlaceholder(shownText(row, subject), text)));
    });

    // The field may be left only after the page has turned to another job.
    const auto typing = std::make_shared<std::optional<Typing>>();
    QObject::connect(field, &FilteredField::typed, &form, [field, typing, untaken, &form, &row, &text] {
        field->showText(orPlaceholder(field->text(), text));
        if (!*typing) {
            const std::optional<Subject> subject = form.editor().subject();
            *typing = Typing{form.editor(), subject ? row.field.read(*subject) : QVariant()};
        }
        if (const std::optional<QVariant> value = typedValue(row, text.reads, field->text())) {
            untaken->dropBeforeCommit(form.editor());
            form.commit(row, *value);
        }
    });
    QObject::connect(field, &FilteredField::left, &form, [field, typing, untaken, &form, &row, &text] {
        const std::optional<Typing> edit = std::exchange(*typing, std::nullopt);
        if (!edit)
            return;
        const QString left = field->text();
        const bool isRefused = holdsNumber(row) && !typedValue(row, text.reads, left);
        leaveField(form, row, text, *edit, left);
        if (isRefused)
            untaken->hold(edit->editor, left);
    });
    return captioned(row, field);
}

void askForFile(PageForm& form, const Row& row, const RowKind::File& file)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* dialog = new QFileDialog(&form, file.dialogTitle, documents);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(file.filters);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QObject::connect(dialog, &QFileDialog::fileSelected, &form,
                     [&form, &row, &file, editor = form.editor()](const QString& path) {
                         if (file.displayName)
                             editor.edit([&](const Subject& subject) {
                                 file.displayName.write(subject, QFileInfo(path).fileName());
                             });
                         form.commit(row, path, editor);
                     });
    openInFront(*dialog);
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::File& file)
{
    auto* button = new QPushButton(buttonText(row));
    button->setObjectName(file.buttonName);
    QObject::connect(button, &QPushButton::clicked, &form, [&form, &row, &file] { askForFile(form, row, file); });

    auto* field = new QLineEdit;
    field->setReadOnly(true);
    form.onShow([field, &row, &file](const Subject& subject) {
        const QString path = shownText(row, subject);
        field->setText(file.displayName && !path.isEmpty() ? file.displayName.read(subject).toString() : path);
    });
    return {button, field};
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Colour& colour)
{
    auto* well = new ColourWell;
    form.onShow([well, &row](const Subject& subject) { well->setColour(shownValue(row, subject).value<QColor>()); });
    QObject::connect(well, &ColourWell::clicked, &form, [well, &form, &row, &colour] {
        auto* dialog = new QColorDialog(well->colour(), &form);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(colour.dialogTitle);
        QObject::connect(dialog, &QColorDialog::colorSelected, &form,
                         [&form, &row, editor = form.editor()](QColor chosen) { form.commit(row, chosen, editor); });
        openInFront(*dialog);
    });
    return captioned(row, well);
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Button&)
{
    auto* button = new QPushButton(buttonText(row));
    QObject::connect(button, &QPushButton::clicked, &form, [&form, &row] { form.commit(row, true); });
    return {.control = button};
}

RowWidgets make(PageForm&, const Row& row, const RowKind::Heading&)
{
    if (row.caption.isEmpty())
        return {.control = new HUDLine};

    auto* heading = new QWidget;
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins({});
    layout->addWidget(makeLabel(row.caption, Qt::AlignLeft));
    layout->addWidget(new HUDLine);
    return {.control = heading};
}

RowWidgets make(PageForm&, const Row& row, const RowKind::Label&)
{
    return {.control = makeLabel(row.caption, Qt::AlignHCenter)};
}

RowWidgets make(PageForm&, const Row&, const RowKind::Group&)
{
    return {};
}

RowWidgets make(PageForm& form, const Row& row, const RowKind::Custom& custom)
{
    return captioned(row, custom.make(form));
}

} // namespace

RowWidgets makeControl(PageForm& form, const Row& row)
{
    return std::visit([&](const auto& kind) { return make(form, row, kind); }, row.kind);
}

} // namespace tovicut
