#pragma once

#include "model/filter_object.h"

namespace tovicut {

// The filters that change colours. The text is empty for settings that would change nothing.

[[nodiscard]] QString colourBalanceFilter(const FilterObject& filter);
[[nodiscard]] QString colourMatrixFilter(const FilterObject& filter);
[[nodiscard]] QString curvesFilter(const FilterObject& filter);
[[nodiscard]] QString histogramFilter(const FilterObject& filter);
[[nodiscard]] QString vignetteFilter(const FilterObject& filter);

} // namespace tovicut
