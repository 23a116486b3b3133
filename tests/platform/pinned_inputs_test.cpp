#include "platform/pinned_inputs.h"

#include "base/command_words.h"
#include "platform/child_process.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

/// A line of more than the longest that is kept names its source too, where the stand-in in it comes in two reads.
TEST(PinnedInputs, AStandInThatComesInTwoReadsOfALongLineIsNamedAsItsSource)
{
    const QString source = makeFile("shared/take.wav", "take");
    // The line is longer than the longest kept by the time that all but the end of the stand-in has come.
    const QString script = makeScript(
        "long line", R"(n=$((${#2} - 8)); head -c $(()" + QByteArray::number(ChildProcess::longestLine)
                         + R"( - n + 4)) /dev/zero | tr '\0' x; printf '%s' "$2" | cut -c1-$n | tr -d '\n'; )"
                         + R"(read answer; printf '%s\n' "$2" | cut -c$((n + 1))-)");
    ChildProcess child({.program = script, .arguments = {"-i", source}, .inputs = {source}});
    QString text;
    QStringList lines;
    QObject::connect(&child, &ChildProcess::textReceived, [&](const QString& more) {
        // The rest of the line comes only once the first part has been read.
        if (!text.contains('x') && more.contains('x'))
            child.write("\n");
        text += more;
    });
    QObject::connect(&child, &ChildProcess::lineReceived, [&](QStringView line) { lines << line.toString(); });
    std::optional<ProcessResult> result;
    QObject::connect(&child, &ChildProcess::finished, [&](const ProcessResult& end) { result = end; });
    child.start();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_EQ(lines.size(), 1);
    const qsizetype before = lines[0].indexOf('/');
    EXPECT_EQ(lines[0], (QString(before, 'x') + source).first(ChildProcess::longestLine));
}

/// A pattern of pictures in a shared folder is held picture by picture: a link renamed over one after the look leads
/// nowhere, and a pipe there, or behind the program's own link to a picture, stops nothing but the run, which names
/// the picture as it was chosen.
TEST(PinnedInputs, EachPictureOfASequenceIsReadAsItWasLookedAtAndAPipeAtOneStopsNothing)
{
    for (int picture = 1; picture <= 3; ++picture) {
        makeFile(QString("shared/p%1.png").arg(picture, 3, 10, QChar('0')),
                 "shared picture " + QByteArray::number(picture));
        makeFile(QString("private/p%1.png").arg(picture, 3, 10, QChar('0')), "private picture");
    }
    const QString shared = scratchPath("shared");
    const QString pattern = shared + "/p%03d.png";
    const QStringList arguments{"-start_number", "1", "-i", pattern, "-f", "null", "-"};

    PinnedInputs inputs({pattern}, arguments);
    ASSERT_TRUE(inputs.holds(pattern));
    ASSERT_TRUE(QFile::rename(shared + "/p002.png", shared + "/away.png"));
    ASSERT_TRUE(QFile::link(scratchPath("private/p002.png"), shared + "/p002.png"));
    const QString standIn = inputs.standIn(pattern);
    EXPECT_TRUE(standIn.endsWith("/p%03d.png")) << standIn;
    EXPECT_THAT(standIn, testing::Not(Holds(shared)));
    const QString standInFolder = QFileInfo(standIn).path();
    EXPECT_EQ(QDir(standInFolder).entryList(QDir::System | QDir::Files).size(), 3);
    EXPECT_EQ(contentOf(standInFolder + "/p002.png"), "shared picture 2");
    EXPECT_EQ(inputs.named("Input #0, image2, from '" + standIn + "':\nCould not open " + standInFolder + "/p003.png"),
              "Input #0, image2, from '" + pattern + "':\nCould not open " + shared + "/p003.png");
    ASSERT_TRUE(QFile::remove(shared + "/p002.png"));
    ASSERT_TRUE(QFile::rename(shared + "/away.png", shared + "/p002.png"));

    // The program lays a sequence with gaps out in a folder of its own, as links to the pictures.
    const QString laidOut = scratchPath("laid out");
    ASSERT_TRUE(QDir().mkpath(laidOut));
    for (int picture = 1; picture <= 3; ++picture) {
        const QString name = QString("/p%1.png").arg(picture, 3, 10, QChar('0'));
        ASSERT_TRUE(QFile::link(shared + name, laidOut + name));
    }
    ASSERT_TRUE(QFile::remove(shared + "/p003.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(shared + "/p003.png").constData(), 0600), 0);
    for (const QString& sequence : {pattern, laidOut + "/p%03d.png"}) {
        SCOPED_TRACE(sequence.toStdString());
        ChildProcess child({.program = testFFmpeg(),
                            .arguments = QStringList{"-start_number", "1", "-i", sequence, "-f", "null", "-"},
                            .inputs = {sequence}});
        std::optional<ProcessResult> result;
        QObject::connect(&child, &ChildProcess::finished, [&](const ProcessResult& end) { result = end; });
        child.start();
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(result->succeeded());
        EXPECT_THAT(result->problem, Holds("\"" + shared + "/p003.png\" is no longer a file"));
    }
}

/// A sequence of more pictures than the program may hold open at once is read by name only where no one else may
/// change a name in its folder; elsewhere the run is refused, and says why.
TEST(PinnedInputs, ASequenceOfMorePicturesThanCanBeHeldIsReadByNameOnlyInAFolderOfTheUsersAlone)
{
    for (const mode_t mode : {mode_t{0700}, mode_t{02775}}) {
        SCOPED_TRACE(mode);
        const QString folder = scratchPath(QString("pictures %1").arg(mode, 0, 8));
        for (int picture = 0; picture < 40; ++picture)
            makeFile(QString("pictures %1/p%2.png").arg(mode, 0, 8).arg(picture));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        const QString pattern = folder + "/p%d.png";
        // The limit is lowered in a process of its own, which cannot raise it again.
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit few{.rlim_cur = 200, .rlim_max = 200};
            if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
                ::_exit(100);
            const PinnedInputs inputs({pattern}, {"-i", pattern});
            const bool isRead = inputs.problem() == PinnedInputs::Problem::None && inputs.standIn(pattern) != pattern;
            const bool isTold = inputs.problem() == PinnedInputs::Problem::TooManyPictures
                                && inputs.pictureCount() == 40 && inputs.problemPath() == pattern;
            ::_exit(isRead ? 1 : isTold ? 2 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), mode == 0700 ? 1 : 2);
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
