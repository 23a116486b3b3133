#pragma once

#include "model/run_plan.h"
#include "model/source_info.h"

#include <optional>

namespace tovicut {

/// Why a run that ffmpeg ended well has not made what the job asked for.
struct Shortfall {
    QString reason; ///< For the user, in the error log
    /// The file is whole but short or damaged, and the user may still want what it holds.
    bool keepsOutput = false;
};

/// Compares what ffmpeg wrote, as a probe of the file found it, with what the job promised. `damage` is the line in
/// which ffmpeg said that it could not read all of the source, or empty.
[[nodiscard]] std::optional<Shortfall> shortfallOf(const OutputPromise& promise, const SourceInfo& written,
                                                   const QString& damage);

} // namespace tovicut
