/*
 * Joins the page lists into one: the main pages, then the advanced ones, then the filters.
 */
#include "settingswindow/page_list.h"

namespace tovicut {

std::vector<PageDefinition> allPages()
{
    std::vector<PageDefinition> pages;
    for (const auto& list : {mainPages(), advancedPages(), filterPages()})
        pages.insert(pages.end(), list.begin(), list.end());
    return pages;
}

} // namespace tovicut
