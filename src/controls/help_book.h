#pragma once

class QWidget;

namespace tovicut {

class Desktop;

enum class HelpPage { UserGuide, GettingStarted };

/// Shows a page of resources/help in the user's browser, or says where it is when no browser takes it.
void OpenHelpBook(QWidget* parent, Desktop& desktop, HelpPage page);

} // namespace tovicut
