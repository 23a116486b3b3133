#include "commandline/subtitle_options.h"

namespace tovicut {

QStringList BuildSubtitleOptions(BuildState& /*build*/)
{
    return {};
}

} // namespace tovicut
