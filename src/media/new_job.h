#pragma once

#include "model/batch_object.h"

namespace tovicut {

/// An idle job with a video record and one audio record, as far as the source has such streams. Its settings are
/// still blank: loading a preset fills them.
[[nodiscard]] JobPtr newJob(const QString& sourcePath, const SourceInfo& source);

} // namespace tovicut
