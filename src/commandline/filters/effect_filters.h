#pragma once

#include "model/filter_object.h"

namespace tovicut {

// The filters that denoise, blur, sharpen or stylise the picture.

[[nodiscard]] QString dctDenoiseFilter(const FilterObject& filter);
[[nodiscard]] QString denoise3DFilter(const FilterObject& filter);
[[nodiscard]] QString boxblurFilter(const FilterObject& filter);
[[nodiscard]] QString unsharpFilter(const FilterObject& filter);
[[nodiscard]] QString codebookFilter(const FilterObject& filter);
[[nodiscard]] QString edgeDetectFilter(const FilterObject& filter);

/// What the filter's text writes in place of values that its ffmpeg filter does not take, for the job's notes.
[[nodiscard]] QStringList effectAdaptations(const FilterObject& filter);

} // namespace tovicut
