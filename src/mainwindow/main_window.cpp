#include "mainwindow/main_window.h"

#include "model/preferences.h"

namespace tovicut {

MainWindow::MainWindow()
{
    setWindowTitle("Tovicut");
    resize(Preferences().mainWindowSize);
}

} // namespace tovicut
