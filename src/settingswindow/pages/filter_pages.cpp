#include "settingswindow/page_list.h"

namespace tovicut {

std::vector<PageDefinition> filterPages()
{
    return {};
}

} // namespace tovicut
