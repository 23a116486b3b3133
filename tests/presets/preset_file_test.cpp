/*
 * Loads and saves presets in a real settings folder and checks what becomes of the job. Two things
 * change together on a successful load: the job, and the defaults record that loadDefaultPreset
 * later reads to fill the next new job. Built-in presets are applied by name, while user presets
 * are written as files that the tests then rename, damage, lock or delete. Some tests compare the
 * whole listing of the application folder, so it has to be empty when a test starts.
 */
#include "presets/preset_file.h"

#include "catalog/menus.h"
#include "platform/special_folders.h"
#include "presets/built_in_presets.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>

namespace tovicut {
namespace {

using enum PresetLoadMethod;

class PresetFileTest : public testing::Test {
protected:
    // The video record and the sound track's text have to be there before a preset is loaded,
    // because a preset gives a job no stream that it lacks.
    static batchObject importedJob()
    {
        batchObject imported;
        imported.AudioStreams = "Stream #0:1: Audio: aac";
        imported.EncodeVideoStreamsObjects.emplace();
        return imported;
    }

    // Works on a new job, so nothing of the fixture's job gets in, but it loads through the shared
    // defaults: after the call they name this built-in preset.
    batchObject jobWith(const QString& builtInPreset)
    {
        batchObject fresh = importedJob();
        EXPECT_TRUE(LoadPresetFile(builtInPreset, BuiltIn, fresh, defaults)) << builtInPreset;
        return fresh;
    }

    // Hands makeFile a path relative to the home folder. The name may hold folders:
    // "../outside.prf" lands beside the application folder, and "b.prf/c.prf" makes b.prf a
    // folder.
    static QString putInFolder(const QString& file, const QByteArray& content = {})
    {
        return makeFile(QDir::home().relativeFilePath(applicationFolder() + '/' + file), content);
    }

    batchObject job = importedJob();
    // What the next new job starts from. In its initial state it leads to the H264 Main preset.
    NewJobDefaults defaults;
};

TEST_F(PresetFileTest, ANewJobStartsAsH264MainWithAac)
{
    loadDefaultPreset(job, defaults);

    EXPECT_EQ(job.EncodeFileExtension, ".mp4");
    EXPECT_EQ(job.EncodeVideoStreamsObjects->codec, "H264");
    EXPECT_EQ(job.EncodeAdvancedObject.EncodeOption_264Profile, 2);
    EXPECT_EQ(job.EncodeAudioStreamsObjects.at(0).codec, "AAC");
    EXPECT_EQ(job.EncodePresetSubCheckedNumber2, 21);
    // Loading the start preset leaves the record in its initial state, so later tests can
    // recognise a fallback by comparing with NewJobDefaults().
    EXPECT_EQ(defaults, NewJobDefaults());
}

TEST_F(PresetFileTest, ABuiltInPresetLeavesNothingOfTheOneBefore)
{
    const batchObject fresh = jobWith("H264 Main Profile [.mp4]");
    for (const BuiltInPreset& preset : builtInPresets()) {
        // An audio preset can take the video record away, as WMA2 does in the next test, and a
        // later preset does not bring back a stream that the job lacks.
        if (preset.group == PresetGroup::AudioFormats)
            continue;
        job = jobWith(preset.name);
        // Goes on top of the other preset. A setting that this load failed to reset would differ
        // from the job that never had the other one.
        ASSERT_TRUE(LoadPresetFile("H264 Main Profile [.mp4]", BuiltIn, job, defaults));
        EXPECT_TRUE(job.settings() == fresh.settings()) << preset.name;
    }
}

TEST_F(PresetFileTest, TheBuiltInPresetsKnowTheirPlaceInTheMenu)
{
    // Adding or removing a built-in preset needs a new number here.
    EXPECT_EQ(builtInPresets().size(), 57U);
    EXPECT_EQ(jobWith("MATROSKA Container [.mkv]").EncodePresetSubCheckedNumber1, 2);
    EXPECT_EQ(defaults.CurrentEncodeContainer, "MKV");

    job = jobWith("WMA2 [.wma]");
    EXPECT_EQ(job.EncodePresetSubCheckedNumber1, -1);
    EXPECT_EQ(job.EncodePresetSubCheckedNumber2, 40);
    EXPECT_FALSE(job.EncodeVideoStreamsObjects);
}

TEST_F(PresetFileTest, TheBuiltInPresetsChooseRowsThatTheirMenusHave)
{
    for (const BuiltInPreset& preset : builtInPresets()) {
        SCOPED_TRACE(preset.name);
        job = jobWith(preset.name);
        // The menus are built from the job after loading, so each preset is held against the rows
        // of its own container and codec.
        const Menus menus = menusFor(job);
        if (const auto& video = job.EncodeVideoStreamsObjects) {
            EXPECT_THAT(menus.videoCodecs, Holds(video->codec));
            EXPECT_THAT(menus.sizes, Holds(video->resolution));
            EXPECT_THAT(menus.frameRates, Holds(video->fps));
        }
        for (const AudioObject& audio : job.EncodeAudioStreamsObjects) {
            // The console plays PCM, which the menus of AVI do not offer.
            EXPECT_TRUE(menus.audioCodecs.contains(audio.codec) || preset.name == "Nintendo Wii [.avi]");
            EXPECT_THAT(menus.sampleRates, Holds(audio.sampelrate));
            EXPECT_THAT(menus.channels, Holds(audio.channels));
        }
    }
}

TEST_F(PresetFileTest, ASavedPresetIsFoundUnderTheNameThatWasTyped)
{
    batchObject tuned = jobWith("MOV Container [.mov]");
    tuned.EncodeVideoStreamsObjects->CRF = 30;

    // A save returns a message when it fails, so an empty result means success.
    ASSERT_FALSE(SavePresetFile("../16:9 wéb/test", tuned));
    // The slashes and the colon are dropped and the dots stay, so "../16:9 wéb/test" becomes one
    // file directly in the folder instead of a path that leads out of it.
    EXPECT_EQ(namesIn(applicationFolder()), QStringList{"..169 wébtest.prf"});
    ASSERT_TRUE(LoadPresetFile("../16:9 wéb/test", User, job, defaults));

    EXPECT_EQ(job.EncodeVideoStreamsObjects->CRF, 30);
    EXPECT_EQ(job.EncodePresetName, "../16:9 wéb/test");
    EXPECT_EQ(job.EncodePresetSubCheckedNumber1, -1);
    EXPECT_EQ(job.EncodePresetSubCheckedNumber3, 0);
    // The typed name and the method User are what loadDefaultPreset needs to find the file again
    // for the next job.
    EXPECT_EQ(defaults, (NewJobDefaults{"MOV", "MOV Container [.mov]", "../16:9 wéb/test", User}));
}

TEST_F(PresetFileTest, EveryStoredSoundRecordReadsTheFirstTrackOfAnotherFile)
{
    // AAC and AC3 of a film's one track, as a device and a receiver want them.
    const JobPtr saved = makeJob(makeClip("first.mkv"), "Matroska Container [.mkv]");
    // A copy of the first record, so both read the same track and differ only in the codec.
    AudioObject surround = saved->EncodeAudioStreamsObjects.at(0);
    surround.codec = "AC3";
    saved->EncodeAudioStreamsObjects.push_back(surround);
    ASSERT_FALSE(SavePresetFile("Both codecs", *saved));

    // A film with its 5.1 first and a commentary in mono after it: both records take the 5.1.
    const JobPtr other = makeJob(makeClip("second.mov", {.sounds = {"anullsrc=cl=5.1:r=48000", "sine=r=48000"}}));
    ASSERT_TRUE(LoadPresetFile("Both codecs", User, *other, defaults));
    ASSERT_EQ(other->EncodeAudioStreamsObjects.size(), 2);
    for (const AudioObject& record : other->EncodeAudioStreamsObjects)
        EXPECT_EQ(record.streamID, 0);
    const ProbedFile output = ffprobe(converted(*other));
    ASSERT_EQ(output.audio.size(), 2);
    EXPECT_EQ(output.audio[0]["codec_name"], "aac");
    // Six channels can be told from the mono commentary, so the output confirms what streamID says
    // in the job.
    EXPECT_EQ(output.audio[0]["channels"], "6");
    EXPECT_EQ(output.audio[1]["codec_name"], "ac3");
    EXPECT_EQ(output.audio[1]["channels"], "6");
}

TEST_F(PresetFileTest, NewJobsFollowARenamedPresetAndOutliveADeletedOne)
{
    ASSERT_FALSE(SavePresetFile("Old", jobWith("WEBM Container [.webm]")));
    // The file was written under the name Old. The record has to hold the name that it is loaded
    // by now.
    ASSERT_TRUE(QFile::rename(userPresetPath("Old"), userPresetPath("New")));
    ASSERT_TRUE(LoadPresetFile("New", User, job, defaults));

    // Loading for a new job goes through the record as well, so the second round shows that the
    // first one left it usable.
    for (int import = 0; import < 2; ++import) {
        job = importedJob();
        loadDefaultPreset(job, defaults);
        EXPECT_EQ(job.EncodeFileExtension, ".webm");
    }

    ASSERT_TRUE(QFile::remove(userPresetPath("New")));
    job = importedJob();
    loadDefaultPreset(job, defaults);
    EXPECT_EQ(defaults, NewJobDefaults());
    // jobWith changes the shared defaults, so this comparison has to stay after the check of them.
    EXPECT_TRUE(job.settings() == jobWith("H264 Main Profile [.mp4]").settings());
}

TEST_F(PresetFileTest, APresetThatCannotBeReadLeavesTheJobAlone)
{
    // The content alone would load, as the test of damaged files shows, so the refusal comes from
    // the name that leads outside the folder.
    putInFolder("../outside.prf", "<key>EncodeContainer AVI</key>");
    job = jobWith("MOV Container [.mov]");
    const JobSettings before = job;

    EXPECT_FALSE(LoadPresetFile("../outside", User, job, defaults));
    for (const char* noPreset : {"", "[General]\nCustom=1", "<plist><key>Name</key></plist>"}) {
        putInFolder("Foreign.prf", noPreset);
        EXPECT_FALSE(LoadPresetFile("Foreign", User, job, defaults)) << noPreset;
    }
    EXPECT_EQ(defaults.CurrentEncodePresetName, "MOV Container [.mov]");
    EXPECT_EQ(defaults.CurrentEncodeContainer, "MOV");
    // An unknown built-in name resets the record, whereas the failed user loads above left it at
    // the MOV preset. The job keeps its settings in both cases.
    EXPECT_FALSE(LoadPresetFile("Unknown", BuiltIn, job, defaults));
    EXPECT_EQ(defaults, NewJobDefaults());
    EXPECT_TRUE(job.settings() == before);
}

TEST_F(PresetFileTest, ADamagedFileGivesWhatItStillHolds)
{
    const QByteArray start = "<key>EncodeContainer AVI</key>";
    // One complete key is followed by a key cut off before its end, by bytes that are no text, or
    // by 200,000 opening tags. The second literal starts with a null byte, so its length is given:
    // 3 bytes and 11 of tags make 14.
    for (const QByteArray& rest : {QByteArray("<key>FileExtension .av"), QByteArray("\0\xff\xfe<key></key>", 14),
                                   QByteArray("<key>").repeated(200'000)}) {
        putInFolder("Damaged.prf", start + rest);
        // Starts from MOV each time, so AVI can only come from the file, and .mov shows that the
        // unfinished extension was not taken.
        job = jobWith("MOV Container [.mov]");

        EXPECT_TRUE(LoadPresetFile("Damaged", User, job, defaults));
        EXPECT_EQ(job.EncodeContainer, "AVI");
        EXPECT_EQ(job.EncodeFileExtension, ".mov");
    }

    // The damaged preset counts as the last one loaded, so a new job takes its container from it
    // and still ends up with a codec, which the file does not name.
    job = importedJob();
    loadDefaultPreset(job, defaults);
    EXPECT_EQ(job.EncodeContainer, "AVI");
    EXPECT_EQ(job.EncodeVideoStreamsObjects->codec, "H264");
}

TEST_F(PresetFileTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    const QString locked = putInFolder("Locked.prf", "old");
    // The file can still be read back below but not opened for writing.
    QFile::setPermissions(locked, QFile::ReadOwner);

    EXPECT_EQ(SavePresetFile("Locked", job), UserMessage{"you do not have the permission to write the plist file"});
    // A name of 300 characters is longer than common file systems allow, so this save fails for
    // another reason and gives the other message.
    EXPECT_EQ(SavePresetFile(QString(300, 'x'), job), UserMessage{"Could not write plist file!"});
    EXPECT_EQ(contentOf(locked), "old");
    // The listing shows that neither failed save left a partial file behind.
    EXPECT_EQ(namesIn(applicationFolder()), QStringList{"Locked.prf"});
}

TEST_F(PresetFileTest, EveryListedPresetLoadsItsOwnFile)
{
    EXPECT_TRUE(userPresets().empty());
    // Each file holds its own name as its value. Only the first four are presets to list: then
    // come a backup ending, a folder named like a preset and a name without the ending.
    for (const QString file : {"preset Travel.prf", "4:3.prf", "43.prf", ".prf", "a.prf.bak", "b.prf/c.prf", "FFmpeg"})
        putInFolder(file, "<key>EncodePreset " + file.toUtf8() + "</key>");

    QStringList menu;
    for (const UserPreset& preset : userPresets()) {
        menu << preset.menuText;
        ASSERT_TRUE(LoadPresetFile(preset.name, User, job, defaults));
        // Compares the name read from the content with the listed path, which would catch "4:3"
        // loading the file of "43".
        EXPECT_EQ(applicationFolder() + '/' + job.EncodePreset, preset.path);
    }
    // The menu drops the word "preset " in front of Travel and keeps the nameless file as an empty
    // row.
    EXPECT_EQ(menu, (QStringList{"", "43", "4:3", "Travel"}));
}

} // namespace
} // namespace tovicut
