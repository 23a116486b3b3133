/*
 * Collects the menus and sliders bound to an int field from the settings pages, and pairs each
 * with its own marked copy of the job and the range of numbers it can store.
 */
#include "number_rows.h"

#include "settingswindow/page_list.h"

namespace tovicut {
namespace {

// Descends into groups, so nested rows land in the same flat list. The list holds pointers into
// the page, which must outlive it.
void addNumberRows(const Page& page, std::vector<const Row*>& rows)
{
    for (const Row& row : page) {
        if (const auto* group = std::get_if<RowKind::Group>(&row.kind))
            addNumberRows(group->rows, rows);
        else if ((std::holds_alternative<RowKind::Menu>(row.kind) || std::holds_alternative<RowKind::Slider>(row.kind))
                 && row.field && row.field.is<int>())
            rows.push_back(&row);
    }
}

} // namespace

std::vector<MarkedRow> markedNumberRows(const batchObject& job, int mark)
{
    std::vector<MarkedRow> marked;
    for (const PageDefinition& page : allPages()) {
        const Page all = page.rows();
        std::vector<const Row*> rows;
        addNumberRows(all, rows);
        for (const Row* row : rows) {
            MarkedRow each{.name = row->name, .job = job};
            try {
                row->field.write(Subject{each.job}, mark);
            } catch (const std::out_of_range&) {
                continue; // The job lacks the page's record
            }
            // The menu lists its rows for an unmarked copy, so the mark cannot sway their number.
            batchObject plain = job;
            if (const auto* menu = std::get_if<RowKind::Menu>(&row->kind)) {
                // A menu stores the row's index: five rows give 0 to 4.
                each.most = static_cast<double>(menu->rows(Subject{plain}).size()) - 1;
                each.isMenu = true;
            } else {
                // A slider stores its position less its offset.
                const auto& slider = std::get<RowKind::Slider>(row->kind);
                // A slider from 0 to 51 with an offset of 1 stores -1 to 50.
                each.least = slider.minimum - slider.offset;
                each.most = slider.maximum - slider.offset;
            }
            marked.push_back(std::move(each));
        }
    }
    return marked;
}

} // namespace tovicut
