// What the scheduler costs: time beyond ffmpeg's own over a batch, and processor time over a long job.

#include "support/clips.h"
#include "support/scratch.h"
#include "workshop.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <ctime>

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
};

/// A job whose ffmpeg first prints a flood of text, against the same job whose ffmpeg writes that text to /dev/null:
/// what reading it costs beyond ffmpeg's own cost of writing it. Both run through the scheduler, so that what a job
/// costs besides (the check of its output, the start of each program) weighs on both sides alike. The processor time
/// of our own process tells the same on a busy machine, where the ratio comes and goes with the others' load.
FloodCost floodCost(const QString& source, const QByteArray& line, const QByteArray& ending)
{
    // 46.5 MB, as an ffmpeg that reports far more often than it is asked to.
    constexpr double megabytes = 46.5;
    const auto flooding = [&](const QString& name, const QByteArray& target) {
        return makeScript("flood/" + name + QString::number(ending.size()),
                          "case \"$*\" in *' -y '*) yes '" + line + "' | tr '\\n' '" + ending + "' | head -c "
                              + QByteArray::number(megabytes * 1e6, 'f', 0) + ' ' + target + ";; esac\nexec '"
                              + testFFmpeg().toUtf8() + "' \"$@\"");
    };
    Workshop loud(flooding("ffmpeg", ">&2"));
    Workshop quiet(flooding("quiet", ">/dev/null"));
    loud.addJob(source);
    quiet.addJob(source);

    // Each side's wall time and our processor time.
    const auto run = [](Workshop& workshop) {
        const std::clock_t before = std::clock();
        const double seconds = workshop.runScheduler();
        return std::pair(seconds, static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC);
    };
    constexpr int rounds = 5;
    std::vector<double> ratios;
    std::vector<double> costs;
    for (int round = 0; round < rounds; ++round) {
        std::pair<double, double> flooded;
        std::pair<double, double> calm;
        if (round % 2 == 0) {
            flooded = run(loud);
            calm = run(quiet);
        } else {
            calm = run(quiet);
            flooded = run(loud);
        }
        ratios.push_back(flooded.first / calm.first);
        costs.push_back(1000 * (flooded.second - calm.second) / megabytes);
        loud.removeOutputs();
    }
    std::ranges::sort(ratios);
    std::ranges::sort(costs);
    return {ratios[rounds / 2], costs[rounds / 2]};
}

bool report(const char* what, double value, double limit)
{
    std::printf("%-62s %6.3f (at most %.2f)\n", what, value, limit);
    return value <= limit;
}

} // namespace

int main(int argc, char** argv)
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const QString longClip = makeClip("long.mov", {.seconds = 10});

    // "floods" measures the floods of text alone.
    const bool floodsAlone = argc > 1 && QByteArray(argv[1]) == "floods";
    bool holds = true;
    if (!floodsAlone) {
        holds &= report("Twelve clips, against a plain loop", batchRatio(), 1.10);
        holds &= report("Percent of a processor over a long job", processorShare(longClip, 0), 2);
        holds &=
            report("The same with 100 million characters of console text", processorShare(longClip, 100'000'000), 2);
    }
    const QString shortClip = makeClip("short.mov", {.seconds = 1});
    const QByteArray progress =
        "frame=  100 fps= 25 q=28.0 size=     256kB time=00:00:04.00 bitrate= 524.3kbits/s speed=1x";
    const std::pair<const char*, FloodCost> floods[]{
        {"progress", floodCost(shortClip, progress, "\r")},
        {"warnings", floodCost(shortClip, "[mov @ 0x55d5c8] [warning] Packet duration is out of range", "\n")}};
    for (const auto& [what, cost] : floods) {
        holds &= report(qPrintable(QString("46.5 MB of %1, against the same written to /dev/null").arg(what)),
                        cost.ratio, 1.5);
        std::printf("%-62s %6.2f ms\n", "  our own processor time for each MB", cost.millisecondsPerMb);
    }
    return holds ? 0 : 1;
}
