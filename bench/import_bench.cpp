// The time of importing many small clips, against running the same probes and thumbnails one after another.

#include "media/importer.h"
#include "media/probe.h"
#include "media/thumbnail.h"
#include "support/clips.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tovicut;

constexpr int clipCount = 200;
// Imported time divided by serial time: 20 s against 80 s gives 0.25 and meets it, 32 s against 80
// s gives 0.40 and misses.
constexpr double targetRatio = 0.35;

QStringList makeClips()
{
    // Encoded once; the loop below writes the same bytes under each name, so the clips differ only
    // in path.
    const QByteArray clip = contentOf(makeClip("clip.mp4", {.seconds = 3, .size = "320x240"}));
    QStringList paths;
    for (int number = 0; number < clipCount; ++number)
        paths << makeFile(QString("clips/%1.mp4").arg(number), clip);
    return paths;
}

void examineOneAfterAnother(const QString& ffmpeg, const QStringList& paths)
{
    for (const QString& path : paths) {
        // A fresh loop for each clip holds the next one back until this thumbnail's callback quits
        // it. A quit() before exec() has no effect, so the callback has to come while exec() runs.
        QEventLoop loop;
        ProbeMediaFile(ffmpeg, path, &loop, [&](const SourceInfo& source) {
            MakeThumbnail(ffmpeg, path, source, &loop, [&](const QImage&) { loop.quit(); });
        });
        loop.exec();
    }
}

int importAll(const QString& ffmpeg, const QStringList& paths)
{
    const Preferences preferences{.SelectedFFmpegBinary = ffmpeg};
    Batch batch;
    Importer importer(batch, preferences);
    // The thumbnails follow the jobs.
    const auto isShown = [](const JobPtr& job) { return !job->screenshot.isNull(); };
    bool isImported = false;
    // Declared after batch and importer, so destroyed before them; as the context of both
    // connections it takes them along, and no late signal reaches the lambdas.
    QEventLoop loop;
    const auto quitWhenShown = [&] {
        // Both signals run this check, since the last thumbnail may come before or after finished.
        // For an empty batch all_of is true, so finished alone ends the wait and the count
        // returned is 0.
        if (isImported && std::ranges::all_of(batch.BatchList(), isShown))
            loop.quit();
    };
    QObject::connect(&importer, &Importer::finished, &loop, [&] {
        isImported = true;
        quitWhenShown();
    });
    QObject::connect(&batch, &Batch::jobStateChanged, &loop, quitWhenShown);
    importer.ImportFiles(paths);
    loop.exec();
    return batch.size();
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const ScratchHome home;
    const QString ffmpeg = testFFmpeg();
    const QStringList paths = makeClips();

    QElapsedTimer clock;
    clock.start();
    examineOneAfterAnother(ffmpeg, paths);
    // restart() returns the serial milliseconds and sets the clock to zero for the import.
    const double serial = static_cast<double>(clock.restart()) / 1000;
    const int jobs = importAll(ffmpeg, paths);
    const double imported = static_cast<double>(clock.elapsed()) / 1000;

    std::printf("Import of %d clips on %d processors: %.1f s, against %.1f s one after another\n", jobs,
                QThread::idealThreadCount(), imported, serial);
    const double ratio = imported / serial;
    std::printf("Ratio %.2f (target: at most %.2f)\n", ratio, targetRatio);
    // Both are misses that scripts/bench names: a slow import as much as one that lost jobs.
    if (jobs != clipCount)
        std::printf("MISSED: %d of %d clips imported\n", jobs, clipCount);
    // Compares the unrounded ratio: 0.352 is printed as 0.35 and still misses.
    if (ratio > targetRatio)
        std::printf("MISSED: the ratio, %.2f against a target of %.2f\n", ratio, targetRatio);
    return jobs == clipCount && ratio <= targetRatio ? EXIT_SUCCESS : EXIT_FAILURE;
}
