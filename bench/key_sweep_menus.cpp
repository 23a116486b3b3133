/*
 * Flattens each settings page into a list of rows, then writes the mark through one menu's field
 * at a time into a fresh copy of the job, so no result carries the marks of two menus.
 */
#include "key_sweep_menus.h"

#include "settingswindow/page_list.h"

namespace tovicut {
namespace {

/// The rows of a page, those of its groups among them.
void addRows(const std::vector<Row>& rows, std::vector<const Row*>& all)
{
    for (const Row& row : rows) {
        all.push_back(&row);
        if (const auto* group = std::get_if<RowKind::Group>(&row.kind))
            addRows(group->rows, all);
    }
}

} // namespace

std::vector<batchObject> withEachMenuMarked(const batchObject& job, int mark)
{
    std::vector<batchObject> marked;
    for (const PageDefinition& page : allPages()) {
        const Page rows = page.rows();
        // These point into `rows`, which must stay alive and unchanged until the loop below ends.
        std::vector<const Row*> all;
        addRows(rows, all);
        for (const Row* row : all) {
            if (!std::holds_alternative<RowKind::Menu>(row->kind) || !row->field || !row->field.is<int>())
                continue;
            // Copied anew for each row, so a write that throws leaves nothing behind in the
            // results.
            batchObject copy = job;
            try {
                row->field.write(Subject{copy}, mark);
            } catch (const std::exception&) {
                continue; // The job lacks the page's record
            }
            marked.push_back(std::move(copy));
        }
    }
    return marked;
}

} // namespace tovicut
