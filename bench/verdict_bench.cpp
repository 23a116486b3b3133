// What the verdict on a finished run costs: each batch converted by the program, which judges every output, against
// the same lines in a plain loop, as the median ratio of rounds in which the two take turns. Stream copies cost ffmpeg
// least and so show the verdict most. Both the time on the clock and the processor time of the programs and their
// children are held to the limit: the clock tells what a user waits, the processor what the verdict costs beside the
// job, as an ffmpeg started to look at the output while the output is still written, which a machine with cores to
// spare hides from the clock. The program's own share of the processor time is shown beside. The sources take a few
// GB in the scratch folder; a part of a row's name runs only the rows that hold it, and TOVICUT_BENCH_ROUNDS sets the
// rounds of each (5, and 15 for the hour of MP3):
// [TOVICUT_TEST_FFMPEG=PATH] [TOVICUT_BENCH_ROUNDS=N] build/bench/verdict_bench [ROW]

#include "model/stored_text.h"
#include "support/clips.h"
#include "support/programs.h"
#include "support/scratch.h"
#include "workshop.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace tovicut;

namespace {

/// Makes a source with the system's ffmpeg, the same for every ffmpeg under test.
QString make(const QString& name, const QStringList& arguments)
{
    const QString path = scratchPath("sources/" + name);
    if (runAndWait("/usr/bin/ffmpeg", QStringList{"-v", "error", "-y"} + arguments << path).exitCode != 0)
        throw std::runtime_error(("Cannot make " + name).toStdString());
    return path;
}

/// A copy of every stream, into the container that the preset names.
void copyAll(batchObject& job)
{
    if (job.EncodeVideoStreamsObjects)
        job.EncodeVideoStreamsObjects->codec = Stored::PassThru;
    for (AudioObject& sound : job.EncodeAudioStreamsObjects)
        sound.codec = Stored::PassThru;
}

/// The program against the plain loop: as time on the clock, and as the processor time that both took with their
/// children, which other programs on a busy machine disturb less. Each is the median of rounds in which the two take
/// turns to go first.
struct Ratios {
    double seconds = 0;
    double processor = 0;
    double ownProcessor = 0; ///< The program's own processor time, without its children, against the plain loop's
    double plainSeconds = 0; ///< The median time of the plain loop, for scale
};

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// A short job gets more rounds: it costs little, and a moment of load elsewhere weighs more in it.
Ratios medianRatios(Workshop& workshop, int usualRounds = 5)
{
    const int rounds = qEnvironmentVariableIsSet("TOVICUT_BENCH_ROUNDS")
                           ? std::max(1, qEnvironmentVariableIntValue("TOVICUT_BENCH_ROUNDS"))
                           : usualRounds;
    std::vector<double> seconds;
    std::vector<double> processor;
    std::vector<double> ownProcessor;
    std::vector<double> plainSeconds;
    // Every timed run meets the machine as the other side's does: it begins right after an untimed run of the same
    // lines, whose outputs were then removed and written out by the disk. Which state that is weighs more than the
    // program: a copy of gigabytes spends as much of its processor time in the system as in ffmpeg, and how much
    // depends on the memory it writes into, as the runs before it left it. On a virtual machine that hands freed memory
    // back to its host after a moment, a film of 2.75 GB written 3 s after the last was removed took 4.1 to 4.6 s of
    // system time, against 2.1 to 2.8 s for one written at once. With the timed runs one right after another, every
    // other run took more of it than the one before (2.14 s against 1.85, the medians of 15), and the side that the
    // rounds put on those runs more often lost: 1.06 to 1.12 where that was the program, 0.85 to 1.00 where it was the
    // plain loop.
    const auto settle = [&] {
        workshop.removeOutputs();
        workshop.runPlainLoop();
        workshop.removeOutputs();
    };
    for (int round = 0; round < rounds; ++round) {
        double scheduled = 0;
        double scheduledProcessor = 0;
        double scheduledOwnProcessor = 0;
        double plain = 0;
        double plainProcessor = 0;
        const auto runScheduler = [&] {
            settle();
            scheduled = workshop.runScheduler();
            scheduledProcessor = workshop.processorSeconds();
            scheduledOwnProcessor = workshop.ownProcessorSeconds();
        };
        const auto runPlainLoop = [&] {
            settle();
            plain = workshop.runPlainLoop();
            plainProcessor = workshop.processorSeconds();
        };
        if (round % 2 == 0) {
            runScheduler();
            runPlainLoop();
        } else {
            runPlainLoop();
            runScheduler();
        }
        seconds.push_back(scheduled / plain);
        processor.push_back(scheduledProcessor / plainProcessor);
        ownProcessor.push_back(scheduledOwnProcessor / plainProcessor);
        plainSeconds.push_back(plain);
    }
    workshop.removeOutputs();
    return {median(seconds), median(processor), median(ownProcessor), median(plainSeconds)};
}

bool report(const char* what, const Ratios& ratios, double limit)
{
    const bool holds = ratios.seconds <= limit && ratios.processor <= limit;
    std::printf("%-34s clock %6.3f, processor %6.3f (the program itself %5.3f), at most %.2f: %s; the plain loop took "
                "%.2f s\n",
                what, ratios.seconds, ratios.processor, ratios.ownProcessor, limit, holds ? "holds" : "MISSED",
                ratios.plainSeconds);
    std::fflush(stdout);
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    constexpr double limit = 1.05;
    // A part of a row's name picks the rows to run, and their sources are made only for those.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto runs = [&](const char* row) { return QString(row).contains(only, Qt::CaseInsensitive); };
    std::printf("%s\n", qPrintable(testFFmpeg()));

    // 10 s of 1080p at 70 Mbit/s, looped by copying into a film of 2.75 GB and twelve of 275 MB.
    const auto looped = [&](const QString& name, int times) {
        static const QString piece =
            make("piece.mkv", {"-f",       "lavfi",      "-i",       "testsrc2=size=1920x1080:rate=25:duration=10",
                               "-f",       "lavfi",      "-i",       "sine=sample_rate=48000:duration=10",
                               "-c:v",     "mpeg2video", "-b:v",     "70M",
                               "-minrate", "70M",        "-maxrate", "70M",
                               "-bufsize", "10M",        "-c:a",     "ac3"});
        return make(name, {"-stream_loop", QString::number(times - 1), "-i", piece, "-c", "copy"});
    };

    bool holds = true;
    if (const char* row = "An hour of MP3, copied"; runs(row)) {
        const QString hour =
            make("hour.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=3600", "-c:a",
                              "libmp3lame", "-b:a", "128k"});
        Workshop workshop;
        copyAll(*workshop.addJob(hour, "MP3 [.mp3]"));
        constexpr int rounds = 15;
        holds &= report(row, medianRatios(workshop, rounds), limit);
    }
    if (const char* row = "A 1080p film of 2.75 GB, copied"; runs(row)) {
        const QString film = looped("film.mkv", 31);
        Workshop workshop;
        copyAll(*workshop.addJob(film, "Matroska Container [.mkv]"));
        holds &= report(row, medianRatios(workshop), limit);
        QFile::remove(film);
    }
    if (const char* row = "Twelve films of 275 MB, copied"; runs(row)) {
        Workshop workshop;
        const QString part = looped("part.mkv", 3);
        for (int number = 0; number < 12; ++number) {
            const QString copy = scratchPath(QString("sources/part%1.mkv").arg(number));
            QFile::copy(part, copy);
            copyAll(*workshop.addJob(copy, "Matroska Container [.mkv]"));
        }
        holds &= report(row, medianRatios(workshop), limit);
    }
    if (const char* row = "Twelve clips of 3 s, encoded"; runs(row)) {
        Workshop workshop;
        for (int number = 0; number < 12; ++number)
            workshop.addJob(makeClip(QString("clip%1.mov").arg(number), {.seconds = 3, .size = "640x360"}));
        holds &= report(row, medianRatios(workshop), limit);
    }
    return holds ? 0 : 1;
}
