#include "commandline/advanced_options.h"

namespace tovicut {

QStringList BuildAdvancedOptions(BuildState& /*build*/)
{
    return {};
}

} // namespace tovicut
