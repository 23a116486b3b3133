#pragma once

#include "model/batch_object.h"

#include <vector>

namespace tovicut {

/// Copies of the job, one for each menu of the settings pages that holds a number, with `mark` in that menu's field.
[[nodiscard]] std::vector<batchObject> withEachMenuMarked(const batchObject& job, int mark);

} // namespace tovicut
