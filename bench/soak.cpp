// A long, unkind batch: mixed jobs, several at a time, while jobs are stopped, removed and paused and ffmpeg children
// are killed, each a set number of times at moments drawn at random. It checks what a user relies on: every job ends,
// every "Ready" output decodes in full, no source changes, and no child or temporary file is left. Not part of the
// tests: [TOVICUT_SOAK_SEED=N] build/bench/soak [JOBS] [AT_ONCE] [EACH_MISCHIEF]

#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <ranges>

using namespace tovicut;

namespace {

QByteArray digestOf(const QString& path)
{
    return QCryptographicHash::hash(contentOf(path), QCryptographicHash::Sha256);
}

/// The process ids of our own children, of which a soak may kill any.
std::vector<qint64> ourChildren()
{
    std::vector<qint64> children;
    const QString tasks = QString("/proc/%1/task").arg(QCoreApplication::applicationPid());
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + "/" + task + "/children");
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& id : file.readAll().split(' '))
                if (const qint64 number = id.trimmed().toLongLong(); number > 0)
                    children.push_back(number);
        }
    }
    return children;
}

/// "1234 ffmpeg -h encoder=prores (ended)": its arguments while it runs, and whether it has ended but is not reaped.
QString describedChild(qint64 child)
{
    QFile stat(QString("/proc/%1/stat").arg(child));
    QFile arguments(QString("/proc/%1/cmdline").arg(child));
    const QByteArray fields = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    const qsizetype nameEnd = fields.lastIndexOf(')');
    const bool hasEnded = nameEnd > 0 && fields.mid(nameEnd + 2, 1) == "Z";
    const QByteArray command = arguments.open(QIODevice::ReadOnly) ? arguments.readAll().replace('\0', ' ') : "";
    const QByteArray name =
        nameEnd > 0 ? fields.sliced(fields.indexOf('(') + 1, nameEnd - fields.indexOf('(') - 1) : "";
    return QString("%1 %2%3").arg(child).arg(QString::fromLocal8Bit(command.isEmpty() ? name : command.trimmed()),
                                             hasEnded ? " (ended)" : "");
}

/// Whether ffmpeg reads the whole file without a single complaint.
bool decodesInFull(const QString& file)
{
    const ProgramOutput result = runAndWait(testFFmpeg(), {"-v", "error", "-i", file, "-f", "null", "-"});
    return result.exitCode == 0 && result.messages.trimmed().isEmpty();
}

struct Source {
    QString path;
    QByteArray digest;
};

std::vector<Source> makeSources()
{
    const std::vector<std::pair<QString, Clip>> clips = {
        {"plain.mov", {.seconds = 1.5, .size = "320x240"}},
        {"wide.mkv", {.seconds = 1, .size = "640x360", .sounds = {"sine=frequency=300", "sine=frequency=900"}}},
        {"old.avi", {.seconds = 1, .size = "176x144", .options = {"-c:v", "mpeg4", "-c:a", "mp3"}}},
        {"broadcast.ts", {.seconds = 1, .size = "352x288", .options = {"-c:v", "mpeg2video", "-c:a", "mp2"}}},
        {"silent.mp4", {.seconds = 1, .size = "160x120", .sounds = {}}},
        {"song.mp3", {.seconds = 2, .picture = ""}},
        {"take.wav", {.seconds = 1, .picture = ""}},
        {"long.mp4", {.seconds = 6, .size = "320x180"}},
    };
    std::vector<Source> sources;
    for (const auto& [name, clip] : clips) {
        const QString path = makeClip(name, clip);
        sources.push_back({path, digestOf(path)});
    }
    return sources;
}

const QStringList presets = {
    "H264 Main Profile [.mp4]",
    "MATROSKA Container [.mkv]",
    "AVI Container [.avi]",
    "WEBM Container [.webm]",
    "MPEG TS Container [.ts]",
    "FLV Container [.flv]",
    "MP3 [.mp3]",
    "FLAC [.flac]",
    "OGG [.ogg]",
    "AAC [.m4a]",
    "H265 Main Profile [.mp4]",
};

enum class Mischief { Stop, Removal, Pause, Kill };
constexpr std::array mischiefNames = {"stops", "removals", "pauses", "kills"};

class Soak : public QObject {
public:
    Soak(int jobCount, int atOnce, int eachMischief, unsigned seed) : m_random(seed), m_sources(makeSources())
    {
        m_preferences.SelectedFFmpegBinary = testFFmpeg();
        m_preferences.PrefMaxBatchThreads = atOnce - 1;
        m_jobCount = jobCount;
        for (int number = 0; number < jobCount; ++number) {
            const Source& source = m_sources[m_random() % m_sources.size()];
            m_batch.add(makeJob(source.path, presets[int(m_random() % presets.size())]));
        }
        // Each mischief is due once a number of runs drawn from the first half of the batch have ended, so that all
        // of it comes while there is still plenty to act on, however fast the machine.
        for (int kind = 0; kind < int(mischiefNames.size()); ++kind) {
            for (int time = 0; time < eachMischief; ++time)
                m_planned.push_back({int(m_random() % unsigned(std::max(1, jobCount / 2))), Mischief(kind)});
        }
        std::ranges::sort(m_planned, std::greater());

        connect(&m_scheduler, &Scheduler::runEnded, this, [this](const RunEnd& end) {
            ++m_ended;
            ++m_outcomes[end.outcome];
            if (end.outcome == Outcome::Ready)
                m_readyOutputs << end.output;
        });
        connect(&m_mischief, &QTimer::timeout, this, &Soak::makeMischief);
        connect(&m_watch, &QTimer::timeout, this, &Soak::endWhenIdle);
    }

    int run()
    {
        m_scheduler.convertOrStop();
        m_mischief.start(150);
        m_watch.start(500);
        QCoreApplication::exec();
        return report();
    }

private:
    JobPtr anyJob(auto predicate)
    {
        std::vector<JobPtr> chosen;
        std::ranges::copy_if(m_batch.BatchList(), std::back_inserter(chosen), predicate);
        return chosen.empty() ? nullptr : chosen[m_random() % chosen.size()];
    }

    /// The next planned mischief once it is due, as soon as there is something for it to act on.
    void makeMischief()
    {
        if (m_planned.empty() || m_planned.back().first > m_ended)
            return;
        if (const Mischief kind = m_planned.back().second; doMischief(kind)) {
            ++m_done[kind];
            m_planned.pop_back();
        }
    }

    bool doMischief(Mischief kind)
    {
        switch (kind) {
        case Mischief::Stop:
            if (const JobPtr job = anyJob([](const JobPtr& job) { return job->IsConverting; })) {
                m_scheduler.stop(job);
                return true;
            }
            return false;
        case Mischief::Removal: {
            const JobPtr job = anyJob([](const JobPtr& job) { return !job->IsConverting; });
            return job && m_batch.remove(job);
        }
        case Mischief::Pause:
            if (m_scheduler.isPaused())
                return false;
            m_scheduler.togglePause();
            QTimer::singleShot(400 + int(m_random() % 800), this, [this] {
                if (m_scheduler.isPaused())
                    m_scheduler.togglePause();
            });
            return true;
        case Mischief::Kill:
            if (const std::vector<qint64> children = ourChildren(); !children.empty()) {
                ::kill(pid_t(children[m_random() % children.size()]), SIGKILL);
                return true;
            }
            return false;
        }
        return false;
    }

    void endWhenIdle()
    {
        // A job that is still being prepared neither converts nor waits in the queue yet.
        if (!m_scheduler.isIdle()) {
            m_idleSince.invalidate();
            return;
        }
        // What the program asks of ffmpeg in the background can still run when the batch is done, and the event loop
        // reads how it ended: a child that outlives this grace is left behind.
        constexpr qint64 grace = 30'000;
        if (!m_idleSince.isValid())
            m_idleSince.start();
        if (!ourChildren().empty() && m_idleSince.elapsed() < grace)
            return;
        m_mischief.stop();
        m_watch.stop();
        QCoreApplication::quit();
    }

    int report()
    {
        int faults = 0;
        const auto fault = [&](const QString& what) {
            std::printf("FAULT: %s\n", qPrintable(what));
            ++faults;
        };
        for (const QString& output : std::as_const(m_readyOutputs))
            if (!decodesInFull(output))
                fault("a Ready output does not decode in full: " + output);
        for (const Source& source : m_sources)
            if (digestOf(source.path) != source.digest)
                fault("a source has changed: " + source.path);
        for (const JobPtr& job : m_batch.BatchList())
            if (job->IsConverting || job->status != JobStatus::Idle)
                fault("a job has not ended: " + job->sourcePath);
        if (const std::vector<qint64> children = ourChildren(); !children.empty()) {
            QStringList which;
            for (const qint64 child : children)
                which << describedChild(child);
            fault(QString("%1 children are left: %2").arg(children.size()).arg(which.join(", ")));
        }
        if (const QStringList left = namesIn(QDir::tempPath()); !left.isEmpty())
            fault("temporary files are left: " + left.join(", "));
        // A batch that ended before all its mischief was done has not been tried as hard as asked.
        for (const Mischief kind : m_planned | std::views::values)
            fault(QString("the batch ended before one of its %1").arg(mischiefNames[size_t(kind)]));

        std::printf("%d jobs: ready %d, failed %d, canceled %d, abandoned %d; %d stops, %d removals, %d pauses, "
                    "%d kills\n",
                    m_jobCount, m_outcomes[Outcome::Ready], m_outcomes[Outcome::Failed], m_outcomes[Outcome::Canceled],
                    m_outcomes[Outcome::Abandoned], m_done[Mischief::Stop], m_done[Mischief::Removal],
                    m_done[Mischief::Pause], m_done[Mischief::Kill]);
        std::printf("%d faults\n", faults);
        return faults == 0 ? 0 : 1;
    }

    std::mt19937 m_random;
    std::vector<Source> m_sources;
    Batch m_batch;
    Preferences m_preferences;
    RecordingDesktop m_desktop;
    FFmpegInUse m_ffmpeg{m_preferences};
    Scheduler m_scheduler{m_batch, m_preferences, m_ffmpeg, m_desktop};
    QTimer m_mischief;
    QTimer m_watch;
    QElapsedTimer m_idleSince;
    std::map<Outcome, int> m_outcomes;
    QStringList m_readyOutputs;
    std::vector<std::pair<int, Mischief>> m_planned; ///< How many runs have ended when it is due; done from the back
    int m_ended = 0;
    int m_jobCount = 0;
    std::map<Mischief, int> m_done;
};

} // namespace

int main(int argc, char** argv)
{
    const ScratchHome home;
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int jobs = arguments.size() > 1 ? arguments[1].toInt() : 300;
    const int atOnce = arguments.size() > 2 ? arguments[2].toInt() : 8;
    const int eachMischief = arguments.size() > 3 ? arguments[3].toInt() : 10;
    // Another seed tries other moments; the one of a run that found a fault brings those moments back.
    bool isSet = false;
    const unsigned chosen = qEnvironmentVariableIntValue("TOVICUT_SOAK_SEED", &isSet);
    const unsigned seed = isSet ? chosen : std::random_device()();
    std::printf("Seed %u (TOVICUT_SOAK_SEED)\n", seed);
    std::fflush(stdout);
    return Soak(jobs, atOnce, eachMischief, seed).run();
}
