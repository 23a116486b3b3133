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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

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

void storePreferences(Preferences preferences, const QString& ffmpeg = testFFmpeg())
{
    preferences.AutoCheckUpdate = false;
    registerFFmpeg(preferences, ffmpeg);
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

QString loggerPath()
{
    return QApplication::applicationDirPath() + "/ffmpeg_logger";
}

/// What one run of the whole program came to.
struct ProgramRun {
    double seconds = 0;
    int startsBefore = 0;       ///< ffmpeg's starts before its first conversion
    double firstConversion = 0; ///< Seconds after the program's start at which that began
};

/// Reads the notes of `ffmpeg_logger`: a conversion is the run that writes into the output folder.
std::optional<ProgramRun> runsIn(const QString& log, double launched)
{
    std::vector<std::pair<double, QStringList>> starts;
    for (const QString& line : QString::fromUtf8(contentOf(log)).split('\n', Qt::SkipEmptyParts)) {
        QStringList words = line.split('\t');
        const double time = words.takeFirst().toDouble();
        starts.emplace_back(time, words);
    }
    std::ranges::sort(starts, {}, &std::pair<double, QStringList>::first);
    const QString output = moviesFolder() + '/';
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (std::ranges::any_of(starts[i].second, [&](const QString& word) { return word.startsWith(output); }))
            return ProgramRun{.startsBefore = static_cast<int>(i), .firstConversion = starts[i].first - launched};
    }
    return std::nullopt;
}

double secondsSinceEpoch()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// Runs the whole program over the clips, from its start to its exit.
std::optional<ProgramRun> timeWholeProgram(const QStringList& paths)
{
    QDir(moviesFolder()).removeRecursively();
    const QString log = scratchPath("ffmpeg-starts.log");
    QFile::remove(log);
    qputenv("TOVICUT_BENCH_LOG", log.toUtf8());

    const double launched = secondsSinceEpoch();
    QElapsedTimer clock;
    clock.start();
    const ProgramOutput program = runAndWait(QApplication::applicationDirPath() + "/../Tovicut", paths);
    const double seconds = secondsOn(clock);
    if (program.exitCode != 0 || namesIn(moviesFolder()).size() != paths.size())
        return std::nullopt;
    std::optional<ProgramRun> run = runsIn(log, launched);
    if (run)
        run->seconds = seconds;
    return run;
}

/// The first start finds nothing kept of what this ffmpeg can do; the later one finds what the first kept.
std::optional<ProgramRun> timeFirstStart(const QStringList& paths)
{
    QDir(cacheFolder()).removeRecursively();
    return timeWholeProgram(paths);
}

double plainLoop(const QStringList& lines)
{
    QDir().mkpath(moviesFolder());
    QElapsedTimer clock;
    clock.start();
    for (const QString& line : lines)
        runFFmpeg(splitWords(line));
    return secondsOn(clock);
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double medianOf(const std::vector<ProgramRun>& runs, auto ProgramRun::*figure)
{
    std::vector<double> values;
    for (const ProgramRun& run : runs)
        values.push_back(run.*figure);
    return median(values);
}

/// The median of several rounds, in which the program and the plain loop take turns: each goes first in every other
/// round, so that neither always finds the processors, the files and the caches as the other has left them.
bool measureWholeBatch()
{
    const QStringList paths = copiesOf({.seconds = 3, .size = "1280x720"}, "batch", 12);
    const QStringList lines = linesFor(paths);

    // The program runs ffmpeg through the logger, which notes each start.
    storePreferences({.PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit},
                     loggerPath());
    qputenv("TOVICUT_BENCH_FFMPEG", testFFmpeg().toUtf8());

    constexpr int rounds = 5;
    std::vector<double> plain;
    std::vector<double> firstRatios;
    std::vector<double> laterRatios;
    std::vector<ProgramRun> firstStarts;
    std::vector<ProgramRun> laterStarts;
    for (int round = 0; round < rounds; ++round) {
        std::optional<ProgramRun> first;
        std::optional<ProgramRun> later;
        if (round % 2 == 0) {
            plain.push_back(plainLoop(lines));
            first = timeFirstStart(paths);
            later = timeWholeProgram(paths);
        } else {
            later = timeWholeProgram(paths);
            first = timeFirstStart(paths);
            plain.push_back(plainLoop(lines));
        }
        if (!first || !later)
            return false;
        firstStarts.push_back(*first);
        laterStarts.push_back(*later);
        firstRatios.push_back(first->seconds / plain.back());
        laterRatios.push_back(later->seconds / plain.back());
        std::printf("  Round %d: plain loop %.2f s; first start %.2f s (%.2f), %d ffmpeg starts before the first "
                    "conversion at %.2f s; later start %.2f s (%.2f), %d starts before it at %.2f s\n",
                    round + 1, plain.back(), first->seconds, firstRatios.back(), first->startsBefore,
                    first->firstConversion, later->seconds, laterRatios.back(), later->startsBefore,
                    later->firstConversion);
    }

    std::printf("Twelve 3-second clips, the median of %d rounds: %.1f s at a first start and %.1f s at a later one, "
                "against %.1f s in a plain loop. Ratios %.2f and %.2f (target: at most 1.20)\n",
                rounds, medianOf(firstStarts, &ProgramRun::seconds), medianOf(laterStarts, &ProgramRun::seconds),
                median(plain), median(firstRatios), median(laterRatios));
    std::printf("Before the first conversion: %.0f ffmpeg starts at a first start and %.0f at a later one; it begins "
                "%.2f s and %.2f s after the program's start\n",
                medianOf(firstStarts, &ProgramRun::startsBefore), medianOf(laterStarts, &ProgramRun::startsBefore),
                medianOf(firstStarts, &ProgramRun::firstConversion),
                medianOf(laterStarts, &ProgramRun::firstConversion));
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
