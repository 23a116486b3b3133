#pragma once

#include "model/batch.h"

namespace tovicut {

/// An idle job with a video record and one audio record, as far as the source has such streams. It names the container
/// and preset of `defaults`, but its records are still blank: loading that preset fills them.
[[nodiscard]] JobPtr newJob(const QString& sourcePath, const SourceInfo& source, const NewJobDefaults& defaults = {});

} // namespace tovicut
