/*
 * Builds the widgets of a settings page from its list of rows and places them in the form's
 * two-column grid. Each row goes through makeRow, which makes a single control or, for a group, a
 * line or grid whose members go through makeRow again, so groups can nest. Widths are fixed there,
 * before the enclosing layout asks whether the control fills its line. Callbacks registered with
 * the form's onShow then keep enabled states and tool tips in step with the subject.
 */
#include "settingswindow/row_layout.h"

#include "commandline/streams/video_options.h"
#include "settingswindow/page_form.h"
#include "settingswindow/row_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>

namespace tovicut {
namespace {

constexpr int captionColumn = 0;
constexpr int controlColumn = 1;
constexpr int captionColumnWidth = 120;
constexpr int gap = 10;

// Declared ahead because makeLine and makeGrid call it for their members, while it calls them for
// groups.
RowWidgets makeRow(PageForm& form, const Row& row);

/// Qt wraps a tool tip only when it is rich text.
QString toolTipOf(const QString& helpTag)
{
    // Escaping comes before the line breaks, or the inserted tags would be escaped too: "a<b\nc"
    // becomes "a&lt;b<br>c" inside the qt tags.
    return "<qt>" + helpTag.trimmed().toHtmlEscaped().replace('\n', "<br>") + "</qt>";
}

/// The control has no parent yet, so it would measure the application's font and not the window's.
int widthFor(const PageForm& form, const QWidget& control, int characters)
{
    // With a digit 8 pixels wide, 10 characters give a combo box 120 pixels and other controls 96.
    const int frameAndArrow = qobject_cast<const QComboBox*>(&control) ? 40 : 16;
    return form.fontMetrics().horizontalAdvance('0') * characters + frameAndArrow;
}

// A fixed width lowers the maximum and so makes this false; a minimum width leaves it as it was.
bool fillsItsLine(const QWidget& control)
{
    return control.maximumWidth() == QWIDGETSIZE_MAX
           && control.sizePolicy().expandingDirections().testFlag(Qt::Horizontal);
}

// The first row's caption is handed back unplaced, so the caller has to put it into a layout.
RowWidgets makeLine(PageForm& form, const std::vector<Row>& rows)
{
    RowWidgets line{.control = new QWidget};
    auto* layout = new QHBoxLayout(line.control);
    layout->setContentsMargins({});
    layout->setSpacing(gap);

    bool isFilled = false;
    for (const Row& row : rows) {
        const auto [caption, control] = makeRow(form, row);
        const bool fills = fillsItsLine(*control);
        if (&row == &rows.front())
            line.caption = caption;
        else if (caption)
            layout->addWidget(caption);
        layout->addWidget(control, fills ? 1 : 0);
        isFilled = isFilled || fills;
    }
    // With no control to take the spare width, a stretch at the end keeps the controls together at
    // the left.
    if (!isFilled)
        layout->addStretch();
    // Expanding makes fillsItsLine true for the line itself, so an enclosing layout gives it the
    // full width.
    line.control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

RowWidgets makeGrid(PageForm& form, const RowKind::Group& group)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins({});
    layout->setSpacing(gap);

    // An empty column on either side takes the spare width.
    layout->setColumnStretch(0, 1);
    // For 3 columns the cells stand in 1 to 3, and the stretch in 0 and 4.
    layout->setColumnStretch(group.columns + 1, 1);

    for (int cell = 0; cell < std::ssize(group.rows); ++cell) {
        const auto [caption, control] = makeRow(form, group.rows[cell]);
        auto* pair = new QHBoxLayout;
        // In 3 columns, cell 4 lands in grid row 1, column 2.
        layout->addLayout(pair, cell / group.columns, cell % group.columns + 1, Qt::AlignCenter);
        if (caption)
            pair->addWidget(caption);
        pair->addWidget(control);
    }
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return {.control = grid};
}

/// Why the row's control does nothing for the subject's job; empty where it takes effect. A field of the advanced
/// record reaches ffmpeg only as the builder lets it, whatever else the row says.
std::function<QString(const Subject&)> unavailabilityOf(const Row& row)
{
    const std::optional<AdvancedSetting> setting = row.field.advanced;
    if (!setting)
        return row.unavailable;
    // The builder's reason goes first; the row's own is asked only when that is empty. Calling an
    // unset function would throw, hence the test of `own`.
    return [setting = *setting, own = row.unavailable](const Subject& subject) {
        const QString reason =
            unreachedBecause(subject.job, {videoEncoderOf(subject.job), subject.ffmpeg.majorVersion}, setting);
        return reason.isEmpty() && own ? own(subject) : reason;
    };
}

void followSubject(PageForm& form, const Row& row, QWidget* widget)
{
    if (!row.helpTag.isEmpty())
        widget->setToolTip(toolTipOf(row.helpTag));
    // Read back from the widget, so a tool tip it already had survives when the row brings no
    // help.
    const QString help = widget->toolTip();
    const auto unavailable = unavailabilityOf(row);
    if (!unavailable && !row.enabled)
        return;
    // Holds the row's address, so the loops that lead here must go over the page's own rows by
    // reference; a copy would dangle by the next show.
    form.onShow([widget, &row, help, unavailable](const Subject& subject) {
        const QString reason = unavailable ? unavailable(subject) : QString();
        widget->setEnabled(reason.isEmpty() && (!row.enabled || row.enabled(subject)));
        widget->setToolTip(reason.isEmpty() ? help : reason);
    });
}

RowWidgets makeRow(PageForm& form, const Row& row)
{
    const auto* group = std::get_if<RowKind::Group>(&row.kind);
    // A grid needs a positive column count, since makeGrid divides by it; zero or less makes a
    // line.
    const RowWidgets widgets = !group               ? makeControl(form, row)
                               : group->columns > 0 ? makeGrid(form, *group)
                                                    : makeLine(form, group->rows);
    widgets.control->setObjectName(row.name);
    if (row.characters > 0)
        widgets.control->setFixedWidth(widthFor(form, *widgets.control, row.characters));
    else if (row.leastCharacters > 0)
        widgets.control->setMinimumWidth(widthFor(form, *widgets.control, row.leastCharacters));

    // Qt disables children along with their container, so a condition on a group covers its
    // members.
    for (QWidget* widget : {widgets.caption, widgets.control}) {
        if (widget)
            followSubject(form, row, widget);
    }
    return widgets;
}

} // namespace

void layOutRows(PageForm& form, const Page& rows)
{
    // This installs the layout on the form, and a widget takes only one, so a form can be laid out
    // once.
    auto* layout = new QGridLayout(&form);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(gap);
    layout->setColumnMinimumWidth(captionColumn, captionColumnWidth);
    layout->setColumnStretch(controlColumn, 1);

    int line = 0;
    for (const Row& row : rows) {
        const auto [caption, control] = makeRow(form, row);
        // No alignment lets the control fill its cell; AlignLeft keeps it at its own width.
        const Qt::Alignment alignment = fillsItsLine(*control) ? Qt::Alignment() : Qt::AlignLeft;
        if (caption)
            layout->addWidget(caption, line, captionColumn);
        if (caption || row.inControlColumn)
            layout->addWidget(control, line, controlColumn, alignment);
        else
            layout->addWidget(control, line, captionColumn, 1, 2, alignment);
        ++line;
    }
    // `line` is now one past the last row, and this empty row takes the spare height, keeping the
    // rows at the top.
    layout->setRowStretch(line, 1);
}

} // namespace tovicut
