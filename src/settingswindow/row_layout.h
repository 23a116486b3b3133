#pragma once

#include "settingswindow/row.h"

namespace tovicut {

/// Fills a form with a column of captions and a column of controls. The rows must live as long as the form.
void layOutRows(PageForm& form, const Page& rows);

} // namespace tovicut
