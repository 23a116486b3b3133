#include "app/guarded_application.h"
#include "app/tovicut.h"
#include "base/build_settings.h"
#include "controls/theme.h"
#include "platform/linux_desktop.h"

#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
try {
    using namespace tovicut;

    const GuardedApplication application(argc, argv);
    QApplication::setApplicationName("Tovicut");
    QApplication::setApplicationVersion(BuildSettings::version);
    QApplication::setDesktopFileName("tovicut");
    QApplication::setQuitOnLastWindowClosed(false);
    applyTheme();

    LinuxDesktop desktop;
    Tovicut program(desktop, UpdateSetup::ofThisProgram());
    // Unlike `quit`, this cannot be refused by a window that only hides when it is closed.
    QObject::connect(&program, &Tovicut::finished, [] { QApplication::exit(EXIT_SUCCESS); });
    program.start(QApplication::arguments().mid(1));
    return QApplication::exec();
} catch (const std::exception& failure) {
    qCritical("Tovicut could not start: %s", failure.what());
    return EXIT_FAILURE;
}
