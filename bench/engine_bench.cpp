// What the scheduler costs: time beyond ffmpeg's own over a batch, and processor time over a long job, and what a flood
// of ffmpeg's text costs the engine and a job's terminal window.

#include "engine/ffmpeg_output.h"
#include "rounds.h"
#include "support/clips.h"
#include "support/scratch.h"
#include "tools/terminal_window.h"
#include "tools/terminal_windows.h"
#include "workshop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>

using namespace tovicut;

namespace {

/// The median of several rounds, in which the two sides take turns. Each side goes first in every other round, so that
/// neither always finds the files and the caches as the other has left them.
double batchRatio()
{
    Workshop workshop;
    for (int number = 0; number < 12; ++number)
        workshop.addJob(makeClip(QString("clip%1.mov").arg(number), {.seconds = 3, .size = "640x360"}));

    constexpr int rounds = 5;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double scheduled = 0;
        double plain = 0;
        if (round % 2 == 0) {
            scheduled = workshop.runScheduler();
            plain = workshop.runPlainLoop();
        } else {
            plain = workshop.runPlainLoop();
            scheduled = workshop.runScheduler();
        }
        ratios.push_back(scheduled / plain);
    }
    std::ranges::sort(ratios);
    return ratios[rounds / 2];
}

/// Our own share of one processor, in percent, over a job in real time whose console holds this much text.
double processorShare(const QString& source, qsizetype consoleLength)
{
    Workshop workshop;
    const JobPtr job = workshop.addJob(source);
    job->EncodeGeneralObject.EncodeOption_Customdecodeoptions = "-re";

    QString text(consoleLength, 'x');
    text.reserve(consoleLength + 100'000);
    QTimer::singleShot(std::chrono::seconds(1), [&] { job->EncodeTerminalOutput.swap(text); });

    const std::clock_t before = std::clock();
    const double seconds = workshop.runScheduler();
    return 100 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC / seconds;
}

struct FloodCost {
    double ratio = 0;             ///< The flooded job's time over the quiet job's, the median of the rounds
    double millisecondsPerMb = 0; ///< Our own processor time beyond the quiet job's, for each MB of the flood
    double seconds = 0;           ///< The flooded job's, the median of the rounds
    double quietSeconds = 0;      ///< The quiet job's
};

/// 46.5 MB, as an ffmpeg that reports far more often than it is asked to.
constexpr double floodMegabytes = 46.5;

/// An ffmpeg that first writes a flood of `line`s, each ended by `ending`, to `target`.
QString floodingFFmpeg(const QString& name, const QByteArray& line, const QByteArray& ending, const QByteArray& target)
{
    // Some of ffmpeg's words are quoted.
    const QByteArray quoted = QByteArray(line).replace("'", "'\\''");
    return makeScript("flood/" + name + QString::number(ending.size()) + QString::number(qHash(line), 16),
                      "case \"$*\" in *' -y '*) yes '" + quoted + "' | tr '\\n' '" + ending + "' | head -c "
                          + QByteArray::number(floodMegabytes * 1e6, 'f', 0) + ' ' + target + ";; esac\nexec '"
                          + testFFmpeg().toUtf8() + "' \"$@\"");
}

/// A job whose ffmpeg first prints a flood of text, against the same job whose ffmpeg writes that text to /dev/null:
/// what reading it costs beyond ffmpeg's own cost of writing it. Both run through the scheduler, so that what a job
/// costs besides (the check of its output, the start of each program) weighs on both sides alike. The processor time
/// of our own process tells the same on a busy machine, where the ratio comes and goes with the others' load.
FloodCost floodCost(const QString& source, const QByteArray& line, const QByteArray& ending, bool mayFail = false)
{
    constexpr double megabytes = floodMegabytes;
    Workshop loud(floodingFFmpeg("ffmpeg", line, ending, ">&2"));
    Workshop quiet(floodingFFmpeg("quiet", line, ending, ">/dev/null"));
    loud.addJob(source);
    quiet.addJob(source);

    // Each side's wall time and our processor time.
    const auto run = [mayFail](Workshop& workshop) {
        const std::clock_t before = std::clock();
        const double seconds = workshop.runScheduler(mayFail);
        return std::pair(seconds, static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC);
    };
    constexpr int rounds = 5;
    std::vector<double> ratios;
    std::vector<double> costs;
    std::vector<double> loudSeconds;
    std::vector<double> quietSeconds;
    const auto flood = [&] {
        const auto flooded = run(loud);
        loud.removeOutputs();
        return flooded;
    };
    for (const auto& [flooded, calm] : alternatingRounds(rounds, flood, [&] { return run(quiet); })) {
        ratios.push_back(flooded.first / calm.first);
        costs.push_back(1000 * (flooded.second - calm.second) / megabytes);
        loudSeconds.push_back(flooded.first);
        quietSeconds.push_back(calm.first);
    }
    for (auto* values : {&ratios, &costs, &loudSeconds, &quietSeconds})
        std::ranges::sort(*values);
    return {ratios[rounds / 2], costs[rounds / 2], loudSeconds[rounds / 2], quietSeconds[rounds / 2]};
}

/// A flooded job with its terminal window open, and with the window opened and closed again, each against the same
/// job whose window was never opened: what showing the text costs beyond reading it, and how long the program then
/// keeps the window, and everything else, waiting.
struct WindowCost {
    double open = 0;
    double closed = 0;
    double millisecondsPerMb = 0; ///< Our own processor time beyond the job's whose window was never opened
    double longestWait = 0;       ///< The longest turn of the event loop with the window open, in milliseconds
    double longestWaitNever = 0;  ///< The same with the window never opened
    double longestWaitRatio = 0;  ///< The first over the second, the median of the rounds
};

WindowCost terminalCost(const QString& source, const QByteArray& line)
{
    enum class Window { Never, Open, Closed };
    struct Run {
        double seconds = 0;
        double processorSeconds = 0;
        double longestWait = 0;
    };
    Workshop workshop(floodingFFmpeg("window", line, "\n", ">&2"));
    const JobPtr job = workshop.addJob(source);

    // Until the open window has taken in the last of the text, which saving it asks for.
    const auto run = [&](Window window) {
        QWidget owner;
        TerminalWindows terminals(workshop.batch(), &owner);
        QObject::connect(&workshop.scheduler(), &Scheduler::consoleCleared, &terminals, &TerminalWindows::reload);
        QObject::connect(&workshop.scheduler(), &Scheduler::consoleTextAdded, &terminals, &TerminalWindows::addText);
        TerminalWindow* terminal = window == Window::Never ? nullptr : terminals.show(job);
        if (window == Window::Closed)
            terminal->close();

        Run result;
        QElapsedTimer sinceTurn;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            result.longestWait = std::max(result.longestWait, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        QElapsedTimer clock;
        clock.start();
        sinceTurn.start();
        ticker.start(1);
        const std::clock_t before = std::clock();
        workshop.runScheduler();
        if (window == Window::Open)
            terminal->saveLog(scratchPath("flood.log"));
        result.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        result.processorSeconds = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
        workshop.removeOutputs();
        return result;
    };
    constexpr int rounds = 5;
    std::vector<double> open;
    std::vector<double> closed;
    std::vector<double> costs;
    std::vector<double> waits;
    std::vector<double> waitsNever;
    std::vector<double> waitRatios;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Window> order{Window::Never, Window::Open, Window::Closed};
        std::ranges::rotate(order, order.begin() + round % 3);
        std::map<Window, Run> runs;
        for (const Window window : order)
            runs[window] = run(window);
        open.push_back(runs[Window::Open].seconds / runs[Window::Never].seconds);
        closed.push_back(runs[Window::Closed].seconds / runs[Window::Never].seconds);
        costs.push_back(1000 * (runs[Window::Open].processorSeconds - runs[Window::Never].processorSeconds)
                        / floodMegabytes);
        waits.push_back(runs[Window::Open].longestWait);
        waitsNever.push_back(runs[Window::Never].longestWait);
        waitRatios.push_back(runs[Window::Open].longestWait / runs[Window::Never].longestWait);
    }
    for (auto* values : {&open, &closed, &costs, &waits, &waitsNever, &waitRatios})
        std::ranges::sort(*values);
    return {open[rounds / 2],  closed[rounds / 2],     costs[rounds / 2],
            waits[rounds / 2], waitsNever[rounds / 2], waitRatios[rounds / 2]};
}

bool report(const char* what, double value, double limit)
{
    const bool holds = value <= limit;
    std::printf("%-62s %6.3f (at most %.2f)%s\n", what, value, limit, holds ? "" : " MISSED");
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    const ScratchHome home;
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TOVICUT_TEST_PLATFORM", "offscreen").toUtf8());
    const QApplication application(argc, argv);
    const QString longClip = makeClip("long.mov", {.seconds = 10});

    // "floods" measures the floods of text alone, "phrases" those of each phrase that the engine watches for (or of
    // those that hold the next argument), "window" only what they cost a job's terminal window.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    bool holds = true;
    if (only.isEmpty()) {
        holds &= report("Twelve clips, against a plain loop", batchRatio(), 1.10);
        holds &= report("Percent of a processor over a long job", processorShare(longClip, 0), 2);
        holds &=
            report("The same with 100 million characters of console text", processorShare(longClip, 100'000'000), 2);
    }
    // A flood before a job of a second or less would measure the machine's moods more than the flood: a job of 3 s
    // of a small picture, as a phone's short clip, takes long enough that the ratio tells what the text costs.
    const QString shortClip = makeClip("short.mov", {.seconds = 3, .size = "640x360"});
    const QByteArray warning = "[mov @ 0x55d5c8] [warning] Packet duration is out of range";
    if (only.isEmpty() || only == "floods") {
        const QByteArray progress =
            "frame=  100 fps= 25 q=28.0 size=     256kB time=00:00:04.00 bitrate= 524.3kbits/s speed=1x";
        const std::pair<const char*, FloodCost> floods[]{{"progress", floodCost(shortClip, progress, "\r")},
                                                         {"warnings", floodCost(shortClip, warning, "\n")}};
        for (const auto& [what, cost] : floods) {
            holds &= report(qPrintable(QString("46.5 MB of %1, against the same written to /dev/null").arg(what)),
                            cost.ratio, 1.5);
            std::printf("%-62s %6.2f ms (%.2f s against %.2f s)\n", "  our own processor time for each MB",
                        cost.millisecondsPerMb, cost.seconds, cost.quietSeconds);
        }
    }
    if (only.isEmpty() || only == "phrases") {
        // A line that holds a watched phrase is read further than one that holds none, and a source that makes ffmpeg
        // say one over and over makes it say it millions of times. A clip without sound is converted once, however
        // often ffmpeg says that its sound steps back; a phrase of an error fails the job after the flood.
        const QString silentClip = makeClip("silent.mov", {.seconds = 3, .size = "640x360", .sounds = {}});
        std::printf("46.5 MB of each watched phrase, against the same written to /dev/null:\n");
        const QByteArray pattern = argc > 2 ? QByteArray(argv[2]) : QByteArray();
        // The first holds none, as a measure of the others.
        std::vector<WatchedPhrase> phrases{{"Packet duration is out of range"}};
        std::ranges::copy(watchedPhrases(), std::back_inserter(phrases));
        for (const WatchedPhrase& phrase : phrases) {
            if (!phrase.words.contains(pattern))
                continue;
            const QByteArray line = phrase.atEnd
                                        ? "[out#0/mov @ 0x55d5c8] [error] av_interleaved_write_frame(): " + phrase.words
                                        : "[aac @ 0x55d5c8] [warning] " + phrase.words + " 12";
            const FloodCost cost = floodCost(silentClip, line, "\n", true);
            holds &= report(
                qPrintable("  " + QString::fromLatin1(phrase.words) + (&phrase == phrases.data() ? " (none)" : "")),
                cost.ratio, 1.5);
            std::printf("%-62s %6.2f ms (%.2f s against %.2f s)\n", "    our own processor time for each MB",
                        cost.millisecondsPerMb, cost.seconds, cost.quietSeconds);
        }
    }
    if (!only.isEmpty() && only != "window")
        return holds ? 0 : 1;
    const WindowCost window = terminalCost(shortClip, warning);
    holds &= report("The same with the job's terminal window open, against it never opened", window.open, 1.5);
    std::printf("%-62s %6.2f ms\n", "  our own processor time for each MB beyond the other's",
                window.millisecondsPerMb);
    holds &= report("  its longest turn of the event loop, against it never opened", window.longestWaitRatio, 2);
    std::printf("%-62s %6.0f ms (never opened: %.0f ms)\n", "  the longest turn of the event loop", window.longestWait,
                window.longestWaitNever);
    holds &= report("The same with the window opened and closed again", window.closed, 1.2);
    return holds ? 0 : 1;
}
