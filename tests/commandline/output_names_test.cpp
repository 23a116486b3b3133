/*
 * Checks the path that a job's output gets. The first tests give MakeOutputFile a job that names
 * files without making them, and compare the path alone; the later ones convert real clips and
 * read the results back. In the batch test each plan is adopted and its job queued before the next
 * is built, since a name can be taken by a waiting job as well as by a file on disk.
 */
#include "commandline/state/output_names.h"
#include "platform/name_bytes.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>

namespace tovicut {
namespace {

batchObject jobFor(const QString& source)
{
    batchObject job;
    job.sourcePath = scratchPath("in/" + source);
    job.destinationPath = scratchPath("out");
    job.EncodeFileExtension = ".mp4";
    return job;
}

QString outputOf(const batchObject& job, const Preferences& preferences = {})
{
    // Made anew at each call, so no name carries over from one call to the next.
    OutputNames names(job, {});
    return MakeOutputFile(job, preferences, names);
}

TEST(OutputNames, OnlyTheFinalExtensionIsReplaced)
{
    for (const auto& [source, output] : {std::pair{"Holiday.MOV", "Holiday.mp4"},
                                         {"my.movie.mov", "my.movie.mp4"},
                                         {"a.mov.mov", "a.mov.mp4"},
                                         {"clip", "clip.mp4"}}) {
        batchObject job = jobFor(source);
        job.outputFile = outputOf(job);
        EXPECT_EQ(job.outputFile, scratchPath("out/") + output);
        // Naming again from the stored output must change nothing: my.movie.mp4 neither loses
        // "movie" nor gains a suffix.
        EXPECT_EQ(outputOf(job), job.outputFile);
    }
}

TEST(OutputNames, AChosenNameStaysButThePreferenceChoosesTheFolder)
{
    batchObject job = jobFor("a.mov");
    job.outputFile = scratchPath("chosen/b.avi");
    makeFile("chosen/b.mp4");

    // b.mp4 exists in the chosen folder, so the name moves on to b_0.mp4. The preference changes
    // the folder but keeps the chosen stem, and in/b.mp4 is free.
    EXPECT_EQ(outputOf(job), scratchPath("chosen/b_0.mp4"));
    EXPECT_EQ(outputOf(job, {.PrefOutputFolderSameAsSource = true}), scratchPath("in/b.mp4"));
}

TEST(OutputNames, APresetsExtensionCannotLeaveTheFolder)
{
    batchObject job = jobFor("a.mov");
    job.EncodeFileExtension = "/../../x.mp4";
    // Without its slashes "/../../x.mp4" is "....x.mp4", which stays one file name behind the stem
    // "a".
    EXPECT_EQ(outputOf(job), scratchPath("out/a....x.mp4"));
}

TEST(OutputNames, AnExtensionThatTheContainerHasNoMoreBecomesItsOwn)
{
    // Older presets named AVI files so, and the AVI muxer would write them under that name.
    for (const char* older : {".amv", ".mtv"}) {
        const JobPtr job = makeJob(makeClip("a.mov"), "AVI Container [.avi]");
        job->EncodeFileExtension = older;
        const QString output = converted(*job);
        EXPECT_TRUE(output.endsWith(".avi")) << output;
        EXPECT_EQ(ffprobe(output).format["format_name"], "avi");
    }
}

TEST(OutputNames, TwoQueuedSourcesWithOneStemKeepBothOutputs)
{
    ASSERT_TRUE(QFile::link(scratchPath("out"), scratchPath("link")));
    // A stem that is not UTF-8 is told apart by its bytes, through the links that stand in for it.
    for (const QByteArray stem : {"a", "caf\xe9"}) {
        const std::vector batch{makeJob(renameToBytes(makeClip("a.mov", {.seconds = 0.4}), stem + ".mov")),
                                makeJob(renameToBytes(makeClip("a.avi", {.seconds = 1}), stem + ".avi"))};
        // The second job reaches the same folder by another path, so comparing the paths as text
        // would miss the clash.
        batch[1]->destinationPath = scratchPath("link");

        const Preferences preferences;
        for (const JobPtr& job : batch) {
            adoptPlan(*job, BuildCommandLine(*job, {preferences, testCapabilities(), batch}));
            job->status = JobStatus::Queued;
        }
        const QByteArray output = QFile::encodeName(scratchPath("out")) + '/' + stem;
        EXPECT_EQ(bytesOfPath(planOf(batch, ConversionRequest{}).outputFile), output + ".mp4")
            << "its own name is not taken";
        // Run only after both names are settled, so the "_0" comes from the queue and not from a
        // file found on disk.
        for (const JobPtr& job : batch)
            EXPECT_TRUE(runPlan(*job->plan).succeeded);

        // The lengths of 0.4 s and 1 s tell which source each file came from.
        EXPECT_NEAR(ffprobe(pathFromBytes(output + ".mp4")).seconds, 0.4, 0.15) << stem.constData();
        EXPECT_NEAR(ffprobe(pathFromBytes(output + "_0.mp4")).seconds, 1, 0.15) << stem.constData();
    }
}

} // namespace
} // namespace tovicut
