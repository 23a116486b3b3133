#include "platform/child_process.h"

#include "support/programs.h"
#include "support/testing.h"

namespace tovicut {
namespace {

using namespace std::chrono_literals;
using Ending = ProcessResult::Ending;

struct Observed {
    explicit Observed(Command command) : child(std::move(command))
    {
        QObject::connect(&child, &ChildProcess::lineReceived, [this](const QString& line) { lines << line; });
        QObject::connect(&child, &ChildProcess::finished, [this](const ProcessResult& end) { result = end; });
        child.start();
    }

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
    QObject::connect(&run.child, &ChildProcess::textReceived, [&](const QString& text) { textSize += text.size(); });
    ASSERT_TRUE(run.waitForEnd());
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_EQ(run.lines[0], QString(ChildProcess::longestLine, 'x'));
    EXPECT_EQ(run.lines[1], "frame= 1");
    EXPECT_EQ(textSize, ChildProcess::longestLine + QString(" [...]\rframe= 1\n").size());
}

TEST(ChildProcess, ReportsAFailedStartFromTheEventLoop)
{
    for (const QString& program : {QString(), scratchPath("missing"), makeFile("not executable")}) {
        Observed run({program});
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
    run.child.stop("q\n", 1min);
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_TRUE(run.result->succeeded());
    EXPECT_EQ(run.lines.last(), "q");
}

TEST(ChildProcess, ADeafChildIsKilled)
{
    Observed run({makeScript("deaf", "trap '' TERM; echo up; exec sleep 600")});
    ASSERT_TRUE(run.waitForLine());
    run.child.stop({}, 10ms);
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_EQ(run.result->ending, Ending::Crashed);
}

TEST(ChildProcess, KeepsDataApartFromText)
{
    auto owner = std::make_unique<QObject>();
    runProgram({.program = makeScript("both", R"(cat; printf '\377\0'; echo note >&2)"), .outputIsData = true},
               owner.get(), [&](const ProcessResult& result, const QString& text) {
                   EXPECT_EQ(result.data, QByteArray("\377\0", 2));
                   EXPECT_EQ(text, "note\n");
                   owner.reset();
               });
    EXPECT_TRUE(waitUntil([&] { return !owner; }));
}

TEST(ChildProcess, DiesWithItsOwner)
{
    auto owner = std::make_unique<QObject>();
    const auto never = [](const ProcessResult&, const QString&) { FAIL(); };
    const qint64 id = runProgram({"/bin/sleep", {"600"}}, owner.get(), never)->processId();
    ASSERT_TRUE(isProcessAlive(id));
    owner.reset();
    EXPECT_FALSE(isProcessAlive(id));
}

} // namespace
} // namespace tovicut
