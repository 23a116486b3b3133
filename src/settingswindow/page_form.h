#pragma once

#include "settingswindow/row.h"

#include <QWidget>

namespace tovicut {

/// The widget of one page: its rows laid out, showing one entry of one job at a time.
class PageForm : public QWidget {
    Q_OBJECT

public:
    explicit PageForm(Page page, QWidget* parent = nullptr);

    /// Shows the editor's subject, into which the user's edits go from now on. Writes nothing.
    void load(const Editor& editor);

    /// There is one from the first `load` on, which is before the user can reach the page.
    [[nodiscard]] const Editor& editor() const { return m_editor.value(); }

    /// `show` runs at every load and after every edit.
    void onShow(const std::function<void(const Subject&)>& show) { m_shows.push_back(show); }

    /// Stores what the user has entered in a row, and shows the outcome.
    void commit(const Row& row, const QVariant& value);
    /// The same for a dialog's answer, with the editor of the time when it was opened.
    void commit(const Row& row, const QVariant& value, Editor editor);

    /// Whether the page is being shown again because of an edit of this very row.
    [[nodiscard]] bool isCommitting(const Row& row) const { return m_committing == &row; }

    void showSubject();

private:
    const Page m_page;
    std::vector<std::function<void(const Subject&)>> m_shows;
    std::optional<Editor> m_editor;
    const Row* m_committing = nullptr;
};

} // namespace tovicut
