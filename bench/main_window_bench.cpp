// The whole program: how soon its window shows, how it bears a thousand jobs, and what it adds to ffmpeg's own time.

#include "app/tovicut.h"
#include "base/command_words.h"
#include "base/numbers.h"
#include "base/text.h"
#include "controls/theme.h"
#include "mainwindow/joblist/job_list.h"
#include "media/ffmpeg_installation.h"
#include "platform/special_folders.h"
#include "preferences/preferences_file.h"
#include "support/clips.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace tovicut;

constexpr char showOnly[] = "--show-only";

double secondsOn(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double peakMegabytes()
{
    return leadingNumber(textBetween(contentOf("/proc/self/status"), "VmHWM:", "kB").trimmed()) / 1024;
}

QStringList copiesOf(const Clip& clip, const QString& folder, int count)
{
    const QByteArray bytes = contentOf(makeClip(folder + ".mov", clip));
    QStringList paths;
    for (int number = 0; number < count; ++number)
        paths << makeFile(QString("%1/%2.mov").arg(folder).arg(number), bytes);
    return paths;
}

void storePreferences(Preferences preferences)
{
    preferences.AutoCheckUpdate = false;
    registerFFmpeg(preferences, testFFmpeg());
    SavePreferences(preferences, {});
}

/// Runs the event loop, asking after each millisecond of it whether to stop. Returns the longest wait for a turn.
double runUntil(const std::function<bool()>& isDone)
{
    double longestWait = 0;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, secondsOn(clock));
        clock.restart();
        if (isDone())
            loop.quit();
    });
    clock.start();
    ticker.start(1);
    loop.exec();
    return longestWait;
}

/// What the child of `measureStart` does.
int showWindowOnce()
{
    RecordingDesktop desktop;
    Tovicut app(desktop);
    app.start();
    runUntil([] { return true; });
    app.window().repaint();
    std::printf("%f", peakMegabytes());
    return EXIT_SUCCESS;
}

void measureStart()
{
    QElapsedTimer clock;
    clock.start();
    const ProgramOutput child = runAndWait(QApplication::applicationFilePath(), {showOnly});
    std::printf("Start: %.2f s (target: 0.50) and %.0f MB (target: 100)\n", secondsOn(clock), child.data.toDouble());
}

void measureManyJobs()
{
    constexpr int jobCount = 1000;
    const QStringList paths = copiesOf({.size = "320x240"}, "many", jobCount);
    RecordingDesktop desktop;
    Tovicut app(desktop);
    app.start(paths);
    const double importWait = runUntil([&] { return app.workspace().batch.size() == jobCount; });

    QScrollBar* bar = app.window().jobList().verticalScrollBar();
    bar->setValue(0);
    const double scrollWait = runUntil([&] {
        bar->triggerAction(QScrollBar::SliderPageStepAdd);
        return bar->value() == bar->maximum();
    });
    std::printf("%d jobs: %.0f MB (target: 250); longest wait %.0f ms importing, %.0f ms scrolling (target: 100)\n",
                jobCount, peakMegabytes(), importWait * 1000, scrollWait * 1000);
}

/// The lines that the program would run, taken from their review.
QStringList linesFor(const QStringList& paths)
{
    storePreferences({.PrefStartEncodingAfterAddingFiles = true, .PrefEditCommandLine = true});
    QStringList lines;
    RecordingDesktop desktop;
    Tovicut app(desktop);
    app.workspace().scheduler.setLineReviewer([&](const QString& line, const ReviewAnswer& answer) {
        lines << line;
        answer(std::nullopt);
    });
    app.start(paths);
    runUntil([&] { return lines.size() == paths.size(); });
    return lines;
}

/// Runs the whole program over the clips, from its start to its exit, and returns the seconds it took.
std::optional<double> timeWholeProgram(const QStringList& paths)
{
    QDir(moviesFolder()).removeRecursively();
    QElapsedTimer clock;
    clock.start();
    const ProgramOutput program = runAndWait(QApplication::applicationDirPath() + "/../Tovicut", paths);
    const double seconds = secondsOn(clock);
    if (program.exitCode != 0 || namesIn(moviesFolder()).size() != paths.size())
        return std::nullopt;
    return seconds;
}

bool measureWholeBatch()
{
    const QStringList paths = copiesOf({.seconds = 3, .size = "1280x720"}, "batch", 12);
    const QStringList lines = linesFor(paths);
    QDir().mkpath(moviesFolder());

    QElapsedTimer clock;
    clock.start();
    for (const QString& line : lines)
        runFFmpeg(splitWords(line));
    const double plainLoop = secondsOn(clock);

    // The first start finds nothing kept of what this ffmpeg can do; the later one finds what the first kept.
    storePreferences({.PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit});
    QDir(cacheFolder()).removeRecursively();
    const std::optional<double> firstStart = timeWholeProgram(paths);
    const std::optional<double> laterStart = timeWholeProgram(paths);
    if (!firstStart || !laterStart)
        return false;

    std::printf("Twelve 3-second clips: %.1f s at a first start and %.1f s at a later one, against %.1f s in a plain "
                "loop. Ratios %.2f and %.2f (target: at most 1.20)\n",
                *firstStart, *laterStart, plainLoop, *firstStart / plainLoop, *laterStart / plainLoop);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The child starts in its parent's home.
    const bool isChild = argc > 1 && qstrcmp(argv[1], showOnly) == 0;
    const auto home = isChild ? nullptr : std::make_unique<ScratchHome>();
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TOVICUT_TEST_PLATFORM", "offscreen").toUtf8());
    const QApplication application(argc, argv);
    applyTheme();
    if (isChild)
        return showWindowOnce();

    storePreferences({});
    measureStart();
    measureManyJobs();
    return measureWholeBatch() ? EXIT_SUCCESS : EXIT_FAILURE;
}
