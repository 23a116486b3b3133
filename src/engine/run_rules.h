#pragma once

#include "model/run_plan.h"

#include <chrono>

namespace tovicut {

/// How a kind of run is watched, and what its end does.
struct RunRules {
    std::chrono::milliseconds tick{500};
    bool hasClock = true;
    /// Its output is the user's to keep: the end is announced, and may be the end of the batch.
    bool makesResult = true;
    /// It marks the job as converted, and its output gets the source's date and joins the music library.
    bool convertsJob = false;
    bool beepsOnFailure = true;
};

[[nodiscard]] constexpr RunRules rulesOf(RunKind kind)
{
    switch (kind) {
    case RunKind::Preview: return {.hasClock = false, .makesResult = false, .beepsOnFailure = false};
    case RunKind::DvdImage: return {.beepsOnFailure = false};
    case RunKind::ImagesToMovie: return {.tick = std::chrono::milliseconds(250)};
    case RunKind::Conversion:
    case RunKind::Merge: break;
    }
    return {.convertsJob = true};
}

} // namespace tovicut
