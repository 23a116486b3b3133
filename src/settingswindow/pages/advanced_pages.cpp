#include "settingswindow/page_list.h"

namespace tovicut {

std::vector<PageDefinition> advancedPages()
{
    return {};
}

} // namespace tovicut
