// Runs one tool's job, offscreen and with the real ffmpeg, with its target in a folder that others may write, so that
// scripts/attack-sweep can work against each name that the tool opens there:
//   build/bench/tool_target TOOL SHARED_FOLDER
// TOOL is one of merge, merge-shared, merge-filter, dvd, dvd-parts, burn, movie-to-images, movie-to-images-shared,
// images-to-movie, images-to-movie-shared, subtitles, save-as, pass-logs. The sources are made in the home's "src"
// folder, but for dvd-parts, whose sources j1.mov and j2.mov lie in SHARED_FOLDER/out, so that the kept parts are
// written beside them, and the tools named "-shared", whose sources lie in SHARED_FOLDER/src: j1.mov and j2.mov, or the
// pictures f1.png to f3.png. The tool's target is SHARED_FOLDER/out. The exit status is 0 where the tool ended well, 1
// where it failed or refused, 2 for a wrong call.

#include "engine/movie_to_images.h"
#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "media/probe.h"
#include "media/subtitle_export.h"
#include "model/batch.h"
#include "platform/output_staging.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"
#include "tools/dvd/burn_progress_window.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>

using namespace tovicut;

namespace {

struct Tool {
    explicit Tool(const QString& shared) : out(shared + "/out")
    {
        preferences.SelectedFFmpegBinary = testFFmpeg();
        QObject::connect(&scheduler, &Scheduler::runEnded,
                         [](const RunEnd& end) { QCoreApplication::exit(end.outcome == Outcome::Ready ? 0 : 1); });
        QObject::connect(&scheduler, &Scheduler::errorLogRaised,
                         [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    }

    JobPtr add(const QString& source, const QString& preset = "H264 Main Profile [.mp4]")
    {
        JobPtr job = makeJob(source, preset);
        job->destinationPath = out;
        batch.add(job);
        return job;
    }

    const QString out;
    Batch batch;
    Preferences preferences;
    RecordingDesktop desktop;
    FFmpegInUse ffmpeg{preferences};
    Scheduler scheduler{batch, preferences, ffmpeg, desktop};
};

using Start = std::function<void(Tool&)>;

/// Sources in the shared folder are there before anyone works against it: one made here could be written through a link
/// that someone else has put on the way.
QString clipAt(const QString& path, bool isShared)
{
    return isShared ? path : makeClip(path);
}

void makeDisc(Tool& tool, const QString& image, bool keepParts, const QString& sources)
{
    const JobPtr lead = tool.add(clipAt(sources + "/j1.mov", keepParts), "VOB Container [.vob]");
    lead->EncodeGeneralObject.EncodeOption_TargetType = "PAL-DVD";
    tool.add(clipAt(sources + "/j2.mov", keepParts));
    tool.scheduler.StartMakeISO({.ISOOutputFile = image, .RemoveVOBFilesAfterISO = !keepParts});
}

/// Sources that someone else may replace are probed as an import probes them, which never waits on a pipe.
void importThenStart(Tool& tool, QStringList sources, std::function<void()> start)
{
    if (sources.isEmpty()) {
        start();
        return;
    }
    const QString source = sources.takeFirst();
    ProbeMediaFile(tool.preferences.SelectedFFmpegBinary, source, qApp,
                   [&tool, source, sources, start = std::move(start)](const SourceInfo& probed) {
                       JobPtr job = makeJob(source, probed, "H264 Main Profile [.mp4]");
                       job->destinationPath = tool.out;
                       tool.batch.add(job);
                       importThenStart(tool, sources, start);
                   });
}

/// Takes the first five pictures of the job's movie.
void takePictures(Tool& tool, const JobPtr& job)
{
    auto* engine = new MTIMainEngine(tool.batch, tool.preferences, qApp);
    QObject::connect(engine, &MTIMainEngine::ended,
                     [job] { QCoreApplication::exit(job->status == JobStatus::ImagesExtracted ? 0 : 1); });
    engine->StartMTIEngine(job, {.frames = FrameChoice::FirstFrames, .amount = 5});
    if (!engine->isRunning())
        QCoreApplication::exit(1);
}

const std::map<QString, Start>& tools(const QString& shared)
{
    static const std::map<QString, Start> table{
        {"merge",
         [](Tool& tool) {
             tool.add(makeClip("src/j1.mov"));
             tool.add(makeClip("src/j2.mov"));
             tool.scheduler.StartConcatMerge();
         }},
        {"merge-shared",
         [shared](Tool& tool) {
             importThenStart(tool, {shared + "/src/j1.mov", shared + "/src/j2.mov"},
                             [&tool] { tool.scheduler.StartConcatMerge(); });
         }},
        {"merge-filter",
         [](Tool& tool) {
             tool.add(makeClip("src/j1.mov"));
             tool.add(makeClip("src/j2.mov"));
             tool.scheduler.StartComplexFilterMerge();
         }},
        {"dvd", [](Tool& tool) { makeDisc(tool, tool.out + "/disc.iso", false, "src"); }},
        {"dvd-parts", [shared](Tool& tool) { makeDisc(tool, tool.out + "/disc.iso", true, shared + "/out"); }},
        {"burn",
         [](Tool& tool) {
             // The image is made first, by the tool that makes it, and then burnt into a file of the user's own.
             QObject::disconnect(&tool.scheduler, &Scheduler::runEnded, nullptr, nullptr);
             QObject::connect(&tool.scheduler, &Scheduler::runEnded, [&tool](const RunEnd& end) {
                 if (end.outcome != Outcome::Ready) {
                     QCoreApplication::exit(1);
                     return;
                 }
                 const BurnRequest request{.image = tool.out + "/disc.iso", .drive = "stdio:" + scratchPath("disc")};
                 auto* window = new BurnProgressWindow(request, nullptr);
                 auto* isBurnt = new bool(false);
                 QObject::connect(window, &BurnProgressWindow::burnt, [isBurnt] { *isBurnt = true; });
                 // The window tells only a success; it stays open on a failure, as it does for a person.
                 auto* look = new QTimer(qApp);
                 QObject::connect(look, &QTimer::timeout, [window, isBurnt] {
                     if (!window->isBurning())
                         QCoreApplication::exit(*isBurnt ? 0 : 1);
                 });
                 look->start(100);
                 window->show();
             });
             makeDisc(tool, tool.out + "/disc.iso", false, "src");
         }},
        {"movie-to-images", [](Tool& tool) { takePictures(tool, tool.add(makeClip("src/j1.mov"))); }},
        {"images-to-movie",
         [](Tool& tool) {
             for (const char* name : {"src/f1.png", "src/f2.png", "src/f3.png"})
                 makePicture(name);
             const JobPtr job = tool.add(scratchPath("src/f1.png"));
             job->outputFile = tool.out + "/movie.mp4";
             tool.scheduler.StartITMJob({scratchPath("src/f"), "%01d", ".png", 1, 3});
         }},
        {"movie-to-images-shared",
         [shared](Tool& tool) {
             importThenStart(tool, {shared + "/src/j1.mov"}, [&tool] { takePictures(tool, tool.batch.jobAt(0)); });
         }},
        {"images-to-movie-shared",
         [shared](Tool& tool) {
             importThenStart(tool, {shared + "/src/f1.png"}, [&tool, shared] {
                 tool.batch.jobAt(0)->outputFile = tool.out + "/movie.mp4";
                 tool.scheduler.StartITMJob({shared + "/src/f", "%01d", ".png", 1, 3});
             });
         }},
        {"subtitles",
         [](Tool& tool) {
             const QString source = makeClip("src/j1.mkv", {.subtitleFiles = {makeSubtitles("src/1.srt", "One")}});
             exportSubtitles(
                 {.ffmpeg = tool.preferences.SelectedFFmpegBinary,
                  .source = source,
                  .streamLine = "Stream #0:2: Subtitle: subrip",
                  .format = SubtitleFormat::Srt,
                  .file = tool.out + "/j1.srt"},
                 qApp, [](ExportResult result) { QCoreApplication::exit(result == ExportResult::Written ? 0 : 1); });
         }},
        {"save-as",
         [](Tool& tool) {
             const JobPtr job = tool.add(makeClip("src/j1.mov"));
             job->outputFile = tool.out + "/chosen.mp4";
             tool.scheduler.PrepareJob(job);
         }},
        {"pass-logs",
         [](Tool& tool) {
             const JobPtr job = tool.add(makeClip("src/j1.mov"));
             job->EncodeGeneralObject.EncodeOption_XPassEncoding = 2;
             job->EncodeVideoStreamsObjects->CRF = -1;
             tool.scheduler.PrepareJob(job);
         }},
    };
    return table;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 || !tools(arguments[2]).contains(arguments[1])) {
        std::fprintf(stderr, "tool_target TOOL SHARED_FOLDER\n");
        return 2;
    }
    // The program holds the output folder of its preferences, into which jobs are converted and joined; a file chosen
    // in a dialog is reached one name at a time as it is opened.
    if (QStringList{"merge", "merge-shared", "merge-filter", "movie-to-images", "movie-to-images-shared", "pass-logs"}
            .contains(arguments[1]))
        holdOutputFolder(arguments[2] + "/out");
    Tool tool(arguments[2]);
    const Start& start = tools(arguments[2]).at(arguments[1]);
    QTimer::singleShot(0, [&] { start(tool); });
    return QApplication::exec();
}
