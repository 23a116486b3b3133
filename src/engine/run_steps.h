#pragma once

#include "engine/step.h"
#include "model/preferences.h"

namespace tovicut {

/// The steps of a plan, in their order. The plan of a preview or of a DVD image must have its private folder.
[[nodiscard]] std::vector<Step> stepsOf(const RunPlan& plan, const Preferences& preferences);

} // namespace tovicut
