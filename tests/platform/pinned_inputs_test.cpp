#include "platform/pinned_inputs.h"

#include "base/command_words.h"
#include "platform/child_process.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace tovicut {
namespace {

struct Swap {
    const char* what;
    std::function<void(const QString& shared, const QString& mine)> make;
};

/// Whoever may write a shared folder may swap it, or a source in it, for a link to a folder of this user's that holds
/// a file of the same name, between the look at the source and the child's open of it.
TEST(PinnedInputs, AChildReadsTheSourceThatWasLookedAtWhateverIsRenamedOverItOrItsFolderLater)
{
    const std::vector<Swap> swaps{
        {"the folder",
         [](const QString& shared, const QString& mine) {
             ASSERT_TRUE(QDir().rename(shared, shared + "-away"));
             ASSERT_EQ(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(shared).constData()), 0);
         }},
        {"the source",
         [](const QString& shared, const QString& mine) {
             ASSERT_TRUE(QFile::rename(shared + "/take.wav", shared + "/away.wav"));
             ASSERT_TRUE(QFile::link(mine + "/take.wav", shared + "/take.wav"));
         }},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.what);
        const QString shared = scratchPath(QString("%1/shared").arg(swap.what));
        const QString mine = scratchPath(QString("%1/private").arg(swap.what));
        const QString source = makeFile(QString("%1/shared/take.wav").arg(swap.what), "the shared take");
        makeFile(QString("%1/private/take.wav").arg(swap.what), "the private take");

        PinnedInputs inputs({source});
        ASSERT_TRUE(inputs.holds(source));
        swap.make(shared, mine);
        const QString standIn = inputs.standIn(source);
        EXPECT_TRUE(standIn.endsWith("/take.wav")) << standIn;
        EXPECT_EQ(contentOf(standIn), "the shared take");
        EXPECT_EQ(inputs.named("Input #0, wav, from '" + standIn + "':"), "Input #0, wav, from '" + source + "':");
    }
}

/// A link that someone else has made may lead anywhere, to a file of this user's too: ffmpeg does not start, and says
/// why.
TEST(PinnedInputs, AnFFmpegDoesNotReadASourceBeyondSomeoneElsesLink)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only the superuser can give a link to someone else.";
    makeFile("private/take.wav", "the private take");
    const QString shared = scratchPath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    for (const QString& link : {shared + "/take.wav", shared + "/folder"}) {
        const QString target = link.endsWith(".wav") ? scratchPath("private/take.wav") : scratchPath("private");
        ASSERT_TRUE(QFile::link(target, link));
        constexpr uid_t nobody = 65534;
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), nobody, nobody), 0);
        const QString source = link.endsWith(".wav") ? link : link + "/take.wav";
        ChildProcess child(
            {.program = testFFmpeg(), .arguments = {"-i", source, "-f", "null", "-"}, .inputs = {source}});
        std::optional<ProcessResult> result;
        QObject::connect(&child, &ChildProcess::finished, [&](const ProcessResult& end) { result = end; });
        child.start();
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(result->succeeded());
        EXPECT_THAT(result->problem, Holds("someone else has put a link on the way to it"));
        EXPECT_THAT(result->problem, Holds(source));
    }
}

/// What ffmpeg tells of each source names it as it was given, so that the console, the log and every reader of the
/// report see the user's own names; a list of files to join and a pattern of pictures are read through what was held.
TEST(PinnedInputs, AnFFmpegOpensEachKindOfSourceThroughItsStandInAndTellsOfItByItsOwnName)
{
    const QString sound = scratchPath("shared/take one.wav");
    runFFmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-y", sound});
    QFile::copy(sound, scratchPath("shared/it's two.wav"));
    for (int picture = 1; picture <= 3; ++picture)
        runFFmpeg({"-f", "lavfi", "-i", "color=size=16x16", "-frames:v", "1", "-y",
                   scratchPath(QString("shared/picture%1.png").arg(picture, 3, 10, QChar('0')))});
    const QStringList sources{sound, scratchPath("shared/it's two.wav")};
    QByteArray list;
    for (const QString& path : sources)
        list += "file '" + QFile::encodeName(path).replace("'", R"('\'')") + "'\n";
    const QString listFile = makeFile("own/list.txt", list);
    const QString pattern = scratchPath("shared/picture%03d.png");

    struct Case {
        const char* what;
        QStringList arguments;
        QStringList laterInputs;
        QStringList named;
    };
    const std::vector<Case> cases{
        {"a file", {"-i", sound, "-f", "null", "-"}, {}, {sound}},
        {"a list to join", {"-f", "concat", "-safe", "0", "-i", listFile, "-f", "null", "-"}, sources, {listFile}},
        {"a pattern", {"-f", "image2", "-i", pattern, "-f", "null", "-"}, {}, {pattern}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ChildProcess child({.program = testFFmpeg(),
                            .arguments = QStringList{"-hide_banner", "-nostdin"} + test.arguments,
                            .inputs = ffmpegInputsOf(test.arguments),
                            .laterInputs = test.laterInputs});
        QString text;
        QObject::connect(&child, &ChildProcess::textReceived, [&](const QString& more) { text += more; });
        std::optional<ProcessResult> result;
        QObject::connect(&child, &ChildProcess::finished, [&](const ProcessResult& end) { result = end; });
        child.start();
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_TRUE(result->succeeded()) << text;
        for (const QString& name : test.named)
            EXPECT_THAT(text, Holds("from '" + name + "'"));
        EXPECT_THAT(text, testing::Not(Holds("/proc/self/fd/")));
        EXPECT_THAT(text, testing::Not(Holds(QDir::tempPath())));
    }
}

/// A filter that opens a file by name, as a picture laid over the video, finds it by its stand-in however the graph
/// escapes the name.
TEST(PinnedInputs, AFilterOpensItsFileThroughItsStandInWhereverTheGraphNamesIt)
{
    const QString picture = scratchPath("shared/it's a [logo], 1.png");
    runFFmpeg({"-f", "lavfi", "-i", "color=red:size=8x8", "-frames:v", "1", "-y", picture});
    const QStringList arguments{"-hide_banner",
                                "-nostdin",
                                "-f",
                                "lavfi",
                                "-i",
                                "color=size=32x32:duration=0.2",
                                "-filter_complex",
                                "movie=filename=" + escapedForGraph(picture) + "[logo];[0:v][logo]overlay",
                                "-f",
                                "null",
                                "-"};

    PinnedInputs inputs({picture});
    const QStringList changed = withStandIns(arguments, inputs, {picture});
    EXPECT_THAT(changed[7], Holds(escapedForGraph(inputs.standIn(picture))));
    EXPECT_THAT(changed[7], testing::Not(Holds(escapedForGraph(picture))));

    ChildProcess child({.program = testFFmpeg(), .arguments = arguments, .filterInputs = {picture}});
    std::optional<ProcessResult> result;
    QObject::connect(&child, &ChildProcess::finished, [&](const ProcessResult& end) { result = end; });
    child.start();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->succeeded());
}

} // namespace
} // namespace tovicut
