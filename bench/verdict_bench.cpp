// What the verdict on a finished run costs: each batch converted by the program, which judges every output, against
// the same lines in a plain loop, as the median ratio of rounds in which the two take turns. Stream copies cost ffmpeg
// least and so show the verdict most. The sources take a few GB in the scratch folder:
// [TOVICUT_TEST_FFMPEG=PATH] build/bench/verdict_bench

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

double medianRatio(Workshop& workshop)
{
    constexpr int rounds = 3;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double scheduled = 0;
        double plain = 0;
        if (round % 2 == 0) {
            scheduled = workshop.runScheduler();
            workshop.removeOutputs();
            plain = workshop.runPlainLoop();
        } else {
            plain = workshop.runPlainLoop();
            workshop.removeOutputs();
            scheduled = workshop.runScheduler();
        }
        workshop.removeOutputs();
        ratios.push_back(scheduled / plain);
    }
    std::ranges::sort(ratios);
    return ratios[rounds / 2];
}

bool report(const char* what, double value, double limit)
{
    std::printf("%-58s %6.3f (at most %.2f)\n", what, value, limit);
    std::fflush(stdout);
    return value <= limit;
}

} // namespace

int main(int argc, char** argv)
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    constexpr double limit = 1.05;

    // An hour of sound, copied.
    const QString hour = make("hour.mp3", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=3600",
                                           "-c:a", "libmp3lame", "-b:a", "128k"});
    // 10 s of 1080p at 70 Mbit/s, looped by copying into a film of 2.75 GB and twelve of 275 MB.
    const QString piece =
        make("piece.mkv", {"-f",       "lavfi",      "-i",       "testsrc2=size=1920x1080:rate=25:duration=10",
                           "-f",       "lavfi",      "-i",       "sine=sample_rate=48000:duration=10",
                           "-c:v",     "mpeg2video", "-b:v",     "70M",
                           "-minrate", "70M",        "-maxrate", "70M",
                           "-bufsize", "10M",        "-c:a",     "ac3"});
    const auto looped = [&](const QString& name, int times) {
        return make(name, {"-stream_loop", QString::number(times - 1), "-i", piece, "-c", "copy"});
    };
    const QString film = looped("film.mkv", 31);
    std::printf("%s: sources of %.0f MB and %.0f MB\n", qPrintable(testFFmpeg()), QFileInfo(hour).size() / 1e6,
                QFileInfo(film).size() / 1e6);

    bool holds = true;
    {
        Workshop workshop;
        copyAll(*workshop.addJob(hour, "MP3 [.mp3]"));
        holds &= report("An hour of MP3, copied", medianRatio(workshop), limit);
    }
    {
        Workshop workshop;
        copyAll(*workshop.addJob(film, "Matroska Container [.mkv]"));
        holds &= report("A 1080p film of 2.75 GB, copied", medianRatio(workshop), limit);
    }
    {
        Workshop workshop;
        const QString part = looped("part.mkv", 3);
        for (int number = 0; number < 12; ++number) {
            const QString copy = scratchPath(QString("sources/part%1.mkv").arg(number));
            QFile::copy(part, copy);
            copyAll(*workshop.addJob(copy, "Matroska Container [.mkv]"));
        }
        holds &= report("Twelve films of 275 MB, copied", medianRatio(workshop), limit);
    }
    {
        Workshop workshop;
        for (int number = 0; number < 12; ++number)
            workshop.addJob(makeClip(QString("clip%1.mov").arg(number), {.seconds = 3, .size = "640x360"}));
        holds &= report("Twelve clips of 3 s, encoded", medianRatio(workshop), limit);
    }
    return holds ? 0 : 1;
}
