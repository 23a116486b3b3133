/*
 * Runs real child processes, mostly small shell scripts, and checks what ChildProcess and
 * runProgram report of them: lines, kept text, binary data and the way they ended. Results arrive
 * through the Qt event loop, so a test starts a program, waits in waitUntil or a loop of its own,
 * and then looks at what was gathered. Observed collects signals for tests that steer the child
 * themselves; runProgram hands the result to a callback and ties the child to an owner.
 */
#include "platform/child_process.h"

#include "support/programs.h"
#include "support/testing.h"

#include <QFile>

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

namespace tovicut {
namespace {

using namespace std::chrono_literals;
using Ending = ProcessResult::Ending;

// The slots hold this object's address, so it must stay where it was built. They are connected
// before start(), and the result remains empty until the child has finished.
struct Observed {
    explicit Observed(Command command) : child(std::move(command))
    {
        // The view is copied to a string, as the text behind it need not outlive the signal.
        QObject::connect(&child, &ChildProcess::lineReceived, [this](QStringView line) { lines << line.toString(); });
        QObject::connect(&child, &ChildProcess::finished, [this](const ProcessResult& end) { result = end; });
        child.start();
    }

    // Scripts print a line once they are set up, so waiting for it keeps a test from acting too
    // early.
    bool waitForLine() const
    {
        return waitUntil([this] { return !lines.isEmpty(); });
    }
    bool waitForEnd() const
    {
        return waitUntil([this] { return result.has_value(); });
    }

    ChildProcess child;
    QStringList lines;
    std::optional<ProcessResult> result;
};

TEST(ChildProcess, DeliversBothChannelsByLinesBeforeItsResult)
{
    // The blank in the name and the shell characters in the argument must come through unexpanded.
    // The last piece, "tail", has no line end and is still delivered as a line.
    const QString script = makeScript("a b", R"(printf '%s\r' "$1"; echo "$GREETING" >&2; printf tail; exit 3)");
    Observed run({.program = script, .arguments = {"$(id) *"}, .environment = {{"GREETING", "grüß"}}});
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_EQ(run.lines, (QStringList{"$(id) *", "grüß", "tail"}));
    EXPECT_EQ(run.result->exitCode, 3);
}

TEST(ChildProcess, ALineWithoutEndIsCutAndTheRestComesInSlices)
{
    const QString script = makeScript("long", "head -c 5000000 /dev/zero | tr '\\0' x; printf '\\rframe= 1\\n'");
    Observed run({script});
    qsizetype textSize = 0;
    // Connected after the start, yet nothing is missed, as output is delivered from the event
    // loop.
    QObject::connect(&run.child, &ChildProcess::textReceived, [&](const QString& text) { textSize += text.size(); });
    ASSERT_TRUE(run.waitForEnd());
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_EQ(run.lines[0], QString(ChildProcess::longestLine, 'x'));
    EXPECT_EQ(run.lines[1], "frame= 1");
    EXPECT_EQ(textSize, ChildProcess::longestLine + QString(" [...]\rframe= 1\n").size());
}

TEST(ChildProcess, OfLinesThatOverwriteOneAnotherOnlyTheLastOfARunIsALine)
{
    // The run of three frame lines ends at "note", which is of another sort, so "frame= 3" is
    // kept; "frame= 4" is a run of one.
    Observed run({makeScript("progress", R"(printf 'frame= 1\rframe= 2\rframe= 3\rnote\r\nframe= 4\rend\n')")});
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_EQ(run.lines, (QStringList{"frame= 3", "note", "frame= 4", "end"}));
}

// A program may print without end. What is kept of its text has a bound, and holds how it began and how it ended.
TEST(ChildProcess, AProgramsTextIsKeptWithinABoundAndItsDataToo)
{
    // The cut at 4000000 bytes may fall inside a line, so a bare echo ends it before "last".
    const QString flood = makeScript(
        "flood",
        "echo first; yes 'frame= 1 fps= 1 q=1.0 size= 1kB time=00:00:01.00' | head -c 4000000; echo; echo last");
    std::optional<QString> text;
    QObject owner;
    qsizetype lines = 0;
    // Driven by the program's own events alone, as a flood comes.
    QEventLoop loop;
    auto* child = runProgram({flood}, &owner, [&](const ProcessResult&, const QString& all) {
        text = all;
        loop.quit();
    });
    QObject::connect(child, &ChildProcess::lineReceived, [&] { ++lines; });
    // Ends the loop if the program never does, and the check on text then fails instead of
    // hanging.
    QTimer::singleShot(60s, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(text.has_value());
    // The 10 leave room for the mark "\n[...]\n", which has 7 characters.
    EXPECT_LE(text->size(), keptHead + keptTail + 10);
    EXPECT_TRUE(text->startsWith("first\n"));
    EXPECT_TRUE(text->endsWith("\nlast\n"));
    EXPECT_TRUE(text->contains("\n[...]\nframe= 1 "));
    // A line takes 49 bytes with its end, so 4000000 bytes hold about 81600 of them.
    EXPECT_GT(lines, 80'000) << "every line is delivered as it comes";

    std::optional<ProcessResult> result;
    // Data is not shortened as text is: past the bound the program is stopped and nothing of its
    // data is kept.
    runProgram({.program = makeScript("data", "head -c 80000000 /dev/zero"), .outputIsData = true}, &owner,
               [&](const ProcessResult& end, const QString&) { result = end; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->ending, Ending::Crashed);
    EXPECT_TRUE(result->data.isEmpty());
    EXPECT_THAT(result->problem, Holds("wrote more than 64 MB"));
}

TEST(ChildProcess, ReportsAFailedStartFromTheEventLoop)
{
    for (const QString& program : {QString(), scratchPath("missing"), makeFile("not executable")}) {
        Observed run({program});
        // The constructor has already called start(), so this shows that the failure is not
        // reported from within it.
        EXPECT_FALSE(run.result);
        ASSERT_TRUE(run.waitForEnd());
        EXPECT_EQ(run.result->ending, Ending::NotStarted);
    }
}

TEST(ChildProcess, APausedChildHearsAPoliteStop)
{
    Observed run({makeScript("polite", "echo up; read -r request; echo \"$request\"")});
    ASSERT_TRUE(run.waitForLine());
    run.child.pause();
    // The stop has to wake the paused child, or it could not read the "q". The minute gives it
    // time to end by itself.
    run.child.stop("q\n", 1min);
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_TRUE(run.result->succeeded());
    EXPECT_EQ(run.lines.last(), "q");
}

TEST(ChildProcess, ADeafChildIsKilled)
{
    // An ignored signal stays ignored across exec, so sleep is deaf to TERM as well.
    Observed run({makeScript("deaf", "trap '' TERM; echo up; exec sleep 600")});
    ASSERT_TRUE(run.waitForLine());
    run.child.stop({}, 10ms);
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_EQ(run.result->ending, Ending::Crashed);
}

/// Whoever may write a source's folder may rename a pipe over it, whose open would keep ffmpeg waiting for ever: before
/// ffmpeg has told of it, or, for a source that it opens only as it reaches it (a file of a list to join), at any time.
TEST(ChildProcess, AnFFmpegWhoseInputBecomesAPipeBeforeItOpensItIsStopped)
{
    const QString source = scratchPath("shared/a.mov");
    ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    // The pipe comes second, after a generated tone that opens at once, so ffmpeg is running when
    // it reaches it.
    const QStringList second{"-f", "lavfi", "-i", "sine", "-i", source, "-t", "1", "-f", "null", "-"};
    // The pipe is not among these arguments, and the tone has no end, so the run ends only if the
    // watch on laterInputs stops it.
    const QStringList joining{"-f", "lavfi", "-i", "sine", "-f", "null", "-"};
    for (const Command& command :
         {Command{.program = testFFmpeg(), .arguments = second, .inputs = ffmpegInputsOf(second)},
          Command{.program = testFFmpeg(), .arguments = joining, .laterInputs = {source}}}) {
        Observed run(command);
        ASSERT_TRUE(run.waitForEnd());
        EXPECT_FALSE(run.result->succeeded());
        EXPECT_THAT(run.result->problem, Holds("\"" + source + "\" is no longer a file"));
    }
}

TEST(ChildProcess, KeepsDataApartFromText)
{
    // The callback destroys the owner, and with it the child whose result is being delivered, so
    // runProgram must survive that. The empty pointer then tells the wait that the callback has
    // run.
    auto owner = std::make_unique<QObject>();
    runProgram({.program = makeScript("both", R"(cat; printf '\377\0'; echo note >&2)"), .outputIsData = true},
               owner.get(), [&](const ProcessResult& result, const QString& text) {
                   // The length is given because the data contains a zero byte.
                   EXPECT_EQ(result.data, QByteArray("\377\0", 2));
                   EXPECT_EQ(text, "note\n");
                   owner.reset();
               });
    EXPECT_TRUE(waitUntil([&] { return !owner; }));
}

TEST(ChildProcess, AChildThatYieldsRunsItsProgramAtALowerPriorityThanOurs)
{
    // The child reads a line before it tells its niceness, so that it tells it once start() has returned.
    const auto nicenessOf = [](bool yields) {
        std::optional<int> niceness;
        auto owner = std::make_unique<QObject>();
        // Called without a command, nice prints its own niceness.
        ChildProcess* child = runProgram({.program = makeScript("niceness", "read line; exec nice"),
                                          .yieldsToOthers = yields,
                                          .keepsInputOpen = true},
                                         owner.get(), [&](const ProcessResult& result, const QString& text) {
                                             if (result.succeeded())
                                                 niceness = text.trimmed().toInt();
                                             owner.reset();
                                         });
        child->write("go\n");
        child->closeInput();
        EXPECT_TRUE(waitUntil([&] { return !owner; }));
        return niceness;
    };
    const int ours = ::getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(nicenessOf(false), ours);
    // From 0 this expects 10; from 12 it expects 19, the highest niceness Linux has.
    EXPECT_EQ(nicenessOf(true), std::min(ours + 10, 19));
}

TEST(ChildProcess, DiesWithItsOwner)
{
    auto owner = std::make_unique<QObject>();
    // Destroying the owner must not be reported as a result, so a call fails the test.
    const auto never = [](const ProcessResult&, const QString&) { FAIL(); };
    const qint64 id = runProgram({"/bin/sleep", {"600"}}, owner.get(), never)->processId();
    ASSERT_TRUE(isProcessAlive(id));
    owner.reset();
    // Checked without waiting: the child has to be gone by the time the owner's destructor
    // returns.
    EXPECT_FALSE(isProcessAlive(id));
}

} // namespace
} // namespace tovicut
