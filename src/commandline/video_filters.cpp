#include "commandline/video_filters.h"

namespace tovicut {

void BuildVideoFilters(BuildState& /*build*/) {}

} // namespace tovicut
