// The whole program: how soon its window shows, how it bears a thousand jobs, and what it adds to ffmpeg's own time.

#include "app/tovicut.h"
#include "base/command_words.h"
#include "base/numbers.h"
#include "base/text.h"
#include "controls/theme.h"
#include "mainwindow/joblist/job_list.h"
#include "media/ffmpeg_installation.h"
#include "model/stored_text.h"
#include "platform/special_folders.h"
#include "preferences/preferences_file.h"
#include "presets/preset_file.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"

#include "processor_time.h"
#include "rounds.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace tovicut;

constexpr char showOnly[] = "--show-only";
constexpr char showBare[] = "--show-bare";
constexpr char bareWaits[] = "--bare-waits";

double secondsOn(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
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

void storePreferences(Preferences preferences, const QString& ffmpeg = testFFmpeg(),
                      const NewJobDefaults& defaults = {})
{
    preferences.AutoCheckUpdate = false;
    registerFFmpeg(preferences, ffmpeg);
    SavePreferences(preferences, defaults);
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

/// What the child of `measureStart` does for a bare Qt window of the same size, for scale.
int showBareWindowOnce()
{
    QWidget window;
    window.resize(1000, 640);
    window.show();
    runUntil([] { return true; });
    window.repaint();
    std::printf("%f", peakMegabytes());
    return EXIT_SUCCESS;
}

/// A bare Qt window beside the program, which tells how long the busy machine alone keeps a window waiting: until its
/// input ends, it prints its longest wait for a turn of the event loop, in milliseconds.
int answerAsABareWindow()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    bool inputEnded = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        inputEnded = ::read(STDIN_FILENO, &byte, 1) <= 0;
        input.setEnabled(!inputEnded);
    });
    std::printf("%f", runUntil([&] { return inputEnded; }) * 1000);
    return EXIT_SUCCESS;
}

/// Whether `value` is within its target; a miss is told by name, so that no figure above a target passes unseen.
bool holds(const char* what, double value, double target)
{
    if (value <= target)
        return true;
    std::printf("MISSED: %s, %.2f against a target of %.2f\n", what, value, target);
    return false;
}

/// The program's start against a bare Qt window's, each the median of rounds in which the two take turns.
bool measureStart()
{
    const auto show = [](const char* what) {
        QElapsedTimer clock;
        clock.start();
        const ProgramOutput child = runAndWait(QApplication::applicationFilePath(), {what});
        // A child that could not show the window tells no size at all.
        return std::pair(secondsOn(clock), child.data.isEmpty() ? HUGE_VAL : child.data.toDouble());
    };
    constexpr int rounds = 5;
    std::vector<double> seconds;
    std::vector<double> megabytes;
    std::vector<double> bareSeconds;
    std::vector<double> bareMegabytes;
    for (const auto& [program, bare] : alternatingRounds(
             rounds, [&] { return show(showOnly); }, [&] { return show(showBare); })) {
        seconds.push_back(program.first);
        megabytes.push_back(program.second);
        bareSeconds.push_back(bare.first);
        bareMegabytes.push_back(bare.second);
    }
    std::printf("Start: %.2f s (target: 0.50) and %.0f MB (target: 100), where a bare Qt window takes %.2f s and %.0f "
                "MB, the median of %d rounds\n",
                median(seconds), median(megabytes), median(bareSeconds), median(bareMegabytes), rounds);
    const bool isQuick = holds("the start's seconds", median(seconds), 0.50);
    return holds("the start's megabytes", median(megabytes), 100) && isQuick;
}

bool measureManyJobs()
{
    // TOVICUT_BENCH_JOBS asks for another number of them.
    const int asked = qEnvironmentVariableIntValue("TOVICUT_BENCH_JOBS");
    const int jobCount = asked > 0 ? asked : 1000;
    // Phones' short clips of 27 KB or so.
    const QStringList paths =
        copiesOf({.seconds = 1, .size = "320x240", .options = {"-crf", "30", "-b:a", "64k"}}, "many", jobCount);
    // A bare window beside the program, which waits only for the machine.
    QProcess bare;
    bare.start(QApplication::applicationFilePath(), {bareWaits});
    bare.waitForStarted();
    RecordingDesktop desktop;
    Tovicut app(desktop);
    app.start(paths);
    const double importWait = runUntil([&] { return app.workspace().batch.size() == jobCount; });
    // Each row's picture follows its job: a user's window takes them in as well, and keeps them.
    const auto hasPicture = [](const JobPtr& job) { return !job->screenshot.isNull(); };
    QElapsedTimer settling;
    settling.start();
    const double pictureWait =
        runUntil([&] { return std::ranges::all_of(app.workspace().batch.BatchList(), hasPicture); });
    const double settledSeconds = secondsOn(settling);

    QScrollBar* bar = app.window().jobList().verticalScrollBar();
    bar->setValue(0);
    const double scrollWait = runUntil([&] {
        bar->triggerAction(QScrollBar::SliderPageStepAdd);
        return bar->value() == bar->maximum();
    });
    bare.closeWriteChannel();
    bare.waitForFinished();
    const double megabytes = peakMegabytes();
    std::printf("%d jobs with their pictures: %.0f MB (target: 250); longest wait %.0f ms importing, %.0f ms while "
                "the pictures came in the next %.1f s, %.0f ms scrolling (target: 100), where a bare Qt window beside "
                "it waited %.0f ms at most\n",
                jobCount, megabytes, importWait * 1000, pictureWait * 1000, settledSeconds, scrollWait * 1000,
                bare.readAllStandardOutput().toDouble());
    const bool isSmall = holds("megabytes with a thousand jobs", megabytes, 250);
    const bool importsAnswering = holds("the longest wait importing, in ms", importWait * 1000, 100)
                                  && holds("the longest wait for the pictures, in ms", pictureWait * 1000, 100);
    return holds("the longest wait scrolling, in ms", scrollWait * 1000, 100) && isSmall && importsAnswering;
}

/// The lines that the program would run, taken from their review.
QStringList linesFor(const QStringList& paths, const NewJobDefaults& defaults = {})
{
    storePreferences({.PrefStartEncodingAfterAddingFiles = true, .PrefEditCommandLine = true}, testFFmpeg(), defaults);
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
    int startsBefore = 0;        ///< ffmpeg's starts before its first conversion
    double firstConversion = 0;  ///< Seconds after the program's start at which that began
    double longestPause = 0;     ///< The longest time from the end of a conversion to the start of the next
    double pauses = 0;           ///< The sum of those times
    int besideConversions = 0;   ///< Other runs of ffmpeg that ran while a conversion did
    QSet<QString> encodersAsked; ///< The encoders whose options it asked ffmpeg for
};

/// One run of ffmpeg, as `ffmpeg_logger` noted it.
struct LoggedRun {
    double start = 0;
    double end = 0;
    double processor = 0; ///< Its seconds on the processor
    QStringList arguments;
    bool isConversion = false;
};

/// A conversion writes into the output folder, where a probe of a file there only reads it. The program names what
/// it writes through the private folder that it holds open, as /proc/PID/fd/N/NAME, where the system lets it.
bool writesInto(const QStringList& arguments, const QString& folder)
{
    static const QRegularExpression heldFolder("^/proc/\\d+/fd/\\d+/");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const bool isOutput = arguments[i].startsWith(folder) || heldFolder.match(arguments[i]).hasMatch();
        if (isOutput && (i == 0 || arguments[i - 1] != "-i"))
            return true;
    }
    return false;
}

std::vector<LoggedRun> loggedRuns(const QString& log)
{
    QHash<QString, LoggedRun> byId;
    for (const QString& line : QString::fromUtf8(contentOf(log)).split('\n', Qt::SkipEmptyParts)) {
        QStringList words = line.split('\t');
        if (words.size() < 3)
            continue;
        const double time = words.takeFirst().toDouble();
        LoggedRun& run = byId[words.takeFirst()];
        if (words.takeFirst() == "start") {
            run.start = time;
            run.arguments = words;
            run.isConversion = writesInto(words, moviesFolder() + '/');
        } else {
            run.end = time;
            run.processor = words.value(0).toDouble();
        }
    }
    std::vector<LoggedRun> runs(byId.cbegin(), byId.cend());
    std::ranges::sort(runs, {}, &LoggedRun::start);
    return runs;
}

std::optional<ProgramRun> runsIn(const QString& log, double launched)
{
    const std::vector<LoggedRun> runs = loggedRuns(log);
    const auto first = std::ranges::find_if(runs, &LoggedRun::isConversion);
    if (first == runs.end())
        return std::nullopt;
    ProgramRun program{.startsBefore = static_cast<int>(first - runs.begin()),
                       .firstConversion = first->start - launched};
    for (const LoggedRun& run : runs) {
        for (const QString& argument : run.arguments) {
            if (argument.startsWith("encoder="))
                program.encodersAsked.insert(argument.sliced(qstrlen("encoder=")));
        }
    }

    std::vector<const LoggedRun*> conversions;
    for (const LoggedRun& run : runs) {
        if (run.isConversion)
            conversions.push_back(&run);
    }
    for (std::size_t i = 1; i < conversions.size(); ++i) {
        const double pause = std::max(0.0, conversions[i]->start - conversions[i - 1]->end);
        program.longestPause = std::max(program.longestPause, pause);
        program.pauses += pause;
    }
    program.besideConversions = static_cast<int>(std::ranges::count_if(runs, [&](const LoggedRun& run) {
        return !run.isConversion && std::ranges::any_of(conversions, [&](const LoggedRun* conversion) {
            return run.start < conversion->end && conversion->start < run.end;
        });
    }));
    return program;
}

double secondsSinceEpoch()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// Runs the whole program over the clips, from its start to its exit.
std::optional<ProgramRun> timeWholeProgram(const QStringList& paths)
{
    QDir(moviesFolder()).removeRecursively();
    const QString log = scratchPath("ffmpeg-runs.log");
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
    // Where the time goes: each ffmpeg's start and end after the program's start, and the program's end.
    if (qEnvironmentVariableIsSet("TOVICUT_BENCH_TIMELINE")) {
        for (const LoggedRun& logged : loggedRuns(log))
            std::printf("      %6.3f %6.3f %c %s\n", logged.start - launched, logged.end - launched,
                        logged.isConversion ? 'C' : ' ', qPrintable(logged.arguments.mid(0, 8).join(' ')));
        std::printf("      exit %6.3f\n", seconds);
    }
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

QString describe(const ProgramRun& run, double ratio)
{
    return QString("%1 s (%2): %3 ffmpeg starts before the first conversion at %4 s; %5 s between the conversions, "
                   "%6 s at most; %7 other runs beside them")
        .arg(run.seconds, 0, 'f', 2)
        .arg(ratio, 0, 'f', 2)
        .arg(run.startsBefore)
        .arg(run.firstConversion, 0, 'f', 2)
        .arg(run.pauses, 0, 'f', 2)
        .arg(run.longestPause, 0, 'f', 2)
        .arg(run.besideConversions);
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

    // The machine's own pace varies from round to round by more than the program adds: TOVICUT_BENCH_ROUNDS may ask
    // for more of them.
    const int asked = qEnvironmentVariableIntValue("TOVICUT_BENCH_ROUNDS");
    const int rounds = asked > 0 ? asked : 5;
    std::vector<double> plain;
    std::vector<double> firstRatios;
    std::vector<double> laterRatios;
    std::vector<ProgramRun> firstStarts;
    std::vector<ProgramRun> laterStarts;
    std::vector<double> askedAgain;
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
        // The later start of an even round follows the first, whose answers it should find kept.
        if (round % 2 == 0)
            askedAgain.push_back(
                static_cast<double>(QSet(later->encodersAsked).intersect(first->encodersAsked).size()));
        firstRatios.push_back(first->seconds / plain.back());
        laterRatios.push_back(later->seconds / plain.back());
        std::printf("  Round %d: plain loop %.2f s\n    first start %s\n    later start %s\n", round + 1, plain.back(),
                    qPrintable(describe(*first, firstRatios.back())), qPrintable(describe(*later, laterRatios.back())));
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
    std::printf("Between the conversions: %.2f s in all at a first start, and %.2f s at a later one, where %.0f and "
                "%.0f other ffmpeg runs went on beside the conversions\n",
                medianOf(firstStarts, &ProgramRun::pauses), medianOf(laterStarts, &ProgramRun::pauses),
                medianOf(firstStarts, &ProgramRun::besideConversions),
                medianOf(laterStarts, &ProgramRun::besideConversions));
    std::printf("Encoders asked at a first start that the later start after it asked again: %.0f, the median (target: "
                "0)\n",
                median(askedAgain));
    const bool keepsAnswers = holds("encoders asked again at a later start", median(askedAgain), 0);
    const bool firstHolds = holds("the batch at a first start, against a plain loop", median(firstRatios), 1.20);
    return holds("the batch at a later start, against a plain loop", median(laterRatios), 1.20) && firstHolds
           && keepsAnswers;
}

/// An ffmpeg that first writes 46.5 MB of `line` to `target` before it converts, as one that a source makes repeat a
/// warning over and over.
QString floodingFFmpeg(const QString& name, const QByteArray& line, const QByteArray& target)
{
    return makeScript("flood/" + name, "case \"$*\" in *' -y '*) yes '" + line + "' | head -c 46500000 " + target
                                           + ";; esac\nexec '" + testFFmpeg().toUtf8() + "' \"$@\"");
}

/// A job whose ffmpeg says a watched phrase over and over before it converts, in the window as a user starts it,
/// against the same job whose ffmpeg writes that to /dev/null: from the import to the end of the run, and the longest
/// that the window waited meanwhile, each the median of rounds in which the two take turns.
bool measureFloodInWindow()
{
    // Without sound, so that a phrase about the sound's timestamps leaves the job one run.
    const QString clip = makeClip("flooded.mov", {.seconds = 3, .size = "640x360", .sounds = {}});
    const QByteArray line = "[aac @ 0x55d5c8] [warning] Queue input is backward in time";
    const QString loud = floodingFFmpeg("loud", line, ">&2");
    const QString quiet = floodingFFmpeg("quiet", line, ">/dev/null");
    bool converted = true;
    bool allConverted = true;
    const auto run = [&](const QString& ffmpeg) {
        QDir(moviesFolder()).removeRecursively();
        storePreferences({.PrefStartEncodingAfterAddingFiles = true}, ffmpeg);
        RecordingDesktop desktop;
        Tovicut app(desktop);
        bool ended = false;
        QObject::connect(&app.workspace().scheduler, &Scheduler::runEnded, [&](const RunEnd& end) {
            ended = !end.runsAgain;
            converted = ended && end.outcome == Outcome::Ready;
        });
        QElapsedTimer clock;
        clock.start();
        app.start({clip});
        const double longestWait = runUntil([&] { return ended; });
        allConverted &= converted;
        return std::pair(secondsOn(clock), longestWait * 1000);
    };
    std::vector<double> ratios;
    std::vector<double> loudWaits;
    std::vector<double> quietWaits;
    std::vector<double> loudSeconds;
    std::vector<double> quietSeconds;
    for (const auto& [flooded, calm] : alternatingRounds(
             5, [&] { return run(loud); }, [&] { return run(quiet); })) {
        ratios.push_back(flooded.first / calm.first);
        loudSeconds.push_back(flooded.first);
        quietSeconds.push_back(calm.first);
        loudWaits.push_back(flooded.second);
        quietWaits.push_back(calm.second);
    }
    std::printf("46.5 MB of \"Queue input is backward in time\" before a 3-second job, in the window: %.2f s against "
                "%.2f s, ratio %.2f (target: 1.50); the longest wait %.0f ms, and %.0f ms without the flood (target: "
                "100)%s\n",
                median(loudSeconds), median(quietSeconds), median(ratios), median(loudWaits), median(quietWaits),
                allConverted ? "" : ", NOT ALL CONVERTED");
    const bool answers = holds("the longest wait of the window through a flood, in ms", median(loudWaits), 100);
    return holds("a flood before a job in the window, against none", median(ratios), 1.5) && answers && allConverted;
}

/// The clock's seconds and the processor's, of `work` and all that it started.
std::pair<double, double> costOf(const std::function<void()>& work)
{
    const double before = processorSecondsOf(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    work();
    return {secondsOn(clock), processorSecondsOf(RUSAGE_CHILDREN) - before};
}

/// A user's copy of every stream into Matroska, the preset for new jobs.
NewJobDefaults copyingPreset(const QString& name, const QString& source, const QString& builtIn)
{
    const JobPtr job = makeJob(source, builtIn);
    if (job->EncodeVideoStreamsObjects)
        job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
    for (AudioObject& sound : job->EncodeAudioStreamsObjects)
        sound.codec = Stored::PassThru;
    if (const auto problem = SavePresetFile(name, *job))
        throw std::runtime_error(qPrintable(problem->text));
    return {.CurrentEncodeContainer = job->EncodeContainer,
            .CurrentEncodePreset = name,
            .CurrentEncodePresetName = name,
            .CurrentEncodeLoadMethod = PresetLoadMethod::User};
}

/// Copies as a user starts them, with the files as arguments and the program quitting after the batch, from its start
/// to its exit, against a plain loop over the lines that it runs: on the clock, and on the processor with all the
/// programs that each side ran, which others on a busy machine disturb less.
bool measureCopies(const QString& what, const QStringList& paths, const NewJobDefaults& preset, const QString& suffix)
{
    const auto outputs = [suffix] { return QDir(moviesFolder()).entryList({"*." + suffix}, QDir::Files); };
    // Every timed run meets the machine as the other side's does: it begins right after an untimed run of the plain
    // loop, whose outputs were then removed and written out by the disk. The memory that a copy writes into, as the
    // runs before it left it, moves its system time by more than the program costs (see `verdict_bench`).
    const auto removeOutputs = [outputs] {
        for (const QString& name : outputs())
            QFile::remove(QDir(moviesFolder()).filePath(name));
        ::sync();
    };
    const QStringList lines = linesFor(paths, preset);
    storePreferences({.PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit},
                     testFFmpeg(), preset);
    const int asked = qEnvironmentVariableIntValue("TOVICUT_BENCH_ROUNDS");
    const int rounds = asked > 0 ? asked : 5;
    std::vector<double> clockRatios;
    std::vector<double> processorRatios;
    std::vector<double> plainProcessor;
    bool allDone = true;
    const auto settle = [&] {
        removeOutputs();
        plainLoop(lines);
        removeOutputs();
    };
    for (int round = 0; round < rounds; ++round) {
        const auto program = [&] {
            const ProgramOutput run = runAndWait(QApplication::applicationDirPath() + "/../Tovicut", paths);
            const bool done = run.exitCode == 0 && outputs().size() == paths.size();
            if (!done)
                std::printf("  The program ended with %d, and wrote %s\n", run.exitCode,
                            qPrintable(outputs().join(", ")));
            allDone &= done;
        };
        const auto plain = [&] { plainLoop(lines); };
        std::pair<double, double> programCost;
        std::pair<double, double> plainCost;
        if (round % 2 == 0) {
            settle();
            programCost = costOf(program);
            settle();
            plainCost = costOf(plain);
        } else {
            settle();
            plainCost = costOf(plain);
            settle();
            programCost = costOf(program);
        }
        clockRatios.push_back(programCost.first / plainCost.first);
        processorRatios.push_back(programCost.second / plainCost.second);
        plainProcessor.push_back(plainCost.second);
    }
    // Where the time goes: each ffmpeg that the program ran, with its processor seconds.
    if (qEnvironmentVariableIsSet("TOVICUT_BENCH_TIMELINE")) {
        storePreferences({.PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit},
                         loggerPath(), preset);
        qputenv("TOVICUT_BENCH_FFMPEG", testFFmpeg().toUtf8());
        const QString log = scratchPath("copy-runs.log");
        // The timed runs find what their ffmpeg can do kept from the review of the lines; a first run through the
        // logger keeps it for the logger too, so that the run shown is the one that they measure.
        qputenv("TOVICUT_BENCH_LOG", scratchPath("first-copy-runs.log").toUtf8());
        settle();
        runAndWait(QApplication::applicationDirPath() + "/../Tovicut", paths);
        QFile::remove(log);
        qputenv("TOVICUT_BENCH_LOG", log.toUtf8());
        settle();
        const double launched = secondsSinceEpoch();
        const auto [seconds, processor] =
            costOf([&] { runAndWait(QApplication::applicationDirPath() + "/../Tovicut", paths); });
        // The probes, the rows' pictures, the copies and the rest.
        std::map<QString, double> byKind;
        double children = 0;
        for (const LoggedRun& logged : loggedRuns(log)) {
            std::printf("      %6.3f %6.3f %5.2f %s\n", logged.start - launched, logged.end - launched,
                        logged.processor, qPrintable(logged.arguments.join(' ')));
            const QString kind = writesInto(logged.arguments, moviesFolder() + '/') ? "copies"
                                 : logged.arguments.contains("image2pipe")          ? "pictures"
                                 : logged.arguments.contains("framecrc")            ? "probes"
                                                                                    : "other runs";
            byKind[kind] += logged.processor;
            children += logged.processor;
        }
        std::printf("      exit %6.3f, %.2f processor seconds in all:", seconds, processor);
        for (const auto& [kind, spent] : byKind)
            std::printf(" %s %.2f,", qPrintable(kind), spent);
        std::printf(" the program and the rest %.2f\n", processor - children);
        qunsetenv("TOVICUT_BENCH_LOG");
        storePreferences({.PrefStartEncodingAfterAddingFiles = true, .PrefAfterFinished = AfterFinished::Quit},
                         testFFmpeg(), preset);
    }
    std::printf("%s, from the program's start to its exit, against a plain loop (%.2f processor seconds): %.2f on the "
                "clock, %.2f on the processor (target: 1.05)%s\n",
                qPrintable(what), median(plainProcessor), median(clockRatios), median(processorRatios),
                allDone ? "" : ", NOT ALL DONE");
    return holds(qPrintable(what + " on the processor"), median(processorRatios), 1.05) && allDone;
}

/// Films of H.264 with B-frames and AAC, and an hour of MP3, copied as a user copies them.
bool measureUserCopies()
{
    QDir().mkpath(scratchPath("films"));
    const QString film = scratchPath("films/film.mp4");
    runFFmpeg({"-f",      "lavfi",    "-i",        "testsrc2=size=1280x720:rate=30000/1001,noise=alls=12:allf=t",
               "-f",      "lavfi",    "-i",        "sine=frequency=440:sample_rate=48000",
               "-t",      "20",       "-c:v",      "libx264",
               "-preset", "veryfast", "-bf",       "3",
               "-g",      "30",       "-b:v",      "8M",
               "-c:a",    "aac",      "-shortest", film});
    // TOVICUT_BENCH_FILM_LOOPS makes each film that many of these 20 s joined by a copy, 14 for a film of 275 MB, and
    // TOVICUT_BENCH_FILMS asks for another number of them.
    const int loops = std::max(qEnvironmentVariableIntValue("TOVICUT_BENCH_FILM_LOOPS"), 1);
    if (loops > 1) {
        const QString joined = scratchPath("films/joined.mp4");
        runFFmpeg({"-stream_loop", QString::number(loops - 1), "-i", film, "-c", "copy", joined});
        QFile::remove(film);
        QFile::rename(joined, film);
    }
    const int count = qEnvironmentVariableIntValue("TOVICUT_BENCH_FILMS");
    QStringList films{film};
    for (int number = 1; number < (count > 0 ? count : 4); ++number) {
        films << scratchPath(QString("films/film%1.mp4").arg(number));
        QFile::copy(film, films.back());
    }
    const QString hour = scratchPath("sounds/hour.mp3");
    runFFmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-ac", "2", "-t", "3600", "-c:a",
               "libmp3lame", "-q:a", "9", hour});
    const QString what =
        QString("%1 films of %2 MB copied into Matroska").arg(films.size()).arg(QFileInfo(film).size() / (1024 * 1024));
    bool held =
        measureCopies(what, films, copyingPreset("Copy into Matroska", film, "Matroska Container [.mkv]"), "mkv");
    held &= measureCopies("An hour of MP3 copied", {hour}, copyingPreset("Copy into MP3", hour, "MP3 [.mp3]"), "mp3");
    return held;
}

} // namespace

int main(int argc, char* argv[])
{
    // The child starts in its parent's home.
    const bool isChild = argc > 1 && qstrcmp(argv[1], showOnly) == 0;
    const bool isBare = argc > 1 && (qstrcmp(argv[1], showBare) == 0 || qstrcmp(argv[1], bareWaits) == 0);
    const auto home = isChild || isBare ? nullptr : std::make_unique<ScratchHome>();
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TOVICUT_TEST_PLATFORM", "offscreen").toUtf8());
    const QApplication application(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], showBare) == 0)
        return showBareWindowOnce();
    if (argc > 1 && qstrcmp(argv[1], bareWaits) == 0)
        return answerAsABareWindow();
    applyTheme();
    if (isChild)
        return showWindowOnce();

    storePreferences({});
    // TOVICUT_BENCH_COPIES_ONLY measures the copies alone.
    if (qEnvironmentVariableIsSet("TOVICUT_BENCH_COPIES_ONLY"))
        return measureUserCopies() ? EXIT_SUCCESS : EXIT_FAILURE;
    // TOVICUT_BENCH_IMPORT_ONLY measures the window's waits while files are imported alone.
    if (qEnvironmentVariableIsSet("TOVICUT_BENCH_IMPORT_ONLY"))
        return measureManyJobs() ? EXIT_SUCCESS : EXIT_FAILURE;
    // TOVICUT_BENCH_FLOOD_ONLY measures the flooded job in the window alone.
    if (qEnvironmentVariableIsSet("TOVICUT_BENCH_FLOOD_ONLY"))
        return measureFloodInWindow() ? EXIT_SUCCESS : EXIT_FAILURE;
    // TOVICUT_BENCH_BATCH_ONLY goes straight to the batch. Every measure runs, even after one that missed.
    bool held = true;
    if (!qEnvironmentVariableIsSet("TOVICUT_BENCH_BATCH_ONLY")) {
        held &= measureStart();
        held &= measureManyJobs();
        held &= measureFloodInWindow();
    }
    // TOVICUT_BENCH_WINDOW_ONLY leaves the batches out.
    if (!qEnvironmentVariableIsSet("TOVICUT_BENCH_WINDOW_ONLY")) {
        held &= measureWholeBatch();
        held &= measureUserCopies();
    }
    return held ? EXIT_SUCCESS : EXIT_FAILURE;
}
