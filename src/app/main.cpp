#include "app/guarded_application.h"
#include "base/build_settings.h"
#include "mainwindow/main_window.h"

#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
try {
    using namespace tovicut;

    const GuardedApplication application(argc, argv);
    QApplication::setApplicationName("Tovicut");
    QApplication::setApplicationVersion(BuildSettings::version);

    MainWindow window;
    window.show();
    return QApplication::exec();
} catch (const std::exception& failure) {
    qCritical("Tovicut could not start: %s", failure.what());
    return EXIT_FAILURE;
}
