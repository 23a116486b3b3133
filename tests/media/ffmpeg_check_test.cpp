/*
 * Checks how an ffmpeg executable is recognised, asked for its abilities, remembered and
 * installed. The first tests feed fixed texts to the parsers of its version, its lists and its
 * encoder help, and compare the catalog's encoders with those that get asked. The FFmpegInUse
 * tests then run real processes, mostly shell scripts that log their own calls, because what
 * counts there is which questions are put, when, and at what priority. Answers arrive through
 * callbacks, so a test waits for them before it compares.
 */
#include "media/ffmpeg_check.h"

#include "catalog/entries.h"
#include "catalog/format_limits.h"
#include "commandline/streams/audio_encoder.h"
#include "commandline/streams/video_options.h"

#include "media/ffmpeg_in_use.h"
#include "media/ffmpeg_installation.h"
#include "platform/special_folders.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

#include <unistd.h>

namespace tovicut {
namespace {

// Turns the answer of a callback into a return value. The optional keeps "no answer yet" apart
// from "no"; if the wait runs out, the test fails and the result is false.
bool passesAsFFmpeg(const QString& path)
{
    QObject owner;
    std::optional<bool> answer;
    IsFFmpegBinary(path, &owner, [&](bool isFFmpeg) { answer = isFFmpeg; });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
    return answer.value_or(false);
}

TEST(FFmpegCheck, OnlyAProgramThatSpeaksOfFFmpegPasses)
{
    EXPECT_TRUE(passesAsFFmpeg(testFFmpeg()));
    // The capitals show that the word is looked for without regard to case.
    EXPECT_TRUE(passesAsFFmpeg(makeScript("wrapper", "echo FFMPEG")));
    // The name and the content both say ffmpeg, but the file isn't a program that prints anything.
    EXPECT_FALSE(passesAsFFmpeg(makeFile("ffmpeg", "ffmpeg")));
    // A shell's complaint about an unknown command usually names the script, and with it "ffmpeg",
    // yet that must not pass.
    EXPECT_FALSE(passesAsFFmpeg(makeScript("ffmpeg-broken", "no-such-program")));
}

TEST(FFmpegCheck, JudgesTheVersionText)
{
    const FFmpegCheck old = judgeVersionText("FFmpeg version 0.4 --enable-mp3lame --enable-libvorbis");
    EXPECT_EQ(old.text, "This FFmpeg binary is too old and not supported by Tovicut.");
    // For a version that is too old, nothing but TooOld is set, although the text names two
    // libraries.
    EXPECT_EQ(old.capabilities, FFmpegCapabilities{.TooOld = true});

    EXPECT_EQ(judgeVersionText("No such file").text, "The found binary is not an FFmpeg binary");
    // "N-117" holds no release number, so the 7 has to come from libavcodec 61, the one that
    // belongs to FFmpeg 7. The blanks inside its version are padding.
    EXPECT_EQ(judgeVersionText("ffmpeg version N-117 --enable-libmp3lame\nlibavcodec     61. 19.100").capabilities,
              (FFmpegCapabilities{.majorVersion = 7, .LibMp3Lame = true}));
}

TEST(FFmpegCheck, ReadsTheNamesThatItsListsHold)
{
    const QString encoders = "Encoders:\n V..... = Video\n ------\n V....D a64multi   Multicolor\n A....D libspeex   "
                             "libspeex Speex (codec speex)\n";
    // The legend above the dashes yields no names. The codec in brackets counts as a name as well,
    // so the libspeex line gives both libspeex and speex.
    EXPECT_EQ(namesListedIn(encoders), (QSet<QString>{"a64multi", "libspeex", "speex"}));
    const QString muxers = "Formats:\n D.. = Demuxing supported\n ---\n  E  3g2   3GP2 (3GPP2 file format)\n"
                           "  Ed alsa   ALSA audio output\n  E sdl,sdl2   SDL2 output device\n";
    // One line may name several formats, separated by commas: "sdl,sdl2" gives two names.
    EXPECT_EQ(namesListedIn(muxers), (QSet<QString>{"3g2", "alsa", "sdl", "sdl2"}));
    // This list has no line of dashes, so the legend has to be told by its equals sign in second
    // place. The one in the description of abuffer must not cost that entry.
    const QString filters =
        "Filters:\n  T.. = Timeline support\n  | = Source or sink filter\n"
        " TSC aap   AA->A   Apply Affine Projection.\n ... abuffer   |->A   Buffer audio = frames.\n";
    EXPECT_EQ(namesListedIn(filters), (QSet<QString>{"aap", "abuffer"}));
    // A text without a list gives no set at all, which differs from a list that is empty.
    EXPECT_EQ(namesListedIn("ffmpeg version 5.1"), std::nullopt);
}

TEST(FFmpegCheck, ReadsWhatAnEncoderTakes)
{
    // The layouts are separated by blanks, but "2 channels (FC+LFE)" contains blanks itself and
    // has to stay one name.
    const EncoderFormats ac3 = encoderFormatsIn(
        "Encoder ac3 [ATSC A/52A (AC-3)]:\n    Supported sample rates: 48000 44100 32000\n"
        "    Supported sample formats: fltp\n    Supported channel layouts: mono stereo 3.0(back) quad(side) "
        "2 channels (FC+LFE) 4 channels (FL+FR+LFE+BC) 5.1(side) 5.1\n");
    EXPECT_EQ(ac3.sampleRates, (QList<int>{48000, 44100, 32000}));
    // Each count appears once, in rising order: stereo and "2 channels" are both 2, quad and "4
    // channels" both 4, and the two forms of 5.1 both 6.
    EXPECT_EQ(ac3.channelCounts, (QList<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(ac3.channelLayouts, (QStringList{"mono", "stereo", "3.0(back)", "quad(side)", "2 channels (FC+LFE)",
                                               "4 channels (FL+FR+LFE+BC)", "5.1(side)", "5.1"}));
    // No pixel formats were listed for this encoder, and an absent list means no restriction.
    EXPECT_TRUE(ac3.takesPixelFormat("yuv420p"));

    const EncoderFormats dnxhd = encoderFormatsIn("    Supported pixel formats: yuv422p yuv422p10le\n");
    EXPECT_EQ(dnxhd.pixelFormats, (QStringList{"yuv422p", "yuv422p10le"}));
    EXPECT_TRUE(dnxhd.takesSampleRate(22050) && dnxhd.takesChannels(8));
    EXPECT_TRUE(dnxhd.frameRates.isEmpty());

    // MPEG-1 lists its unofficial 15 twice.
    const EncoderFormats mpeg1 = encoderFormatsIn("    Supported framerates: 24000/1001 24/1 25/1 15/1 5/1 15/1\n");
    EXPECT_EQ(mpeg1.frameRates, (QStringList{"24000/1001", "24/1", "25/1", "15/1", "5/1"}));

    // As the ffmpeg under test has it.
    const FFmpegCapabilities real = testCapabilities();
    EXPECT_EQ(real.formatsOf("libmp3lame").channelCounts, (QList<int>{1, 2}));
    EXPECT_TRUE(real.formatsOf("dnxhd").takesPixelFormat("yuv422p10le"));
    EXPECT_FALSE(real.formatsOf("dnxhd").takesPixelFormat("yuv420p"));
    EXPECT_TRUE(real.formatsOf("mpeg2video").frameRates.contains("25/1"));
}

TEST(FFmpegCheck, AsksEveryEncoderThatTheFormatsChoose)
{
    // An encoder that a format can choose but that is absent from this list would not be asked
    // what it takes. The loops therefore go through the choices of the catalog and look up each
    // result.
    const QStringList asked = catalog::encodersOfFormats();
    const auto expectAsked = [&](const QString& encoder, const QString& where) {
        // "copy" passes a stream on unencoded, so there is no encoder to ask.
        EXPECT_TRUE(encoder == "copy" || asked.contains(encoder)) << encoder << " in " << where;
    };
    // With and without the libraries that change an encoder.
    const FFmpegCapabilities builds[] = {{}, {.LibVorbis = true, .LibFdkAac = true}};
    AdvancedObject fraunhofer;
    fraunhofer.EncodeOption_AudioAACEncoder = 4;
    for (const catalog::Container& container : catalog::containers()) {
        for (const catalog::Entry& entry : container.entries) {
            JobSettings job{.EncodeContainer = container.name};
            job.EncodeVideoStreamsObjects = VideoObject{.codec = entry.codec};
            expectAsked(videoEncoderOf(job), container.name);
            for (const QString& codec : entry.sound.codecs.rows) {
                for (const FFmpegCapabilities& build : builds) {
                    // The AAC encoder can depend on both the user's option and the libraries in
                    // the build, so each build is tried with the option set and with the defaults.
                    expectAsked(audioEncoderOf(codec, container.name, fraunhofer, build).name, container.name);
                    expectAsked(audioEncoderOf(codec, container.name, {}, build).name, container.name);
                }
            }
        }
    }
    // Formats for sound alone have no container, so its name is left empty here.
    for (const catalog::AudioFormat& format : catalog::audioFormats()) {
        for (const QString& codec : format.sound.codecs.rows)
            expectAsked(audioEncoderOf(codec, {}, {}, builds[1]).name, format.name);
    }
}

class FFmpegInUseTest : public testing::Test {
protected:
    QString check()
    {
        // An empty text is a valid answer, as the first check below shows, so only the optional
        // can tell that the answer has come.
        std::optional<QString> text;
        ffmpeg.check(&ffmpeg, [&](const QString& found) { text = found; });
        EXPECT_TRUE(waitUntil([&] { return text.has_value(); }));
        return text.value_or("");
    }

    // Declared before `ffmpeg`, which is constructed from it. The tests change the path here
    // afterwards and expect `ffmpeg` to follow.
    Preferences preferences;
    FFmpegInUse ffmpeg{preferences};
};

TEST_F(FFmpegInUseTest, TheSheetShowsTheVersionUntilTheExecutableIsGone)
{
    EXPECT_EQ(check(), "");

    preferences.SelectedFFmpegBinary = scratchPath("ffmpeg");
    // A link can be deleted below without touching the ffmpeg under test.
    ASSERT_TRUE(QFile::link(testFFmpeg(), preferences.SelectedFFmpegBinary));
    EXPECT_THAT(check(), Holds("ffmpeg version"));
    EXPECT_TRUE(ffmpeg.capabilities().LibVorbis);
    EXPECT_EQ(ffmpeg.capabilities().majorVersion, testFFmpegMajorVersion());
    EXPECT_TRUE(ffmpeg.capabilities().hasEncoder("libx264") && ffmpeg.capabilities().hasMuxer("matroska")
                && ffmpeg.capabilities().hasFilter("scale"));
    EXPECT_FALSE(ffmpeg.capabilities().hasEncoder("libxavs"));

    ASSERT_TRUE(QFile::remove(preferences.SelectedFFmpegBinary));
    EXPECT_EQ(check(), "No FFmpeg binary found.");
    // What was learnt from the lost executable is dropped: LibVorbis, true a moment ago, is no
    // longer set.
    EXPECT_EQ(ffmpeg.capabilities(), FFmpegCapabilities{.TooOld = true});

    preferences.SelectedFFmpegBinary = makeScript("broken/ffmpeg", "no-such-program -version");
    EXPECT_EQ(check(), "The found binary is not an FFmpeg binary");
}

TEST_F(FFmpegInUseTest, AsksEachExecutableOnceAndAnswersInOrder)
{
    // Only a call with -version writes to the log, so the log counts how often the script was
    // tested, whatever else it is asked.
    const QString five = makeScript("five", "[ \"$1\" = -version ] && echo run >>\"$0.log\"; echo ffmpeg version 5.1");
    const QString seven = makeScript("seven", "echo ffmpeg version n7.1");
    QStringList answers;
    const auto ask = [&](const QString& name, QObject* receiver) {
        ffmpeg.withCapabilities(receiver, [&answers, name](const FFmpegCapabilities& capabilities) {
            answers << name + QString::number(capabilities.majorVersion);
        });
    };

    preferences.SelectedFFmpegBinary = five;
    ask("a", &ffmpeg);
    // The receiver is destroyed at the end of this statement, before the script can answer, so its
    // callback must not run.
    ask("gone", std::make_unique<QObject>().get());
    ask("b", &ffmpeg);
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    // Asked after the first answer, while "a" and "b" were asked before it. All three have to
    // share one run of the script.
    ask("c", &ffmpeg);
    // Changes the executable right after "c" was asked. "c" still gets version 5, and only "d"
    // gets 7.
    preferences.SelectedFFmpegBinary = seven;
    ask("d", &ffmpeg);

    ASSERT_TRUE(waitUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers, (QStringList{"a5", "b5", "c5", "d7"}));
    EXPECT_EQ(contentOf(five + ".log"), "run\n");
}

TEST(FFmpegInUse, ALaterStartAsksTheSameFileNothing)
{
    const QString log = scratchPath("runs.log");
    // Logs the arguments of each call and answers just the version, the encoder list and the
    // encoder help. Other questions get empty output.
    const QString fake =
        makeScript("bin/ffmpeg",
                   QString("echo \"$@\" >>%1\n"
                           "case \"$1 $2\" in -version*) echo ffmpeg version 5.1 ;;\n"
                           "  \"-hide_banner -encoders\") printf ' V..... = Video\\n ------\\n A..... ac3  AC3\\n' ;;\n"
                           "  \"-hide_banner -h\") echo '    Supported sample rates: 48000 32000' ;;\n"
                           "esac\n")
                       .arg(log)
                       .toUtf8());
    Preferences preferences{.SelectedFFmpegBinary = fake};
    const auto start = [&] {
        // A new object for each call stands for a new start of the program, so whatever is known
        // at once must have been stored outside it.
        FFmpegInUse ffmpeg(preferences);
        std::optional<FFmpegCapabilities> found;
        ffmpeg.withCapabilities(&ffmpeg, [&](const FFmpegCapabilities& capabilities) { found = capabilities; });
        EXPECT_TRUE(waitUntil([&] { return found.has_value(); }));
        return found.value_or(FFmpegCapabilities{});
    };

    const FFmpegCapabilities first = start();
    EXPECT_EQ(first.majorVersion, 5);
    EXPECT_EQ(first.formatsOf("ac3").sampleRates, (QList<int>{48000, 32000}));
    EXPECT_EQ(contentOf(log).count("-h encoder=ac3"), 1);
    const QByteArray asked = contentOf(log);
    EXPECT_EQ(start(), first);
    // The log hasn't grown, so the second start ran no process at all.
    EXPECT_EQ(contentOf(log), asked);

    // Another file under the same name is asked again.
    QFile::remove(log);
    QFile script(fake);
    ASSERT_TRUE(script.open(QIODevice::Append));
    // The added line changes the file's size but not what the script does, so the answers stay
    // equal while the questions must come again.
    script.write("\n");
    script.close();
    EXPECT_EQ(start(), first);
    EXPECT_THAT(QString(contentOf(log)), Holds("-version"));

    // So is a copy of the same size and time, put at its name by a rename, as an installer puts a file in place.
    QFile::remove(log);
    const QString copy = fake + ".new";
    ASSERT_TRUE(QFile::copy(fake, copy));
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadWrite));
    // With size and time made equal, only the identity of the file on disk is left to tell the
    // copy from the original.
    ASSERT_TRUE(copied.setFileTime(QFileInfo(fake).lastModified(), QFileDevice::FileModificationTime));
    copied.close();
    // The system's rename replaces an existing file in one step, whereas QFile::rename refuses if
    // the target exists.
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(fake).constData()), 0);
    EXPECT_EQ(start(), first);
    EXPECT_THAT(QString(contentOf(log)), Holds("-version"));
}

/// An ffmpeg that notes each start with its niceness in `log`, and has libx264, aac and ac3, which take 48000 Hz.
QString notingFFmpeg(const QString& log)
{
    // `nice` without arguments prints the niceness of the calling process, so each line of the log
    // begins with the priority of that run.
    return makeScript(
        "bin/ffmpeg",
        QString("echo \"$(nice) $*\" >>%1\n"
                "case \"$1 $2\" in -version*) echo ffmpeg version 5.1 ;;\n"
                "  \"-hide_banner -encoders\") printf ' V..... = Video\\n ------\\n V..... libx264  H.264\\n"
                " A..... aac  AAC\\n A..... ac3  AC-3\\n' ;;\n"
                "  \"-hide_banner -h\") echo '    Supported sample rates: 48000' ;;\n"
                "esac\n")
            .arg(log)
            .toUtf8());
}

/// What it has noted, in sorted order.
QStringList notedRuns(const QString& log)
{
    QStringList lines = QString(contentOf(log)).split('\n', Qt::SkipEmptyParts);
    // Several runs may overlap and log in any order, so the lines are sorted before they are
    // compared.
    lines.sort();
    return lines;
}

TEST(FFmpegInUse, AJobWaitsOnlyForItsOwnEncodersAndTheRestComeAtALowPriority)
{
    const QString log = scratchPath("runs.log");
    const QString niceness = ownNiceness();
    const auto runs = [&] { return notedRuns(log); };
    Preferences preferences{.SelectedFFmpegBinary = notingFFmpeg(log)};
    std::optional<FFmpegCapabilities> found;
    {
        FFmpegInUse ffmpeg(preferences);
        // The log is read inside the callback, at the moment of the answer: by then aac is the
        // only encoder asked, and at normal priority.
        ffmpeg.withEncoders(&ffmpeg, {"aac"}, [&](const FFmpegCapabilities& capabilities) {
            found = capabilities;
            EXPECT_EQ(runs(), QStringList({"-hide_banner -encoders", "-hide_banner -filters",
                                           "-hide_banner -h encoder=aac", "-hide_banner -muxers", "-version"})
                                  .replaceInStrings(QRegularExpression("^"), niceness + ' '));
        });
        ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
        EXPECT_EQ(found->formatsOf("aac").sampleRates, QList<int>{48000});
        // libx265 isn't in this ffmpeg's list, so there is no answer to wait for and it doesn't
        // count as unanswered.
        EXPECT_EQ(ffmpeg.unanswered({"aac", "ac3", "libx264", "libx265"}), (QStringList{"ac3", "libx264"}));

        ASSERT_TRUE(waitUntil([&] { return ffmpeg.unanswered({"ac3", "libx264"}).isEmpty(); }));
        const QString yielding = yieldingNiceness();
        EXPECT_THAT(runs(), testing::IsSupersetOf({yielding + " -hide_banner -h encoder=ac3",
                                                   yielding + " -hide_banner -h encoder=libx264"}));
    }

    // What a start has learnt is kept, even when it ends before the last answer.
    QFile::remove(log);
    FFmpegInUse later(preferences);
    found.reset();
    later.withEncoders(&later, {"aac"}, [&](const FFmpegCapabilities& capabilities) { found = capabilities; });
    // Deliberately without a wait: the callback has to run within withEncoders when the stored
    // answers suffice.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->formatsOf("aac").sampleRates, QList<int>{48000});
    EXPECT_EQ(contentOf(log), "");
}

TEST(FFmpegInUse, TheEncodersOfTheJobsToComeAreAskedBesideTheFirstTest)
{
    const QString log = scratchPath("runs.log");
    Preferences preferences{.SelectedFFmpegBinary = notingFFmpeg(log)};
    FFmpegInUse ffmpeg(preferences);
    // This ffmpeg has no libx265, and what it says of it does not count.
    ffmpeg.prepare({"aac", "libx265"});
    std::optional<FFmpegCapabilities> found;
    ffmpeg.withEncoders(&ffmpeg, {"aac"}, [&](const FFmpegCapabilities& capabilities) {
        found = capabilities;
        // libx265 is asked before the encoder list can rule it out, since prepare lets the
        // questions run beside the first test instead of after it.
        EXPECT_EQ(notedRuns(log),
                  QStringList({"-hide_banner -encoders", "-hide_banner -filters", "-hide_banner -h encoder=aac",
                               "-hide_banner -h encoder=libx265", "-hide_banner -muxers", "-version"})
                      .replaceInStrings(QRegularExpression("^"), ownNiceness() + ' '));
    });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_EQ(found->formatsOf("aac").sampleRates, QList<int>{48000});
    // The script gives sample rates for any encoder it is asked about, so the answer for libx265
    // did come and has to be discarded.
    EXPECT_FALSE(found->encoderFormats.contains("libx265"));
    EXPECT_EQ(ffmpeg.unanswered({"aac", "libx264", "libx265"}), QStringList{"libx264"});
}

TEST(FFmpegInstallation, TheCopyRunsAndSurvivesBeingCopiedOntoItself)
{
    const QString dropped = makeScript("Downloads/ffmpeg", "echo ffmpeg");
    const QString installed = installedPathOf(dropped);

    EXPECT_EQ(copyFFmpeg(dropped), std::nullopt);
    // Source and target are the same file here. Clearing the target before reading the source
    // would destroy it.
    EXPECT_EQ(copyFFmpeg(installed), std::nullopt);
    EXPECT_NE(copyFFmpeg(scratchPath("vanished/ffmpeg")), std::nullopt);

    EXPECT_TRUE(passesAsFFmpeg(installed));
    // No partial or temporary file is left beside the copy, not even after the attempt that
    // failed.
    EXPECT_EQ(namesIn(applicationFolder()), QStringList{"ffmpeg"});
}

TEST(FFmpegInstallation, OnlyTheNewRowIsInUse)
{
    Preferences preferences;
    registerFFmpeg(preferences, "/a/ffmpeg");
    registerFFmpeg(preferences, "/b/ffmpeg7");

    // Each row is named after its file. Registering the second one clears the mark of the first,
    // and the selected path moves along with the mark.
    EXPECT_EQ(preferences.FFmpegVersionList,
              (std::vector<FFmpegEntry>{{"ffmpeg", "/a/ffmpeg", false}, {"ffmpeg7", "/b/ffmpeg7", true}}));
    EXPECT_EQ(preferences.SelectedFFmpegBinary, "/b/ffmpeg7");
}

} // namespace
} // namespace tovicut
