/*
 * Operates the controls of the settings window as a user would, compares the job behind them, and
 * checks that the layout holds in a larger font. For the editing test, pages are flattened into
 * the rows that have a field; operate() enters a new value in each and checkRow() compares the
 * selected job with a copy taken beforehand. Two jobs take part: one is edited, while the other
 * starts from the same settings and must keep them. Both tests run once per share of the pages.
 */
#include "settings_fixture.h"

#include "controls/theme.h"
#include "settingswindow/colour_well.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

#include <cmath>

namespace tovicut {
namespace {

// Flattens groups in page order and copies the rows, so the result does not depend on the page it
// came from. Rows without a field are dropped, since there is nothing to read back.
void addBoundRows(const Page& page, Page& bound)
{
    for (const Row& row : page) {
        if (const auto* group = std::get_if<RowKind::Group>(&row.kind))
            addBoundRows(group->rows, bound);
        else if (row.field)
            bound.push_back(row);
    }
}

Page boundRowsOf(const PageDefinition& page)
{
    Page bound;
    addBoundRows(page.rows(), bound);
    return bound;
}

/// The rows that set the width of their control by a count of characters.
Page sizedRowsOf(const Page& page)
{
    Page sized;
    for (const Row& row : page) {
        if (const auto* group = std::get_if<RowKind::Group>(&row.kind)) {
            const Page inner = sizedRowsOf(group->rows);
            sized.insert(sized.end(), inner.begin(), inner.end());
        }
        // A group can be sized itself, so it is tested here too, after its inner rows.
        if (!row.name.isEmpty() && (row.characters > 0 || row.leastCharacters > 0))
            sized.push_back(row);
    }
    return sized;
}

// A hook, store, handler or separate display name may change more of the job than the field, so
// such rows are spared the comparison of the whole settings.
bool writesOnlyItsField(const Row& row)
{
    const auto* file = std::get_if<RowKind::File>(&row.kind);
    return !row.hook && !row.store && !row.handler && !(file && file->displayName);
}

/// Each instance takes a share of the pages.
class EveryPage : public SettingsFixture, public testing::WithParamInterface<int> {
public:
    static constexpr int shares = 4;

protected:
    static std::vector<PageDefinition> pages()
    {
        const std::vector<PageDefinition> all = allPages();
        std::vector<PageDefinition> share;
        // Steps through the pages by the number of shares: of ten pages, share 1 takes 1, 5 and 9.
        // Together the shares cover each page once.
        for (size_t index = GetParam(); index < all.size(); index += shares)
            share.push_back(all[index]);
        return share;
    }

    /// Enters another value than the record holds.
    void operate(const Row& row, const Subject& subject)
    {
        if (std::holds_alternative<RowKind::Check>(row.kind)) {
            click(row.name);
        } else if (std::holds_alternative<RowKind::Menu>(row.kind)) {
            const auto& menu = control<QComboBox>(row.name);
            // Takes the next row and wraps from the last to the first, so a menu needs two rows
            // with different texts to change.
            pick(row.name, menu.itemText((menu.currentIndex() + 1) % menu.count()));
        } else if (const auto* slider = std::get_if<RowKind::Slider>(&row.kind)) {
            const int scale = row.field.is<double>() ? slider->divisor : 1;
            // Turns the stored number back into a slider position. Rounding matters for doubles:
            // 0.29 times 100 falls just short of 29, and the comparison below is exact.
            const double position = std::round(row.field.read(subject).toDouble() * scale) + slider->offset;
            // Aims one below the maximum, or two below if the slider is already there: with a
            // maximum of 100, it goes to 99, or from 99 to 98.
            drag(row.name, slider->maximum - (position == slider->maximum - 1 ? 2 : 1));
        } else if (const auto* file = std::get_if<RowKind::File>(&row.kind)) {
            chooseFile(file->buttonName, makeFile("A File"));
        } else if (std::holds_alternative<RowKind::Colour>(row.kind)) {
            click(row.name);
            control<QColorDialog>({}).setCurrentColor(Qt::magenta);
            control<QColorDialog>({}).accept();
        } else {
            type(row.name, "317");
            // The typed text is followed by a loss of focus, as when a user moves on to the next
            // control.
            leave(row.name);
        }
    }

    QString picture(const Row& row)
    {
        const bool isWell = std::holds_alternative<RowKind::Colour>(row.kind);
        return isWell ? control<ColourWell>(row.name).colour().name() : shown(row.name);
    }

    // Expects the job and the page to hold the same starting settings as the other job, which is
    // what makes the comparison of pictures at the end meaningful.
    void checkRow(const PageId& page, const Row& row, const Page& neighbours)
    {
        batchObject expected = *job;
        const Subject before = subjectOf(expected, page);
        const Subject now = subjectOf(*job, page);

        // The starting settings may grey the control out, and a disabled one would ignore the
        // click or fail pick().
        control(row.name).setEnabled(true);
        operate(row, now);

        EXPECT_NE(row.field.read(now), row.field.read(before));
        if (writesOnlyItsField(row)) {
            // This must come before the new value is written into the copy; afterwards a neighbour
            // sharing the field would read the same on both sides and go unnoticed.
            for (const Row& neighbour : neighbours) {
                EXPECT_TRUE(neighbour.name == row.name || neighbour.field.read(now) == neighbour.field.read(before))
                    << "It shares its field with " << neighbour.name;
            }
            // With the one intended change repeated in the copy, a difference that remains is a
            // side effect of the control.
            row.field.write(before, row.field.read(now));
            EXPECT_TRUE(job->settings() == expected.settings());
        }

        const QString entered = picture(row);
        // Showing the other job must replace the entered value, and coming back must restore it
        // from the job rather than from what the control still held.
        batch.select(other);
        EXPECT_NE(picture(row), entered);
        batch.select(job);
        EXPECT_EQ(picture(row), entered);
    }
};

TEST_P(EveryPage, EachControlEditsItsOwnFieldOfTheSelectedJobAndShowsItAgain)
{
    // Neither may stand in the way of an edit.
    other->EncodeVideoStreamsObjects->CRF = -1;
    other->EncodeAdvancedObject.EncodeOption_Qmax = 52;
    const JobSettings start = other->settings();

    for (const PageDefinition& page : pages()) {
        const Page rows = boundRowsOf(page);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name.toStdString());
            // Replaces only the settings part of the job, so edits from the previous row do not
            // carry over.
            static_cast<JobSettings&>(*job) = start;
            openPage(page.id);
            // Merely opening a page must not write to the job.
            ASSERT_TRUE(job->settings() == start);
            checkRow(page.id, row, rows);
            ASSERT_TRUE(other->settings() == start);
        }
    }
}

TEST_P(EveryPage, NothingIsCutOffInALargeFont)
{
    window.setFont(fontOfSize(15));
    for (const PageDefinition& page : pages()) {
        openPage(page.id);
        // Delivers pending layout requests first, so that the widths measured below are settled.
        QApplication::sendPostedEvents();

        // A control that is so many characters wide counts them in the window's font.
        for (const Row& row : sizedRowsOf(page.rows())) {
            const int characters = std::max(row.characters, row.leastCharacters);
            EXPECT_GE(control(row.name).width(), window.fontMetrics().horizontalAdvance(QString(characters, '0')))
                << row.name.toStdString();
        }

        const QWidget* viewport = control<QScrollArea>({}).viewport();
        for (const QWidget* widget : viewport->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            SCOPED_TRACE((window.windowTitle() + ": " + widget->property("text").toString()).toStdString());
            // Compares the right edge in the viewport's coordinates: a widget at 300 that is 120
            // wide ends at 420 and fails in a viewport of 400.
            EXPECT_LE(widget->mapTo(viewport, QPoint(widget->width(), 0)).x(), viewport->width());
            if (widget->inherits("QLabel") || widget->inherits("QCheckBox")) {
                EXPECT_GE(widget->width(), widget->minimumSizeHint().width());
            }
        }
    }
}

// The range leaves out its end, so the parameters are 0 to 3, one for each share.
INSTANTIATE_TEST_SUITE_P(Share, EveryPage, testing::Range(0, EveryPage::shares));

} // namespace
} // namespace tovicut
