#pragma once

#include "model/batch_object.h"

#include <span>

namespace tovicut {

/// What the sources of a batch have in common. Each text is the shared value, or says that they differ.
struct BatchSummary {
    int files = 0;
    QString videoCodec;
    QString resolution; ///< With the aspect ratio
    QString frameRate;
    QString audioCodec;
    bool sourcesDiffer = false; ///< Their streams cannot be joined by copying
};

[[nodiscard]] BatchSummary CheckMergeCompatibility(std::span<const JobPtr> BatchList);

} // namespace tovicut
