#pragma once

namespace tovicut {

class Desktop;

enum class HelpPage { UserGuide, GettingStarted };

/// Shows a page of resources/help in the user's browser.
void OpenHelpBook(Desktop& desktop, HelpPage page);

} // namespace tovicut
