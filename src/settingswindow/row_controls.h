#pragma once

#include "settingswindow/row.h"

namespace tovicut {

struct RowWidgets {
    QWidget* caption = nullptr; ///< Null for a control that has none, or bears its own
    QWidget* control = nullptr;
};

/// The widgets of a row that is not a group, wired to show the form's subject and to commit the user's edits.
/// The caller gives them a parent.
[[nodiscard]] RowWidgets makeControl(PageForm& form, const Row& row);

} // namespace tovicut
