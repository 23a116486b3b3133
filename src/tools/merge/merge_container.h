#pragma once

#include "model/batch.h"

namespace tovicut {

/// Loads the container preset that suits the extension of the job's source. A job that has that container already, or
/// a source of another type, keeps its settings.
void SelectMergeContainer(batchObject& job, NewJobDefaults& defaults);

} // namespace tovicut
