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
    /// Why a copy of the streams would not join the sources as they show, "Different Rotations Found."; empty where
    /// it would. Only re-encoding is then offered.
    QString copyUnfitBecause;
};

[[nodiscard]] BatchSummary CheckMergeCompatibility(std::span<const JobPtr> BatchList);

} // namespace tovicut
