// What the scheduler costs: time beyond ffmpeg's own over a batch, and processor time over a long job.

#include "support/clips.h"
#include "support/scratch.h"
#include "workshop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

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

/// A job whose ffmpeg first prints a flood of text, against the same program whose text goes nowhere: what reading it
/// costs beyond ffmpeg's own cost of writing it.
double floodRatio(const QString& source, const QByteArray& line, const QByteArray& ending)
{
    // 46.5 MB, as an ffmpeg that reports far more often than it is asked to.
    const QString ffmpeg =
        makeScript("flood/ffmpeg" + QString::number(ending.size()),
                   "case \"$*\" in *' -y '*) yes '" + line + "' | tr '\\n' '" + ending
                       + "' | head -c 46500000 >&2;; esac\nexec '" + testFFmpeg().toUtf8() + "' \"$@\"");
    Workshop workshop(ffmpeg);
    const JobPtr job = workshop.addJob(source);
    const RunPlan plan = BuildCommandLine(*job, {Preferences(), testCapabilities(), {}});
    const QStringList arguments = argumentsOf(plan.encode_FFmpegCommandLine, plan);

    QElapsedTimer timer;
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        const double scheduled = workshop.runScheduler();
        timer.start();
        QProcess plain;
        plain.setStandardOutputFile(QProcess::nullDevice());
        plain.setStandardErrorFile(QProcess::nullDevice());
        plain.start(ffmpeg, arguments);
        plain.waitForFinished(-1);
        ratios.push_back(scheduled / (static_cast<double>(timer.nsecsElapsed()) / 1e9));
    }
    std::ranges::sort(ratios);
    return ratios[1];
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
    holds &= report("46.5 MB of progress, against ffmpeg alone", floodRatio(shortClip, progress, "\r"), 1.5);
    holds &= report("46.5 MB of warnings, against ffmpeg alone",
                    floodRatio(shortClip, "[mov @ 0x55d5c8] Packet duration is out of range", "\n"), 1.5);
    return holds ? 0 : 1;
}
