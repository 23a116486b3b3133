#pragma once

#include "tools/workspace.h"

// What the user does to the selected jobs, or to all, by a button or a menu item.

namespace tovicut {

class MainWindow;

void copySettings(MainWindow& window, Batch& batch);
void pasteSettings(const MainWindow& window, Batch& batch);
void pasteSettingsOntoAll(Batch& batch);

void removeAllJobs(MainWindow& window, Batch& batch);

/// Asks where the selected job's output is to go, and proposes a name that is free.
void chooseOutputFile(MainWindow& window, const Workspace& workspace);

} // namespace tovicut
