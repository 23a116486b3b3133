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
    /// Why they cannot be joined at all: "\"b.wav\" has no video stream, but the first file has one."
    QString refusal;
    /// What the output will lack, which the user may not expect: the sound or the picture of the later files, where the
    /// first has none.
    QString note;
};

/// `version` is the major version of the ffmpeg in use, 0 where it is not known yet.
[[nodiscard]] BatchSummary CheckMergeCompatibility(std::span<const JobPtr> BatchList, int version = 0);

} // namespace tovicut
