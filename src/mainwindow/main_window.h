#pragma once

#include <QMainWindow>

namespace tovicut {

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
};

} // namespace tovicut
