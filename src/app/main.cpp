#include "app/guarded_application.h"
#include "app/tovicut.h"
#include "base/build_settings.h"
#include "base/leak_suppressions.h"
#include "controls/messages.h"
#include "controls/theme.h"
#include "platform/ending_signals.h"
#include "platform/linux_desktop.h"
#include "platform/made_folders.h"
#include "platform/name_bytes.h"
#include "platform/single_program.h"
#include "preferences/preferences_file.h"

#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    using namespace tovicut;

    const GuardedApplication application(argc, argv);
    QApplication::setApplicationName("Tovicut");
    QApplication::setApplicationVersion(BuildSettings::version);
    QApplication::setDesktopFileName("tovicut");
    QApplication::setQuitOnLastWindowClosed(false);
    applyTheme();

    try {
        // A file manager starts us once more for every file that is opened while we run. The arguments are taken as
        // the bytes that they are, which Qt's list of them would have turned into text. Qt has taken its own options
        // out.
        QStringList files;
        for (int argument = 1; argument < argc; ++argument)
            files << QFileInfo(pathFromBytes(argv[argument])).absoluteFilePath();
        SingleProgram single(preferencesPath());
        // A program that quits before it has read what was handed over has not taken it: this start then claims again.
        constexpr int mostClaims = 3;
        SingleProgram::Start start = single.claim(files);
        for (int claim = 1; start == SingleProgram::Start::HandedOver && !single.waitUntilTaken() && claim < mostClaims;
             ++claim)
            start = single.claim(files);
        if (start == SingleProgram::Start::HandedOver) {
            removeStandIns();
            return EXIT_SUCCESS;
        }

        LinuxDesktop desktop;
        Tovicut program(desktop, UpdateSetup::ofThisProgram());
        // What a program of these preferences that was killed left behind is not held by anyone now.
        if (const LeftFolders left = start == SingleProgram::Start::First ? removeLeftFolders() : LeftFolders();
            left.problem)
            program.tell(*left.problem);
        if (start == SingleProgram::Start::Alone)
            program.leavePreferencesAlone(single.problem());
        else if (const auto problem = preferencesFileProblem())
            program.leavePreferencesAlone(*problem);
        else if (const auto untaken = untakenPreferences())
            program.tell(*untaken);
        QObject::connect(&single, &SingleProgram::opened, &program, &Tovicut::takeOver);
        // A program that stops its runs to end would never convert what it took now: the start runs it itself.
        QObject::connect(&program, &Tovicut::ending, &single, &SingleProgram::stopTaking);
        const EndingSignals endings;
        QObject::connect(&endings, &EndingSignals::received, &program, &Tovicut::end);
        // Unlike `quit`, this cannot be refused by a window that only hides when it is closed. A start from now on,
        // such as the relaunch after an update, is a program of its own.
        QObject::connect(&program, &Tovicut::finished, [&single] {
            single.release();
            QApplication::exit(EXIT_SUCCESS);
        });
        program.start(files);
        const int status = QApplication::exec();
        removeStandIns();
        return status;
    } catch (const std::exception& failure) {
        // Started from a file manager, the program has no terminal to write to.
        const QString reason = QString::fromLocal8Bit(failure.what());
        qCritical("Tovicut could not start: %s", qUtf8Printable(reason));
        showMessage(nullptr, {"Tovicut could not start.", reason}, [] { QApplication::exit(EXIT_FAILURE); });
        return QApplication::exec();
    }
}
