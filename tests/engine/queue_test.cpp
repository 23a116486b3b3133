#include "running_batch.h"

#include "support/read_back.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>

#include <unistd.h>

namespace tovicut {
namespace {

using Queue = RunningBatch;
using enum Outcome;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

/// From now on the output OUTPUT is read back only once the file that this returns exists. It is read where ffmpeg
/// wrote it, in the private folder of its run.
QString holdReadingBack(Preferences& preferences, const QString& output)
{
    const QString gate = scratchPath("gate");
    preferences.SelectedFFmpegBinary =
        makeScript("ffmpeg", QString("case \"$*\" in *\"-i /proc/\"*\"/fd/\"*\"/%1 \"*) while [ ! -e '%2' ]; "
                                     "do sleep 0.02; done;; esac\n"
                                     "exec '%3' \"$@\"")
                                 .arg(output, gate, testFFmpeg())
                                 .toUtf8());
    return gate;
}

bool isFrozen(qint64 processId)
{
    return runAndWait("/bin/cat", {QString("/proc/%1/stat").arg(processId)}).data.contains(") T ");
}

TEST_F(Queue, KeepsToTheLimitAndAStopTakesAllBack)
{
    preferences.PrefMaxBatchThreads = 1;
    for (const char* name : {"a.mov", "b.mov", "c.mov"})
        addSlowJob(name);
    scheduler.convertOrStop();
    // The second job's clock shows that the scheduler has had further ticks.
    ASSERT_TRUE(waitUntil([&] { return batch.jobAt(1)->EncodeElapsedTime >= "00:02"; }));
    EXPECT_EQ(batch.jobAt(2)->status, JobStatus::Queued);

    scheduler.convertOrStop();
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_THAT(outcomes, Each(Canceled));
    EXPECT_FALSE(batch.IsAnyBatchItemConverting() || batch.IsAnyBatchItemQueued());
}

TEST_F(Queue, TheNextJobStartsWhileAWrittenFileIsReadBack)
{
    const QString gate = holdReadingBack(preferences, "a.avi");
    const JobPtr checked = addJobFor(makeClip("a.mov"), readByFFmpeg);
    const JobPtr next = addSlowJob("b.mov");
    const JobPtr last = addJob("c.mov");
    scheduler.convertOrStop();

    ASSERT_TRUE(waitForProgress(next));
    EXPECT_THAT(outcomes, IsEmpty());
    EXPECT_TRUE(checked->IsConverting);
    EXPECT_FALSE(checked->IsConverted);
    // The one place is the second job's.
    EXPECT_EQ(last->status, JobStatus::Queued);
    EXPECT_EQ(convertingCount(), 2);

    makeFile(gate);
    ASSERT_EQ(nextOutcome(), Ready);
    EXPECT_TRUE(checked->IsConverted);
    EXPECT_EQ(last->status, JobStatus::Queued);

    scheduler.stop(next);
    ASSERT_TRUE(waitForEnds(3));
    EXPECT_THAT(outcomes, ElementsAre(Ready, Canceled, Ready));
    EXPECT_THAT(errorLogs, IsEmpty());
}

TEST_F(Queue, AReadingBackThatFailsOrIsStoppedTakesNothingOfAFinishedFile)
{
    preferences.PrefDeleteTargetFileafterError = true;
    preferences.PrefDeleteTargetFile = true;
    const JobPtr job = addJobFor(makeClip("a.mov"), readByFFmpeg);
    preferences.SelectedFFmpegBinary = makeScript(
        "ffmpeg", QString("case \"$*\" in *\"-i /proc/\"*\"/fd/\"*\"/a.avi \"*) kill -KILL $$;; esac\nexec '%1' \"$@\"")
                      .arg(testFFmpeg())
                      .toUtf8());
    EXPECT_EQ(convert(job), Failed);
    EXPECT_THAT(errorLogs.value(0), Holds("The output could not be read back: "));
    EXPECT_THAT(errorLogs.value(0), Holds("by signal 9 (Killed). It is kept as FFmpeg wrote it."));
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "msmpeg4v3 ac3");

    // The end of the program stops its runs as Stop does.
    holdReadingBack(preferences, "a_0.avi");
    scheduler.PrepareJob(job);
    // A job whose output is read back holds no place.
    ASSERT_TRUE(waitUntil([&] { return job->IsConverting && scheduler.RunningJobCount() == 0; }));
    scheduler.stopEverything();
    EXPECT_EQ(nextOutcome(), Canceled);
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.avi", "a_0.avi"));
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "msmpeg4v3 ac3");
}

/// An ffmpeg that logs what it is asked of encoders, and at which priority.
class EncoderQueries : public RunningBatch {
protected:
    EncoderQueries()
    {
        preferences.SelectedFFmpegBinary = makeScript(
            "ffmpeg", QString("case \"$*\" in *encoder=*) echo \"$(nice) $*\" >>'%1';; esac\nexec '%2' \"$@\"")
                          .arg(m_log, testFFmpeg())
                          .toUtf8());
    }

    [[nodiscard]] QString asked() const { return contentOf(m_log); }
    [[nodiscard]] qsizetype askedInBackground() const
    {
        const QString yielding = yieldingNiceness() + ' ';
        const QStringList lines = asked().split('\n');
        return std::ranges::count_if(lines, [&](const QString& line) { return line.startsWith(yielding); });
    }

private:
    QString m_log = scratchPath("asked.log");
};

TEST_F(EncoderQueries, WhatTheOtherEncodersTakeIsAskedOnceNoRunIsLeft)
{
    const JobPtr job = addSlowJob("a.mov");
    scheduler.PrepareJob(job);
    ASSERT_TRUE(waitForProgress(job));
    EXPECT_THAT(asked(), Holds("encoder=libx264"));
    EXPECT_EQ(askedInBackground(), 0);

    scheduler.stop(job);
    ASSERT_EQ(nextOutcome(), Canceled);
    EXPECT_TRUE(waitUntil([&] { return askedInBackground() > 0; }));
}

// An open settings page greys what the encoders refuse, so it does not wait for the end of the batch.
TEST_F(EncoderQueries, AnOpenSettingsPageHasTheOtherEncodersAskedDuringARun)
{
    const JobPtr job = addSlowJob("a.mov");
    scheduler.PrepareJob(job);
    ASSERT_TRUE(waitForProgress(job));
    EXPECT_EQ(askedInBackground(), 0);

    ffmpeg.askRestForPages();
    EXPECT_TRUE(waitUntil([&] { return askedInBackground() > 0; }));
    EXPECT_TRUE(job->IsConverting);
    scheduler.stop(job);
    ASSERT_EQ(nextOutcome(), Canceled);
}

TEST_F(Queue, AStartClosesTheSettingsWindowOnlyIfThePreferencesAsk)
{
    bool closed = false;
    QObject::connect(&scheduler, &Scheduler::closeSettingsRequested, [&] { closed = true; });
    const JobPtr job = addJob("a.mov");
    for (const bool wanted : {false, true}) {
        preferences.PrefSCloseSettingsWindowWhenConverting = wanted;
        ASSERT_EQ(convert(job), Ready);
        EXPECT_EQ(closed, wanted);
    }
}

TEST_F(Queue, AMergeDoesNotRaiseTheLimit)
{
    addJob("a.mov")->outputFile = outputFolder + "/merged.mp4";
    addJob("b.mov");
    scheduler.StartConcatMerge();
    ASSERT_EQ(nextOutcome(), Ready) << errorLogs.join('\n');
    EXPECT_NEAR(ffprobe(outputFolder + "/merged.mp4").seconds, 0.8, 0.1);

    scheduler.convertOrStop();
    ASSERT_TRUE(waitForEnds(3));
    EXPECT_EQ(mostAtOnce, 1);
}

TEST_F(Queue, APauseFreezesTheChildAndHoldsBackOtherJobs)
{
    scheduler.togglePause();
    EXPECT_FALSE(scheduler.isPaused());

    preferences.PrefMaxBatchThreads = 1;
    // The ffmpeg that writes the output, not the one that waits beside it to look at the file.
    const QString idFile = scratchPath("id");
    preferences.SelectedFFmpegBinary =
        makeScript("ffmpeg", QString("case \"$*\" in *-sseof*) ;; *\" /proc/\"*\"/fd/\"*) echo $$ > '%1';; esac\n"
                                     "exec '%2' \"$@\"")
                                 .arg(idFile, testFFmpeg())
                                 .toUtf8());
    const JobPtr running = addSlowJob("a.mov");
    const JobPtr waiting = addJob("b.mov");
    scheduler.PrepareJob(running);
    ASSERT_TRUE(waitForProgress(running));
    const qint64 child = contentOf(idFile).trimmed().toLongLong();
    // An ffmpeg of the same name that some other program runs.
    QProcess stranger;
    stranger.start(testFFmpeg(),
                   {"-loglevel", "quiet", "-re", "-f", "lavfi", "-i", "testsrc=duration=120", "-f", "null", "-"});
    ASSERT_TRUE(stranger.waitForStarted());
    const auto endStranger = qScopeGuard([&] {
        stranger.kill();
        stranger.waitForFinished();
    });

    scheduler.togglePause();
    scheduler.PrepareJob(waiting);
    const QString pausedAt = running->EncodeElapsedTime;
    ASSERT_TRUE(waitUntil([&] { return isFrozen(child) && waiting->status == JobStatus::Queued; }));
    EXPECT_FALSE(isFrozen(stranger.processId()));
    ASSERT_TRUE(waitUntil([&] { return running->EncodeElapsedTime != pausedAt; }));
    EXPECT_EQ(mostAtOnce, 1);

    scheduler.togglePause();
    EXPECT_EQ(nextOutcome(), Ready);
    EXPECT_FALSE(isFrozen(child));

    scheduler.togglePause();
    scheduler.stop(running);
    EXPECT_EQ(nextOutcome(), Canceled);
    EXPECT_FALSE(scheduler.isPaused());
    EXPECT_FALSE(isProcessAlive(child));
}

TEST_F(Queue, ReviewsComeOneByOneAndDecideWhatRuns)
{
    preferences.PrefEditCommandLine = true;
    std::vector<std::pair<QString, ReviewAnswer>> reviews;
    scheduler.setLineReviewer(
        [&](const QString& line, const ReviewAnswer& answer) { reviews.emplace_back(line, answer); });
    const JobPtr abandoned = addJob("a.mov");
    const JobPtr removed = addJob("b.mov");
    const JobPtr edited = addJob("c.mov");
    scheduler.convertOrStop();

    ASSERT_TRUE(waitUntil([&] { return reviews.size() == 1; }));
    reviews[0].second(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return reviews.size() == 2; }));
    batch.remove(removed);
    reviews[1].second(reviews[1].first);
    ASSERT_TRUE(waitUntil([&] { return reviews.size() == 3; }));
    reviews[2].second(reviews[2].first.replace(" -y ", " -metadata 'title=by hand' -y "));

    ASSERT_EQ(nextOutcome(), Ready);
    EXPECT_EQ(abandoned->status, JobStatus::Idle);
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("c.mp4"));
    EXPECT_EQ(ffprobe(edited->outputFile).format.tag("title"), "by hand");
}

/// Converts the queue's next job with its line edited: the line ends with "-y" and the job's output, and `output`
/// takes their place.
Outcome runWithOutput(RunningBatch& queue, std::vector<std::pair<QString, ReviewAnswer>>& reviews,
                      const QString& output)
{
    reviews.clear();
    queue.scheduler.convertOrStop();
    EXPECT_TRUE(waitUntil([&] { return reviews.size() == 1; }));
    const QString& line = reviews[0].first;
    reviews[0].second(line.left(line.lastIndexOf(" -y ")) + ' ' + output);
    return queue.nextOutcome();
}

TEST_F(Queue, AnEditedLineIsJudgedByTheFileThatItNames)
{
    preferences.PrefEditCommandLine = true;
    std::vector<std::pair<QString, ReviewAnswer>> reviews;
    scheduler.setLineReviewer(
        [&](const QString& line, const ReviewAnswer& answer) { reviews.emplace_back(line, answer); });
    const JobPtr job = addJob("a.mov", {.seconds = 4, .size = "160x120"});
    const auto runEdited = [&](const QString& output) { return runWithOutput(*this, reviews, output); };

    // Written and judged where the line says, and there for the user to find.
    EXPECT_EQ(runEdited("-y " + outputFolder + "/elsewhere.mp4"), Ready);
    EXPECT_EQ(job->outputFile, outputFolder + "/elsewhere.mp4");
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "h264 aac");
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("elsewhere.mp4"));

    // A line of the user's own promises no length: what it writes is whole.
    EXPECT_EQ(runEdited("-t 2 -y " + outputFolder + "/a.mp4"), Ready);
    EXPECT_NEAR(packetSeconds(job->outputFile), 2, 0.1);

    // Nothing to read back but what ffmpeg says of its ending.
    EXPECT_EQ(runEdited("-f null -"), Ready);
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.mp4", "elsewhere.mp4"));

    // A further output of the user's own is theirs alone; the job's is judged and named as always.
    EXPECT_EQ(runEdited("-y " + outputFolder + "/a_0.mp4 -map 0:v -c copy -y " + outputFolder + "/picture.mkv"), Ready);
    EXPECT_EQ(job->outputFile, outputFolder + "/a_0.mp4");
    EXPECT_EQ(ffprobe(outputFolder + "/picture.mkv").codecs(), "h264");
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.mp4", "a_0.mp4", "elsewhere.mp4", "picture.mkv"));

    // The user's own output first and the job's after it, each with codecs of its own: each file is held to its own
    // counts, and both are whole, as the plain line writes them.
    reviews.clear();
    scheduler.convertOrStop();
    ASSERT_TRUE(waitUntil([&] { return reviews.size() == 1; }));
    const QString built = reviews[0].first;
    const QString own = built.sliced(built.lastIndexOf(" -y ") + 4);
    reviews[0].second(built.left(built.lastIndexOf(" -y ")) + " -y " + outputFolder
                      + "/second.mkv -c:v libx264 -c:a aac -y " + own);
    ASSERT_EQ(nextOutcome(), Ready) << job->EncodeTerminalOutput;
    EXPECT_EQ(job->outputFile, own);
    for (const QString& file : {outputFolder + "/second.mkv", own}) {
        const ReadBack read = readBack(file);
        ASSERT_EQ(read.streams.size(), 2U) << file;
        for (const ReadStream& stream : read.streams)
            EXPECT_NEAR(stream.seconds, 4, 0.1) << file << ' ' << stream.kind;
    }
    EXPECT_THAT(errorLogs, IsEmpty());
}

/// An edit that changes nothing of what the output holds is held to all that the built line is: with an ffmpeg that
/// reads half of the source, each of them fails, as the built line does. A test of its own beside the one above, with a
/// source of its own.
TEST_F(Queue, AnEditThatChangesNothingOfTheOutputIsHeldToAllOfTheBuiltLine)
{
    preferences.PrefEditCommandLine = true;
    std::vector<std::pair<QString, ReviewAnswer>> reviews;
    scheduler.setLineReviewer(
        [&](const QString& line, const ReviewAnswer& answer) { reviews.emplace_back(line, answer); });
    addJob("a.mov", {.seconds = 4, .size = "160x120"});
    const auto runEdited = [&](const QString& output) { return runWithOutput(*this, reviews, output); };
    preferences.SelectedFFmpegBinary = makeScript("reading half", QString(R"(
        case " $* " in *" -y "*) ;; *) exec '%1' "$@" ;; esac
        first=1
        for word; do
            shift
            if [ "$word" = -i ] && [ $first = 1 ]; then set -- "$@" -t 2; first=0; fi
            set -- "$@" "$word"
        done
        exec '%1' "$@")")
                                                                      .arg(testFFmpeg())
                                                                      .toUtf8());
    for (const QString& output : {"-metadata title=x -y " + outputFolder + "/a.mp4", "-y " + outputFolder + "/b.mp4",
                                  "-y " + outputFolder + "/a.mp4 -map 0:v -c copy -y " + outputFolder + "/c.mkv"}) {
        EXPECT_EQ(runEdited(output), Failed) << output;
        EXPECT_THAT(errorLogs.value(errorLogs.size() - 1).toStdString(), testing::HasSubstr("holds 2.0 s")) << output;
    }
}

TEST_F(Queue, ATagThatTheMuxerRefusesIsRefusedBeforeTheRunWhereOthersTakeIt)
{
    const QString source = makeClip("a.mov");
    const JobPtr mp4 = addJobFor(source);
    const JobPtr ts = addJobFor(source, "MPEG TS Container [.ts]");
    for (const JobPtr& job : {mp4, ts})
        job->EncodeGeneralObject.EncodeOption_FOURCC = "a,,b";
    scheduler.convertOrStop();

    EXPECT_EQ(nextOutcome(), Ready);
    ASSERT_TRUE(waitUntil([&] { return scheduler.isIdle(); }));
    EXPECT_THAT(mp4->StatusRefusal.value_or(UserMessage{}).text.toStdString(),
                testing::StartsWith("The FOURCC \"a,,b\" does not fit H264 video in"));
    EXPECT_THAT(mp4->StatusRefusal.value_or(UserMessage{}).text.toStdString(), testing::HasSubstr("incompatible"));
    EXPECT_EQ(ts->StatusRefusal, std::nullopt);
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.ts"));
}

TEST_F(Queue, AnOptionThatFFmpegDoesNotKnowIsRefusedInItsOwnWordsBeforeTheRun)
{
    preferences.PrefEditCommandLine = true;
    std::vector<std::pair<QString, ReviewAnswer>> reviews;
    scheduler.setLineReviewer(
        [&](const QString& line, const ReviewAnswer& answer) { reviews.emplace_back(line, answer); });
    const JobPtr job = addJob("a.mov");
    const auto refusalOf = [&](const std::function<QString(QString)>& edit) {
        reviews.clear();
        job->StatusRefusal.reset();
        scheduler.convertOrStop();
        EXPECT_TRUE(waitUntil([&] { return reviews.size() == 1; }));
        reviews[0].second(edit(reviews[0].first));
        EXPECT_TRUE(waitUntil([&] { return scheduler.isIdle() && job->StatusRefusal.has_value(); }));
        return job->StatusRefusal.value_or(UserMessage{}).text;
    };

    // ffmpeg's own answer, and not a word of the private name that stood for the source.
    const auto unknown = [](QString line) { return line.replace(" -y ", " -nosuchoption 3 -y "); };
    EXPECT_EQ(refusalOf(unknown), "ffmpeg does not take the edited line: Unrecognized option 'nosuchoption'. Error "
                                  "splitting the argument list: Option not found");
    // An input's option with a value that it does not take fails before any file is opened.
    const auto badStart = [](const QString& line) { return "-ss soon " + line; };
    EXPECT_THAT(refusalOf(badStart).toStdString(), testing::HasSubstr("ss"));
    const auto open = [](QString line) { return line.replace(" -y ", " -metadata 'title=by hand -y "); };
    EXPECT_EQ(refusalOf(open), "The edited line leaves a quote open.");
    EXPECT_THAT(namesIn(outputFolder), IsEmpty());

    // The custom options of the settings are asked about as well, the line untouched.
    job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-movflags +faststart -nosuchoption 3";
    EXPECT_THAT(refusalOf([](QString line) { return line; }).toStdString(),
                testing::HasSubstr("ffmpeg does not take the custom FFmpeg options: Unrecognized option"));
    EXPECT_THAT(namesIn(outputFolder), IsEmpty());

    job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-movflags +faststart";
    reviews.clear();
    scheduler.convertOrStop();
    ASSERT_TRUE(waitUntil([&] { return reviews.size() == 1; }));
    reviews[0].second(reviews[0].first);
    EXPECT_EQ(nextOutcome(), Ready);
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.mp4"));
}

TEST_F(Queue, ASecondClickTakesBackWhatHasNotStarted)
{
    const JobPtr takenBack = addJob("a.mov");
    scheduler.convertOrStop();
    addJob("b.mov");
    scheduler.convertOrStop();

    ASSERT_EQ(nextOutcome(), Ready);
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("b.mp4"));
    EXPECT_EQ(takenBack->status, JobStatus::Idle);
}

TEST_F(Queue, QuitsOnlyWhenTheLastJobEndsWell)
{
    preferences.PrefAfterFinished = AfterFinished::Quit;
    // The second job starts while the first one's output is read back, and fails before that ends.
    const QString gate = holdReadingBack(preferences, "a.avi");
    const JobPtr good = addJobFor(makeClip("a.mov"), readByFFmpeg);
    QFile::remove(addJob("b.mov")->sourcePath);
    scheduler.convertOrStop();
    ASSERT_EQ(nextOutcome(), Failed);
    makeFile(gate);
    ASSERT_EQ(nextOutcome(), Ready);
    EXPECT_EQ(quits, 0);

    ASSERT_EQ(convert(good), Ready);
    EXPECT_EQ(quits, 1);
}

TEST_F(Queue, AShutdownWaitsForItsHolderAndForThePreferences)
{
    preferences.PrefAfterFinished = AfterFinished::ShutDown;
    auto burning = std::make_unique<QObject>();
    QObject::connect(&scheduler, &Scheduler::runEnded, [&] { scheduler.holdAfterBatchAction(burning.get()); });
    std::optional<int> shutDownsWhenWarned;
    QObject::connect(&scheduler, &Scheduler::aboutToShutDown, [&] { shutDownsWhenWarned = desktop.shutDowns; });

    ASSERT_EQ(convert(addJob("a.mov")), Ready);
    EXPECT_EQ(desktop.shutDowns + quits, 0);

    burning.reset();
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }));
    EXPECT_EQ(desktop.shutDowns, 1);
    EXPECT_EQ(shutDownsWhenWarned, 0);
    EXPECT_THAT(errorLogs, IsEmpty());
}

} // namespace
} // namespace tovicut
