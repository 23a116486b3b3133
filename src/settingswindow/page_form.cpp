/*
 * Carries values both ways between a page's rows and a job: showing runs the registered functions
 * on the editor's subject, and a commit writes one row's value through an editor, which then
 * announces the job.
 */
#include "settingswindow/page_form.h"

#include "settingswindow/row_layout.h"

#include <QScopedValueRollback>

namespace tovicut {

PageForm::PageForm(Page page, QWidget* parent) : QWidget(parent), m_page(std::move(page))
{
    layOutRows(*this, m_page);
}

void PageForm::load(const Editor& editor)
{
    m_editor = editor;
    showSubject();
}

void PageForm::showSubject()
{
    if (std::optional<Subject> subject = editor().subject()) {
        // Lives for this one pass, so no function may keep the pointer.
        Showing showing;
        subject->showing = &showing;
        for (const auto& show : m_shows)
            show(*subject);
    }
}

void PageForm::commit(const Row& row, const QVariant& value)
{
    commit(row, value, editor());
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): announcing the edit loads the page, which replaces its editor.
void PageForm::commit(const Row& row, const QVariant& value, Editor editor)
{
    if (!editor.subject())
        return;

    // Puts the former row back on every way out, so a nested commit does no harm to the outer
    // one's mark.
    const QScopedValueRollback committing(m_committing, &row);
    if (row.handler) {
        row.handler(editor, value);
        return;
    }
    // The hook comes last but within the same edit, so its corrections are announced together with
    // the value.
    editor.edit([&](const Subject& subject) {
        if (row.store)
            row.store(subject, value);
        else if (row.field)
            row.field.write(subject, value);
        if (row.hook)
            row.hook(subject);
    });
}

} // namespace tovicut
