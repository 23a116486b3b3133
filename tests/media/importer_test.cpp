/*
 * Runs an importer over clips, broken files and preset files, then reads the resulting batch.
 * Calls return before the work is done, so tests wait through the event loop and then look at the
 * jobs, the messages recorded from signals, or the files converted from the jobs. A real ffmpeg
 * examines the clips where their content matters. Shell scripts take its place where timing,
 * priority or process life is the point. The settings a new job takes over from the selected job,
 * the batch's defaults or an emptied list make up much of what is checked.
 */
#include "media/importer.h"

#include "platform/special_folders.h"
#include "presets/preset_choice.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {
namespace {

// Gives each test a fresh batch and importer. The importer is built once, yet tests change the
// preferences and the batch's defaults afterwards and expect the next import to follow them.
class ImporterTest : public testing::Test {
protected:
    ImporterTest()
    {
        // Both lists grow together here, but the missing ffmpeg below adds to the messages alone,
        // so an index in one need not match the same index in the other.
        QObject::connect(&importer, &Importer::message, [this](const UserMessage& said) {
            messages << said.text;
            explanations << said.explanation;
        });
        QObject::connect(&importer, &Importer::progressed, [this](const QString& text) { progress << text; });
        QObject::connect(&importer, &Importer::ffmpegMissing, [this] { messages << "no ffmpeg"; });
        QObject::connect(&importer, &Importer::finished, [this] { ++finishes; });
    }

    // Returns once the importer is idle. Thumbnails may still be on their way then, so a test that
    // needs one waits for it separately. A failed wait leaves only this helper, and the calling
    // test goes on.
    void importAndWait(const QStringList& paths)
    {
        importer.ImportFiles(paths);
        ASSERT_TRUE(waitUntil([&] { return !importer.isImporting(); }));
    }

    [[nodiscard]] QStringList sources() const
    {
        QStringList paths;
        for (const JobPtr& job : batch.BatchList())
            paths << job->sourcePath;
        return paths;
    }

    // Declared ahead of the importer, which is built from these two: members are constructed in
    // the order they are declared.
    Preferences preferences{.OutputFolder = "/movies", .SelectedFFmpegBinary = testFFmpeg()};
    Batch batch;
    Importer importer{batch, preferences};
    QStringList messages;
    QStringList explanations;
    QStringList progress;
    int finishes = 0;
};

TEST_F(ImporterTest, AFileBecomesAJobWithTheDefaultPreset)
{
    // The film has two sounds, yet its job below encodes one, so the count there tells a choice by
    // the preset from a plain copy of the input.
    importAndWait({makeClip("film.mkv", {.sounds = {"sine", "sine"}}), makeClip("song.wav", {.picture = ""})});

    ASSERT_EQ(batch.size(), 2);
    const JobPtr film = batch.jobAt(0);
    EXPECT_EQ(film->destinationPath, "/movies");
    // The thumbnail follows the job.
    ASSERT_TRUE(waitUntil([&] { return !film->screenshot.isNull(); }));
    EXPECT_EQ(film->screenshot.width(), 150);
    EXPECT_EQ(film->EncodeFileExtension, ".mp4");
    EXPECT_EQ(film->EncodeVideoStreamsObjects.value().codec, "H264");
    EXPECT_EQ(film->EncodeAudioStreamsObjects.size(), 1);

    const JobPtr song = batch.jobAt(1);
    EXPECT_FALSE(song->EncodeVideoStreamsObjects);
    EXPECT_TRUE(song->screenshot.isNull());
    EXPECT_EQ(song->EncodeAudioStreamsObjects.at(0).codec, "AAC");
    // The job imported last ends up selected. Later tests rely on this when they change the
    // selected job to steer the next import.
    EXPECT_EQ(batch.selectedJob(), song);
    EXPECT_EQ(progress, (QStringList{"Importing 1/2", "Importing 2/2"}));
}

TEST_F(ImporterTest, TheSelectedJobsSettingsWinOverThePreset)
{
    const QString clip = makeClip("a.mp4");
    importAndWait({clip});
    // Differs from the H264 that the default preset gives, so finding it in the second job shows
    // that it came from the selected one.
    batch.selectedJob()->EncodeVideoStreamsObjects.value().codec = "MPEG4";

    importAndWait({clip});

    EXPECT_EQ(batch.jobAt(1)->EncodeVideoStreamsObjects.value().codec, "MPEG4");
}

TEST_F(ImporterTest, NewJobsTakeTheSelectedJobsContainerAlsoAfterTheListWasEmptied)
{
    const QString clip = makeClip("a.mp4");
    importAndWait({clip});
    ASSERT_TRUE(
        LoadPresetFile("Matroska Container [.mkv]", PresetLoadMethod::BuiltIn, *batch.selectedJob(), batch.defaults()));
    // Only the selected job's settings remain to carry the container.
    batch.defaults() = {};

    importAndWait({clip, clip});
    EXPECT_EQ(batch.jobAt(1)->EncodeContainer, "MKV");
    EXPECT_EQ(batch.jobAt(2)->EncodeContainer, "MKV");

    // With no job left to take settings from, the MKV container has to outlive the list itself.
    // The conversion then shows that it reaches the written file, not just the job's fields.
    ASSERT_TRUE(batch.removeAll());
    preferences.OutputFolder = scratchPath("out");
    ASSERT_TRUE(QDir().mkpath(preferences.OutputFolder));
    importAndWait({clip});
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch.jobAt(0)->EncodeFileExtension, ".mkv");
    EXPECT_EQ(ffprobe(converted(*batch.jobAt(0))).format["format_name"], "matroska,webm");
}

TEST_F(ImporterTest, AFilmKeepsItsPictureUnlessItIsToBecomeSoundAlone)
{
    const QString clip = makeClip("a.mp4");
    // Two jobs, so that one can turn into sound alone while the one at index 0 keeps its picture
    // for the second half of the test.
    importAndWait({clip, clip});
    ASSERT_TRUE(LoadPresetFile("MP3 [.mp3]", PresetLoadMethod::BuiltIn, *batch.selectedJob(), batch.defaults()));

    importAndWait({clip});
    EXPECT_FALSE(batch.jobAt(2)->EncodeVideoStreamsObjects);

    // The same clip under the untouched job: the new job, at index 3, has to match all its
    // settings, with nothing left over from the MP3 job.
    batch.select(batch.jobAt(0));
    importAndWait({clip});
    EXPECT_TRUE(batch.jobAt(3)->settings() == batch.jobAt(0)->settings());
}

TEST_F(ImporterTest, FilmsAddedAfterASoundOnlyPresetKeepTheirPicture)
{
    // The template comes from a song under the film preset, the preset of new jobs is one for sound alone.
    const QString song = makeClip("song.wav", {.picture = ""});
    preferences.OutputFolder = scratchPath("out");
    ASSERT_TRUE(QDir().mkpath(preferences.OutputFolder));
    importAndWait({song});
    importAndWait({song});
    choosePreset(*findBuiltInPreset("MP3 [.mp3]"), *batch.selectedJob(), batch.defaults());
    ASSERT_TRUE(batch.removeAll());

    const QString film = makeClip("film.mp4", {.size = "1280x720"});
    // Two films in one call: the second is added when a film already stands in the list, and has
    // to come out the same as the first.
    importAndWait({film, film});
    for (const JobPtr& job : batch.BatchList()) {
        EXPECT_EQ(job->EncodePresetName, "H264 Main Profile [.mp4]");
        ASSERT_TRUE(job->EncodeVideoStreamsObjects);
        EXPECT_EQ(job->EncodeVideoStreamsObjects->codec, "H264");
        EXPECT_EQ(ffprobe(converted(*job)).codecs(), "h264 aac");
    }

    // A job under a preset for sound alone makes films into sound, as that preset would.
    choosePreset(*findBuiltInPreset("MP3 [.mp3]"), *batch.jobAt(1), batch.defaults());
    // Emptied so that only the job at index 1, the last one imported, can pass on the preset for
    // sound alone.
    batch.defaults() = {};
    importAndWait({film});
    EXPECT_FALSE(batch.jobAt(2)->EncodeVideoStreamsObjects);
    EXPECT_EQ(batch.jobAt(2)->EncodeContainer, "MP3");
}

// The film that serves as template has a sound, which a still picture has no input for.
TEST_F(ImporterTest, APictureTakesNoSoundFromTheTemplate)
{
    importAndWait({makeClip("film.mp4")});
    importAndWait({makePicture("still.png")});
    ASSERT_EQ(batch.size(), 2);
    EXPECT_TRUE(batch.jobAt(1)->EncodeAudioStreamsObjects.empty());
    EXPECT_TRUE(batch.jobAt(1)->EncodeVideoStreamsObjects);
}

TEST_F(ImporterTest, ANewJobKeepsItsOwnSoundAndSubtitlesInPlaceOfFilesChosenForAnother)
{
    preferences.OutputFolder = scratchPath("out");
    ASSERT_TRUE(QDir().mkpath(preferences.OutputFolder));
    importAndWait({makeClip("film.mp4")});
    const JobPtr film = batch.selectedJob();
    // The sample rates tell the sounds apart: 8000 Hz here, 22050 Hz in the song below. The rate
    // of the written file thus shows which of them was encoded.
    const QString beep = makeClip("beep.wav", {.picture = "", .sounds = {"sine=frequency=2000:sample_rate=8000"}});
    film->EncodeAudioStreamsObjects.at(0).ExternalFile = beep;
    film->EncodeAudioStreamsObjects.at(0).AudioItOffset = "99999";
    // Unlike the AAC expected of the song, so a codec carried over along with the external file
    // would show.
    film->EncodeAudioStreamsObjects.at(0).codec = "MP3";
    film->EncodeSubtitleObjects = {{.Type = SubtitleKind::Soft,
                                    .SoftUseExternalFile = true,
                                    .ExternalSoftSubtitleFile = makeSubtitles("film.srt")}};

    importAndWait({makeClip("song.wav", {.picture = "", .sounds = {"sine=frequency=440:sample_rate=22050"}})});
    const JobPtr song = batch.selectedJob();
    ASSERT_EQ(song->EncodeAudioStreamsObjects.size(), 1);
    const AudioObject& sound = song->EncodeAudioStreamsObjects[0];
    EXPECT_EQ(sound.ExternalFile, "");
    EXPECT_EQ(sound.AudioItOffset, "");
    EXPECT_EQ(sound.codec, "AAC");
    EXPECT_TRUE(song->EncodeSubtitleObjects.empty());
    EXPECT_EQ(song->EncodeContainer, "MP4");
    // Looks at the command line as well as the fields, since a path left anywhere in the job would
    // surface there.
    EXPECT_THAT(argumentsOf(*song), testing::Not(testing::Contains(beep)));
    const ProbedFile written = ffprobe(converted(*song));
    ASSERT_EQ(written.audio.size(), 1);
    EXPECT_EQ(written.audio[0]["sample_rate"], "22050");
    EXPECT_TRUE(written.subtitles.empty());

    // Copied on purpose, the settings share the file.
    batch.copySettingsFrom(film);
    batch.pasteSettingsOnto(song);
    EXPECT_EQ(song->EncodeAudioStreamsObjects.at(0).ExternalFile, beep);
}

TEST_F(ImporterTest, AVideoPresetGivesAFilmItsPictureBackAndNewJobsTakeIt)
{
    const QString clip = makeClip("a.mp4");
    preferences.OutputFolder = scratchPath("out");
    ASSERT_TRUE(QDir().mkpath(preferences.OutputFolder));
    importAndWait({clip});
    const JobPtr job = batch.selectedJob();
    choosePreset(*findBuiltInPreset("MP3 [.mp3]"), *job, batch.defaults());
    // Makes sure that the picture was really gone, without which its return below would prove
    // nothing.
    ASSERT_FALSE(job->EncodeVideoStreamsObjects);

    choosePreset(*findBuiltInPreset("H264 Main Profile [.mp4]"), *job, batch.defaults());
    ASSERT_TRUE(job->EncodeVideoStreamsObjects);
    EXPECT_EQ(job->EncodeVideoStreamsObjects->codec, "H264");
    importAndWait({clip});
    for (const JobPtr& each : batch.BatchList()) {
        EXPECT_THAT(argumentsOf(*each), testing::Not(Holds("-vn")));
        EXPECT_EQ(ffprobe(converted(*each)).codecs(), "h264 aac");
    }
}

TEST_F(ImporterTest, JobsKeepTheOrderOfTheFilesWhenTheFirstIsSlowAndMoreArrive)
{
    // The file is the second argument, after "-i". Only the slow one sleeps, so the others answer
    // first, and jobs added in order of their answers would come out wrong.
    preferences.SelectedFFmpegBinary = makeScript("ffmpeg", R"(
        case "$2" in *slow*) sleep 0.3 ;; esac
        echo "  Stream #0:0: Audio: mp3, 44100 Hz, mono" >&2)");
    const QStringList files{makeFile("slow.mp3"), makeFile("b.mp3"), makeFile("c.mp3"), makeFile("d.mp3")};
    // A message box that runs the event loop, during which the user drops another file.
    QObject::connect(&importer, &Importer::message, [&] {
        // Imports from within the importer's own signal. The expected order puts d.mp3 last, after
        // c.mp3, which the test adds from outside.
        importer.ImportFiles({files[3]});
        QCoreApplication::processEvents();
    });

    importer.ImportFiles({files[0], files[1], "/old.ffp"});
    importAndWait({files[2]});

    EXPECT_EQ(sources(), files);
    // Three calls overlap, yet the end is announced once, when all their files are done.
    EXPECT_EQ(finishes, 1);
}

TEST_F(ImporterTest, TheFirstFileIsExaminedAloneAndOnlyThoseThatTheNextPlacesWaitForKeepTheirPriority)
{
    const QString log = scratchPath("probes.log");
    // Without arguments, "nice" prints the niceness the script runs at. Start and end lines show
    // both the priority of each probe and whether two overlapped.
    preferences.SelectedFFmpegBinary = makeScript("ffmpeg", QString(R"(
        name=$(basename "$2")
        echo "start $(nice) $name" >>%1
        echo "  Stream #0:0: Audio: mp3, 44100 Hz, mono" >&2
        echo "end $name" >>%1)")
                                                                .arg(log)
                                                                .toUtf8());
    const QString normal = ownNiceness();
    const QString yielding = yieldingNiceness();
    // One job at a time, and four: the jobs that take the places, and the one that takes the first to come free.
    const std::pair<int, QStringList> cases[]{{0, {"a", "b"}}, {3, {"a", "b", "c", "d", "e"}}};
    // The limit counts from 0: a limit of 3 means four places, so a to d fill them and e takes the
    // first to come free, which leaves only f to yield. With 0, a fills the one place, b is next,
    // and c to f yield.
    for (const auto& [limit, waitedFor] : cases) {
        preferences.PrefMaxBatchThreads = limit;
        // The scripts append, so lines of the round before would spoil the count below.
        QFile::remove(log);
        QStringList files;
        QStringList expected;
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            files << makeFile(QString("%1/%2.mp3").arg(limit).arg(name));
            expected << QString("start %1 %2.mp3").arg(waitedFor.contains(name) ? normal : yielding, name);
        }
        importAndWait(files);

        const QStringList runs = QString(contentOf(log)).split('\n', Qt::SkipEmptyParts);
        // Six files with a start and an end each: a file examined twice would show here.
        ASSERT_EQ(runs.size(), 12);
        // The end of a.mp3 directly after its start proves that nothing else ran meanwhile. The
        // order of the others is left open, which is why they are compared as a set.
        EXPECT_EQ(runs.mid(0, 2), QStringList({"start " + normal + " a.mp3", "end a.mp3"}));
        EXPECT_THAT(runs, testing::IsSupersetOf(expected)) << runs.join('\n').toStdString();
    }
}

TEST_F(ImporterTest, AFirstFileThatIsSlowToAnswerHoldsUpTheOthersOnlyBriefly)
{
    // The first answers only once the second has been asked.
    const QString asked = scratchPath("asked");
    // The slow probe looks for the mark up to 500 times, 10 ms apart, and then leaves without
    // naming a stream. An importer that waited for its answer before asking about b.mp3 would thus
    // lose slow.mp3 from the list.
    preferences.SelectedFFmpegBinary = makeScript("ffmpeg", QString(R"(
        case "$2" in
          *slow*) for i in $(seq 500); do [ -e %1 ] && break; sleep 0.01; done; [ -e %1 ] || exit ;;
          *) touch %1 ;;
        esac
        echo "  Stream #0:0: Audio: mp3, 44100 Hz, mono" >&2)")
                                                                .arg(asked)
                                                                .toUtf8());
    const QStringList files{makeFile("slow.mp3"), makeFile("b.mp3")};
    importAndWait(files);
    EXPECT_EQ(sources(), files);
}

TEST_F(ImporterTest, OddNamesAndTagsAreOnlyText)
{
    // The tag imitates the line in which ffmpeg tells the length, and the last name below imitates
    // a line about a stream. The clip's own length and its single sound have to come through.
    const QString clip = makeClip("a.mkv", {.options = {"-metadata:s:a", "title=Duration: 5 min"}});
    QStringList files;
    for (const char* name : {"a \"b\" $(touch x) `y`.mp4", "-i.mp4", "concat:a.mp4", "a\n  Stream #0:9: Audio: x.mp4"})
        files << makeFile(name, contentOf(clip));

    importAndWait(files);

    EXPECT_EQ(sources(), files);
    for (const JobPtr& job : batch.BatchList()) {
        EXPECT_THAT(job->PlayTime, Holds("00:00:00.4"));
        EXPECT_EQ(job->AudioStreams.count('\n'), 1);
        EXPECT_TRUE(waitUntil([&] { return !job->screenshot.isNull(); }));
    }
    // A shell that expanded the first name would have run its "touch x" and left this file.
    EXPECT_FALSE(QFile::exists("x"));
}

TEST_F(ImporterTest, WhatIsNotMediaIsRefusedOrSkippedAndTheRestImported)
{
    const QString clip = makeClip("good.mp4");
    const QString pipe = scratchPath("pipe.mp4");
    // Opening a pipe that nobody writes to blocks the reader, so this one has to be refused
    // without holding up the import.
    ASSERT_EQ(::mkfifo(qPrintable(pipe), S_IRWXU), 0);

    importAndWait({makeFile("text.mp4", "Hello"), makeFile("empty.mov"), makeFile("cut.mp4", contentOf(clip).left(200)),
                   scratchPath("gone.mdb"), pipe, makeFile("A.SRT"), makeFile("a.DS_Store.prf"), makeFile("a.ffp"),
                   clip});

    EXPECT_EQ(sources(), QStringList{clip});
    const QString refusal = "FFmpeg could not read file. ";
    // The subtitles and the .DS_Store.prf file are passed over without a message.
    EXPECT_EQ(messages, (QStringList{refusal + "text.mp4", refusal + "empty.mov", refusal + "cut.mp4",
                                     refusal + "gone.mdb", refusal + "pipe.mp4", "Tovicut 4 user preset detected."}));
}

TEST_F(ImporterTest, PresetsAreCopiedEvenWithoutFFmpeg)
{
    preferences.SelectedFFmpegBinary.clear();
    const QString copy = QDir(applicationFolder()).filePath("Mine.prf");
    const QByteArray settings = "<key>EncodeContainer AVI</key>\r";

    // The last path is the very place the first preset is copied to, so a file that is its own
    // destination has to keep its content. Two films bring only one message about ffmpeg.
    importAndWait({makeFile("Mine.PRF", settings), makeFile("a.mp4"), makeFile("b.mp4"), copy});

    EXPECT_EQ(contentOf(copy), settings);
    EXPECT_EQ(messages, (QStringList{"no ffmpeg", "Found Tovicut .prf files !"}));
    EXPECT_THAT(explanations.last(), Holds(applicationFolder()));

    messages.clear();
    importAndWait({scratchPath("gone.prf"), makeFile("empty/Mine.prf", "")});
    EXPECT_EQ(messages, QStringList(2, "The preset file could not be copied."));
    // Neither the missing nor the empty preset may replace the copy made before, though the empty
    // one has the same name.
    EXPECT_EQ(contentOf(copy), settings);
}

TEST_F(ImporterTest, QuittingLeavesNoChild)
{
    // Writes its process number into the imported file. "exec" keeps that number for the sleep, so
    // the number read below is that of the process which would linger.
    preferences.SelectedFFmpegBinary = makeScript("ffmpeg", R"(echo $$ >"$2"; exec sleep 600)");
    const QString file = makeFile("a.mp4");
    auto shortLived = std::make_unique<Importer>(batch, preferences);
    shortLived->ImportFiles({file});
    // The line break comes last, so the number is complete once it is there, and the child is
    // known to run.
    ASSERT_TRUE(waitUntil([&] { return contentOf(file).endsWith('\n'); }));

    // Destroys the importer in the middle of a probe. It is a separate one because the fixture's
    // own lives until the test is over, too late to check.
    shortLived.reset();

    EXPECT_FALSE(isProcessAlive(contentOf(file).trimmed().toLongLong()));
}

} // namespace
} // namespace tovicut
