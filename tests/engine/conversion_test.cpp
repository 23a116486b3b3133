#include "running_batch.h"

#include "support/inspection.h"
#include "support/read_back.h"

#include "catalog/choices.h"
#include "engine/output_reading.h"
#include "media/transport_stream_ends.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "platform/files.h"
#include "platform/name_bytes.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <numeric>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {
namespace {

using Converting = RunningBatch;
using enum Outcome;
using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

TEST_F(Converting, EndsReadyWhateverTheNamesAndTagsSay)
{
    const JobPtr job = addJob("encoding failed.mov", {.options = {"-metadata", "title=Unable to find love"}});
    QString terminal;
    QObject::connect(&scheduler, &Scheduler::consoleTextAdded, [&](auto, const QString& text) { terminal += text; });

    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "h264 aac");
    EXPECT_TRUE(job->IsConverted);
    EXPECT_EQ(job->status, JobStatus::Idle);
    EXPECT_GT(job->Encoding_Progress, 50);
    EXPECT_TRUE(terminal.startsWith(testFFmpeg() + ' '));
    EXPECT_EQ(terminal, job->EncodeTerminalOutput);
}

TEST_F(Converting, ThreePassesRunInTheirOrder)
{
    const JobPtr job = addJob("a.mov");
    job->EncodeGeneralObject.EncodeOption_XPassEncoding = 2;
    job->EncodeVideoStreamsObjects->CRF = -1;
    QStringList statusTexts;
    QObject::connect(&scheduler, &Scheduler::consoleTextAdded, [&] { statusTexts << job->StatusText; });

    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    statusTexts.removeDuplicates();
    EXPECT_THAT(statusTexts, ElementsAre("Encoding Pass one..", "Encoding Pass two..", "Encoding Final Pass.."));
    EXPECT_TRUE(decodesCleanly(job->outputFile));
    // The statistics of the passes were kept where the output was written, and went with that folder.
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.mp4"));
}

/// Whoever may write the source's folder may rename a pipe over it once it has been added, on whose open ffmpeg would
/// wait for ever.
TEST_F(Converting, ASourceThatAPipeHasReplacedFailsAndSaysSo)
{
    const JobPtr job = addJob("shared/a.mov");
    ASSERT_TRUE(QFile::remove(job->sourcePath));
    ASSERT_EQ(::mkfifo(QFile::encodeName(job->sourcePath).constData(), 0600), 0);

    EXPECT_EQ(convert(job), Failed);
    EXPECT_THAT(job->EncodeTerminalOutput, Holds("a.mov\" is no longer a file, and ffmpeg was stopped"));
    EXPECT_THAT(namesIn(outputFolder), testing::IsEmpty());
}

TEST_F(Converting, AFailureLeavesTheOtherJobsTheirTurn)
{
    preferences.PrefNotifications = NotifyWhen::FinishedCanceledOrFailed;
    const JobPtr first = addJob("a.mov");
    QFile::remove(addJob("vanished.mov")->sourcePath);
    addJob("homeless.mov")->destinationPath = scratchPath("missing");
    const JobPtr last = addJob("b.mov");

    scheduler.convertOrStop();
    ASSERT_TRUE(waitForEnds(4));
    // A job may fail while the output of the one before it is still being read back.
    EXPECT_THAT(outcomes, UnorderedElementsAre(Ready, Failed, Failed, Ready));
    EXPECT_TRUE(first->IsConverted && last->IsConverted);
    EXPECT_THAT(errorLogs, ElementsAre(Holds("No such file"), Holds("No such file")));
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.mp4", "b.mp4"));
    EXPECT_THAT(desktop.notifications, Contains(Notification{"Error", outputFolder + "/vanished.mp4"}));
}

TEST_F(Converting, FailsWhenFFmpegIsMissingOrDies)
{
    const JobPtr job = addJob("a.mov");
    const std::pair<QString, const char*> cases[]{
        {"", "No FFmpeg binary found."},
        {scratchPath("gone"), "Could not start"},
        {makeScript("crashing", "kill -SEGV $$"), "crashed"},
        // ffmpeg 5 exits well after the disk has filled up at the end, and 7 does not.
        {makeScript("full", "echo 'Error writing trailer of a.mp4: No space left on device'"),
         "FFmpeg could not write the output: No space left on device."},
        {makeScript("empty", "echo 'Output file is empty, nothing was encoded'"), "nothing was encoded"},
    };
    for (const auto& [program, reason] : cases) {
        preferences.SelectedFFmpegBinary = program;
        EXPECT_EQ(convert(job), Failed);
        EXPECT_THAT(errorLogs.last(), Holds(reason));
    }
    EXPECT_THAT(desktop.notifications, IsEmpty());
}

TEST_F(Converting, AFailureSaysHowFFmpegEnded)
{
    const JobPtr job = addJob("a.mov");
    const std::pair<QByteArray, const char*> cases[]{
        {"exit 1", "FFmpeg ended with exit status 1. It wrote nothing of why."},
        {"echo 'Conversion failed!'; exit 69", "\nConversion failed!\n\nFFmpeg ended with exit status 69.\n"},
        {"kill -KILL $$", "\nFFmpeg was killed or has crashed, by signal 9 (Killed). It wrote nothing of why.\n"},
        // The disk filled up, which ffmpeg says well before its last line.
        {"echo '[mp4 @ 0x1] av_interleaved_write_frame(): No space left on device'; echo 'Conversion failed!'; exit 1",
         "FFmpeg ended with exit status 1. It could not write the output: No space left on device.\n"},
        // A copy of a source cut short ends at its first broken packet.
        {"echo 'a.mov: corrupt input packet in stream 0'; echo '[mpegts @ 0x1] Error applying bitstream filters to "
         "an output packet for stream #0: Invalid data found when processing input'; exit 183",
         "FFmpeg ended with exit status 183. It could not read all of the source, which may be damaged: [mpegts @ "
         "0x1] Error applying bitstream filters to an output packet for stream #0: Invalid data found when "
         "processing input\n"},
    };
    for (const auto& [body, reason] : cases) {
        preferences.SelectedFFmpegBinary = makeScript("ending", body);
        EXPECT_EQ(convert(job), Failed);
        EXPECT_THAT(errorLogs.last(), Holds(reason));
    }
}

TEST_F(Converting, TheConsoleKeepsItsHeadAndItsEndWithinABound)
{
    const JobPtr job = addJob("a.mov");
    preferences.SelectedFFmpegBinary = makeScript(
        "chatty",
        "for i in $(seq 60000); do printf 'frame=%6d fps=25 q=28.0 size=  1kB time=00:00:01.00\\r' $i; done; exit 1");
    ASSERT_EQ(convert(job), Failed);
    const QString& console = job->EncodeTerminalOutput;
    EXPECT_LT(console.size(), 3'000'000);
    EXPECT_TRUE(console.startsWith(preferences.SelectedFFmpegBinary + " -loglevel level+verbose -i "));
    EXPECT_THAT(console, Holds("\n[...]\n"));
    EXPECT_TRUE(console.endsWith(
        "frame= 60000 fps=25 q=28.0 size=  1kB time=00:00:01.00\r\nFFmpeg ended with exit status 1.\n"));
}

// ffmpeg may warn of every packet that it reads. What tells how the run went still counts, however deep in such a flood
// it comes.
TEST_F(Converting, AFloodOfWarningsHidesNothingThatTellsHowTheRunWent)
{
    const JobPtr job = addJob("a.mov");
    // 16 MB of warnings, then the run itself.
    const std::pair<QByteArray, Outcome> cases[]{{":", Ready}, {"echo '[aac @ 0x2] [error] Unknown encoder'", Failed}};
    for (const auto& [after, outcome] : cases) {
        preferences.SelectedFFmpegBinary =
            makeScript("flooding", "case \"$*\" in *' -y '*) { yes '[mov @ 0x1] [warning] Packet duration is out of "
                                   "range' | head -n 300000; "
                                       + after + "; } >&2;; esac\nexec '" + testFFmpeg().toUtf8() + "' \"$@\"");
        EXPECT_EQ(convert(job), outcome) << job->EncodeTerminalOutput.right(1000);
        EXPECT_LT(job->EncodeTerminalOutput.size(), 3'000'000);
    }
    EXPECT_THAT(errorLogs.last(), Holds("range\n[aac @ 0x2] Unknown encoder\n"));
}

TEST_F(Converting, DoneMeansTheOutputIsThereWithItsStreams)
{
    const JobPtr job = addJob("a.mov");
    // All but the line that writes the output go to the real one: the reading back and the questions about the
    // executable.
    const QByteArray probe =
        QString("for out; do :; done\ncase \"$out\" in /proc/*/fd/*) ;; *) exec \"%1\" \"$@\";; esac\n")
            .arg(testFFmpeg())
            .toUtf8();
    // Where the user keeps failed outputs, only a file that cannot be read at all is deleted; one that lacks a stream
    // may still be of use.
    preferences.PrefDeleteTargetFileafterError = false;
    const std::tuple<QByteArray, QString, const char*, QStringList> cases[]{
        {"exit 0", "", "FFmpeg ended as if all were well, but has not written the output.", {}},
        {R"(eval out=\${$#}; printf abcde > "$out")", "", "The output cannot be read", {}},
        {"exec \"$REAL\" \"$@\"", "-an", "The output holds no sound.", {"a.mp4"}},
        {"exec \"$REAL\" \"$@\"", "-vn", "The output holds no video stream.", {"a.mp4", "a_0.mp4"}},
    };
    for (const auto& [body, options, reason, kept] : cases) {
        preferences.SelectedFFmpegBinary =
            makeScript("writer", "REAL=\"" + testFFmpeg().toUtf8() + "\"\n" + probe + body);
        job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = options;
        EXPECT_EQ(convert(job), Failed);
        EXPECT_THAT(errorLogs.last(), Holds(reason));
        EXPECT_EQ(namesIn(outputFolder), kept);
    }
}

/// A job of the preset that copies every stream of its source rather than encoding it.
JobPtr copyingJob(const QString& source, const QString& preset)
{
    const JobPtr job = makeJob(source, preset);
    if (job->EncodeVideoStreamsObjects)
        job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
    for (AudioObject& sound : job->EncodeAudioStreamsObjects)
        sound.codec = Stored::PassThru;
    return job;
}

/// An MP3 of 6 s with a cover, whose header counts three times its frames: a whole file, whose frames are the fact.
QString mp3ThatClaimsThriceItsFrames()
{
    const QString path = scratchPath("claims thrice.mp3");
    runFFmpeg({"-f",
               "lavfi",
               "-i",
               "sine=frequency=440:sample_rate=44100:duration=6",
               "-f",
               "lavfi",
               "-i",
               "color=red:size=160x160:duration=0.04",
               "-map",
               "0",
               "-map",
               "1",
               "-c:a",
               "libmp3lame",
               "-b:a",
               "128k",
               "-c:v",
               "mjpeg",
               "-disposition:v",
               "attached_pic",
               "-id3v2_version",
               "3",
               path});
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("Cannot open the MP3");
    QByteArray bytes = file.readAll();
    const qsizetype tag = bytes.indexOf("Info");
    if (tag < 0)
        throw std::runtime_error("The MP3 has no Info header");
    const qsizetype count = tag + 8;
    quint32 frames = 0;
    for (int byte = 0; byte < 4; ++byte)
        frames = (frames << 8) | static_cast<std::uint8_t>(bytes[count + byte]);
    frames *= 3;
    for (int byte = 0; byte < 4; ++byte)
        bytes[count + byte] = static_cast<char>((frames >> (8 * (3 - byte))) & 0xFF);
    file.seek(0);
    file.write(bytes);
    return path;
}

/// A format that the MP3 is converted or copied into. Each is a test of its own, which makes only its own source, so
/// that they run side by side.
struct AnMp3 : RunningBatch, testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(AnMp3, WhoseHeaderClaimsMoreFramesThanItHoldsIsWhole)
{
    // The header states 18.1 s; its bytes are all there, and the frames that a player plays last 6 s.
    const QString claims = mp3ThatClaimsThriceItsFrames();
    const auto& [preset, copies] = GetParam();
    const JobPtr job = copies ? copyingJob(claims, preset) : makeJob(claims, preset);
    batch.add(job);
    ASSERT_EQ(convert(job), Ready) << preset << ' ' << copies << '\n' << job->EncodeTerminalOutput;
    const ReadBack read = readBack(job->outputFile);
    const auto sound = std::ranges::find(read.streams, QString("audio"), &ReadStream::kind);
    ASSERT_NE(sound, read.streams.end()) << preset;
    EXPECT_NEAR(sound->seconds, 6, 0.1) << preset << ' ' << copies;
    EXPECT_THAT(errorLogs, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Converting, AnMp3,
                         testing::Values(std::pair{"H264 Main Profile [.mp4]", false},
                                         std::pair{"Matroska Container [.mkv]", false}, std::pair{"MP3 [.mp3]", false},
                                         std::pair{"FLV Container [.flv]", false},
                                         std::pair{"Matroska Container [.mkv]", true}),
                         [](const auto& info) {
                             return testNameOf(info.param.first) + (info.param.second ? "Copied" : "");
                         });

/// A source that ends before all that it claims: its output fails and, as the user asks, is kept, since by default a
/// failed output is deleted, whatever failed it. Each source is a test of its own, so that they run side by side.
struct AnOutputThatEndsBeforeItsSource : RunningBatch {
    AnOutputThatEndsBeforeItsSource() { preferences.PrefDeleteTargetFileafterError = false; }

    /// Each job fails with the reason, and its output is kept.
    using Short = std::tuple<QString, const char*, bool, const char*>;
    void failsAndIsKept(std::initializer_list<Short> jobs)
    {
        for (const auto& [source, preset, copies, reason] : jobs) {
            const JobPtr job = copies ? copyingJob(source, preset) : makeJob(source, preset);
            batch.add(job);
            ASSERT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
            EXPECT_THAT(errorLogs.last().toStdString(), ContainsRegex(reason));
            EXPECT_TRUE(QFileInfo(job->outputFile).isFile());
        }
    }

    /// A sound of another file that runs on past the claim makes the job long enough.
    JobPtr besideVoice(const QString& source, const char* preset)
    {
        const JobPtr job = makeJob(source, preset);
        AudioObject& sound = job->EncodeAudioStreamsObjects.front();
        sound.ExternalFile = makeClip("voice.wav", {.seconds = 10, .picture = ""});
        sound.AudioExternalFileDisplay = "voice.wav";
        sound.ExternalaudioStreams = "Stream #0:0: Audio: pcm_s16le, 48000 Hz, mono, s16, 768 kb/s\n";
        sound.streamID = 0;
        sound.AudioItOffset = "0.5";
        batch.add(job);
        return job;
    }
};

TEST_F(AnOutputThatEndsBeforeItsSource, OfAMovieWhoseIndexComesFirstFailsAndIsKeptOrDeletedAsTheUserAsks)
{
    // Its index comes first, so that ffmpeg reads on into the missing part as into a recording cut short under it.
    const JobPtr cut = addJob("cut.mov", {.seconds = 6, .size = "160x120", .options = {"-movflags", "+faststart"}});
    QFile source(cut->sourcePath);
    ASSERT_TRUE(source.resize(source.size() / 3));
    const JobPtr trimmed = addJob("trimmed.mov", {.seconds = 6, .size = "160x120"});
    trimmed->EncodeTrimming = true;
    trimmed->EncodeTrimmingStart = "00:00:01";
    trimmed->EncodeTrimmingLength = "00:00:02";

    EXPECT_EQ(convert(trimmed), Ready) << trimmed->EncodeTerminalOutput;
    ASSERT_EQ(convert(cut), Failed);
    EXPECT_THAT(errorLogs.last().toStdString(),
                ContainsRegex(R"(The output holds [0-3]\.[0-9] s of 6\.0 s: the source ended early)"));
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("cut.mp4", "trimmed.mp4"));
    EXPECT_FALSE(cut->IsConverted);

    // Judged short, it is no more the job's output under its name than one that ffmpeg broke off.
    preferences.PrefDeleteTargetFileafterError = true;
    QFile::remove(cut->outputFile);
    ASSERT_EQ(convert(cut), Failed);
    EXPECT_FALSE(QFileInfo::exists(cut->outputFile));
    EXPECT_THAT(namesIn(outputFolder), Not(Contains("cut.mp4")));
}

TEST_F(AnOutputThatEndsBeforeItsSource, OfAHalvedMovieFailsAndIsKept)
{
    // Its sound alone is held to the length of the movie.
    const QString halved = makeClip("halved.mkv", {.seconds = 8, .size = "160x120"});
    QFile(halved).resize(QFileInfo(halved).size() / 2);
    const JobPtr sound = makeJob(halved, "MP3 [.mp3]");
    batch.add(sound);
    ASSERT_EQ(convert(sound), Failed);
    EXPECT_THAT(errorLogs.last().toStdString(),
                ContainsRegex(R"(The output holds [3-4]\.[0-9] s of 8\.0 s: the source ended early)"));
    // What ffmpeg read of the source must still reach all that it claims.
    const JobPtr job = besideVoice(halved, "H264 Main Profile [.mp4]");
    ASSERT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
    EXPECT_THAT(errorLogs.last().toStdString(),
                ContainsRegex(R"(FFmpeg read [3-4]\.[0-9] s of the 8\.0 s that the source)"));
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("halved.mp3", "halved.mp4"));
}

// ffmpeg tells no damage of these: only the count of what it read shows that they end early. A copy counts no frames
// or samples, and its file's own clock tells how much of the source it holds.

TEST_F(AnOutputThatEndsBeforeItsSource, OfASongFailsAndIsKept)
{
    const QString song = makeClip("song.mp3", {.seconds = 5.4, .picture = ""});
    QFile(song).resize(QFileInfo(song).size() * 3 / 10);
    ASSERT_NO_FATAL_FAILURE(failsAndIsKept({
        {song, "MP3 [.mp3]", false, R"(The output holds 1\.[0-9] s of 5\.4 s: the source ended early)"},
        {song, "MP3 [.mp3]", true, R"(The output holds 1\.[0-9] s of 5\.4 s: the source ended early)"},
        {song, "MPEG Container [.mpg]", true, R"(The output holds 1\.[0-9] s of 5\.4 s: the source ended early)"},
    }));
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("song.mp3", "song.mpg", "song_0.mp3"));
}

TEST_F(AnOutputThatEndsBeforeItsSource, OfAPhonesRecordingFailsAndIsKept)
{
    const QString phone =
        makeClip("phone.mp4", {.seconds = 1.6, .size = "320x240", .options = {"-movflags", "+faststart"}});
    QFile(phone).resize(QFileInfo(phone).size() * 7 / 10);
    ASSERT_NO_FATAL_FAILURE(failsAndIsKept({
        {phone, "H264 Main Profile [.mp4]", false, R"(The output holds 1\.[0-2] s of 1\.6 s: the source ended early)"},
        {phone, "Matroska Container [.mkv]", true, R"(The output holds 1\.[0-2] s of 1\.6 s: the source ended early)"},
        // DV pads its picture and its sound to the job's end, and only the count of what it read tells what they hold.
        {phone, "DV PAL [.dv]", false, R"(The output holds 1\.[0-2] s of 1\.6 s: the source ended early)"},
    }));
    // What ffmpeg read of the source must still reach all that it claims.
    const JobPtr job = besideVoice(phone, "H264 Main Profile [.mp4]");
    ASSERT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
    EXPECT_THAT(errorLogs.last().toStdString(),
                ContainsRegex(R"(FFmpeg read 1\.[0-2] s of the 1\.6 s that the source claims)"));
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("phone.dv", "phone.mkv", "phone.mp4", "phone_0.mp4"));
}

TEST_F(AnOutputThatEndsBeforeItsSource, OfACamerasAviFailsAndIsKept)
{
    // ffmpeg takes the length of an AVI that stopped from what is left of it; its header counts all of its frames.
    const QString camera = makeClip("camera.avi", {.seconds = 4,
                                                   .size = "160x120",
                                                   .rate = "30",
                                                   .sounds = {"sine=frequency=300:sample_rate=32000"},
                                                   .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}});
    QFile(camera).resize(QFileInfo(camera).size() * 7 / 10);
    ASSERT_NO_FATAL_FAILURE(failsAndIsKept({
        {camera, "H264 Main Profile [.mp4]", false, R"(The output holds 2\.[0-9] s of 4\.0 s: the source ended early)"},
        {camera, "WAV [.wav]", false, R"(The output holds 2\.[0-9] s of 4\.0 s: the source ended early)"},
        {camera, "Matroska Container [.mkv]", true, R"(The output holds 2\.[0-9] s of 4\.0 s: the source ended early)"},
    }));
    // A job that reads nothing of the source, the sound of another file alone, holds all that it asks for.
    const JobPtr voiceAlone = besideVoice(camera, "MP3 [.mp3]");
    EXPECT_EQ(convert(voiceAlone), Ready) << voiceAlone->EncodeTerminalOutput;
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("camera.mkv", "camera.mp3", "camera.mp4", "camera.wav"));
}

TEST_F(AnOutputThatEndsBeforeItsSource, OfARecordingStillBeingWrittenFailsAndIsKept)
{
    // A recorder that goes on writing the source while ffmpeg reads it: ffmpeg stops at what was then its end.
    const JobPtr growing = makeJob(makeClip("take.wav", {.seconds = 4, .picture = ""}), "WAV [.wav]");
    batch.add(growing);
    preferences.SelectedFFmpegBinary = makeScript("recording", QString(R"(
        for out; do :; done
        case "$out" in /proc/*/fd/*) ;; *) exec '%1' "$@" ;; esac
        '%1' "$@" || exit
        head -c 500000 /dev/zero >> '%2')")
                                                                   .arg(testFFmpeg(), growing->sourcePath)
                                                                   .toUtf8());
    ASSERT_EQ(convert(growing), Failed);
    EXPECT_THAT(errorLogs.last(), Holds("The source grew from 375.08 KB to 863.36 KB while FFmpeg read "));
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("take.wav"));
}

// A recorder that restarted: its clock stands 600 s later in the second half.
const Clip restarted{.seconds = 3, .size = "160x120", .options = {"-c:v", "libx264", "-c:a", "aac"}};

/// Two takes of one clock, joined with cat: both begin at 0.
QString takes(const QString& name)
{
    const QByteArray take = contentOf(makeClip("take.ts", restarted));
    return makeFile(name, take + take);
}

/// A header that counts the frames of a first quarter, before three quarters more.
QString quarterCounted(const QString& name)
{
    QByteArray quarter = contentOf(makeClip("quarter.mp3", {.seconds = 1.35, .picture = ""}));
    quarter += contentOf(
        makeClip("rest.mp3", {.seconds = 4.05, .picture = "", .options = {"-write_xing", "0", "-id3v2_version", "0"}}));
    return makeFile(name, quarter);
}

QString phone()
{
    return makeClip("phone.mp4", {.seconds = 1.6, .size = "320x240", .options = {"-movflags", "+faststart"}});
}

struct GuessedLength {
    const char* name;
    QString (*source)();
    const char* preset;
    double seconds;
    bool copies = false;
};

/// Sources whose containers guess their length, or which hold a damage that costs nothing of it. Each output is whole.
/// Each source and format is a test of its own, so that they run side by side.
struct WhateverItsSourceGuessesOfItsLength : RunningBatch, testing::WithParamInterface<GuessedLength> {};

TEST_P(WhateverItsSourceGuessesOfItsLength, AWholeOutputIsDone)
{
    const auto& [name, source, preset, seconds, copies] = GetParam();
    const JobPtr job = copies ? copyingJob(source(), preset) : makeJob(source(), preset);
    batch.add(job);
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_NEAR(packetSeconds(job->outputFile), seconds, 0.5) << job->outputFile;
    EXPECT_THAT(errorLogs, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Converting, WhateverItsSourceGuessesOfItsLength,
    testing::Values(
        GuessedLength{"UnindexedMp3IntoM4a",
                      [] {
                          // The silent first second makes ffmpeg guess twice the length from the bitrate.
                          return makeClip("unindexed.mp3",
                                          {.seconds = 6,
                                           .picture = "",
                                           .sounds = {"anoisesrc=r=44100:a=0.5,volume='if(lt(t,1),0,1)':eval=frame"},
                                           .options = {"-c:a", "libmp3lame", "-q:a", "0", "-write_xing", "0"}});
                      },
                      "AAC [.m4a]", 6},
        GuessedLength{"TakesIntoMp4", [] { return takes("takes.ts"); }, "H264 Main Profile [.mp4]", 6},
        GuessedLength{"JumpingOggIntoFlac",
                      [] {
                          // The sound's timestamps step back 0.45 s every 40 packets, as a camera's do.
                          return makeClip("jumping.ogg", {.seconds = 8.2,
                                                          .picture = "",
                                                          .sounds = {"sine=sample_rate=44100"},
                                                          .options = {"-c:a", "libvorbis", "-bsf:a",
                                                                      "setts=ts='PTS-floor(N/40)*20000'"}});
                      },
                      "FLAC [.flac]", 8.2},
        GuessedLength{"QuarterCountedIntoMp3", [] { return quarterCounted("quarter counted.mp3"); }, "MP3 [.mp3]", 5.4},
        GuessedLength{"TwoVoicesIntoMp3",
                      [] {
                          const QByteArray voice = contentOf(
                              makeClip("voice.ogg", {.seconds = 3, .picture = "", .options = {"-c:a", "libvorbis"}}));
                          return makeFile("voices.ogg", voice + voice);
                      },
                      "MP3 [.mp3]", 6},
        GuessedLength{"RestartedIntoMp4",
                      [] {
                          QByteArray joined = contentOf(makeClip("first.ts", restarted));
                          joined += contentOf(makeClip("second.ts", {.seconds = 3,
                                                                     .size = "160x120",
                                                                     .options = {"-c:v", "libx264", "-c:a", "aac",
                                                                                 "-output_ts_offset", "600"}}));
                          return makeFile("joined.ts", joined);
                      },
                      "H264 Main Profile [.mp4]", 6},
        GuessedLength{"LateSubtitlesIntoMp4",
                      [] {
                          const QString late = makeSubtitles("late.srt", "Late", 55, 60);
                          return makeClip("late.mkv", {.seconds = 5, .size = "160x120", .subtitleFiles = {late}});
                      },
                      "MP4 Container [.mp4]", 5},
        GuessedLength{"PaddedMp3IntoMp3",
                      [] {
                          QByteArray padded = contentOf(makeClip("padded.mp3", {.seconds = 5.4, .picture = ""}));
                          padded += QByteArray(3000, '\0');
                          return makeFile("padded copy.mp3", padded);
                      },
                      "MP3 [.mp3]", 5.4},
        GuessedLength{"HeadlessProgramIntoMp4",
                      [] {
                          const QByteArray program = contentOf(
                              makeClip("program.mpg", {.seconds = 5.4,
                                                       .size = "320x240",
                                                       .options = {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}}));
                          return makeFile("headless.mpg", program.mid(5000));
                      },
                      "H264 Main Profile [.mp4]", 5.4},
        // A copy is held to the length that its source claims, where ffmpeg did not guess that.
        GuessedLength{"PhoneCopiedIntoMp4", phone, "MP4 Container [.mp4]", 1.6, true},
        GuessedLength{"PhoneCopiedIntoMatroska", phone, "Matroska Container [.mkv]", 1.6, true},
        GuessedLength{"CameraCopiedIntoMatroska",
                      [] { return makeClip("camera.mov", {.seconds = 4, .size = "320x240"}); },
                      "Matroska Container [.mkv]", 4, true},
        GuessedLength{"SongCopiedIntoMp3", [] { return makeClip("song.mp3", {.seconds = 5.4, .picture = ""}); },
                      "MP3 [.mp3]", 5.4, true},
        // ffmpeg takes the clock of this from its first and its last timestamp, which it puts 0.3 s short of its end.
        GuessedLength{"StereoMp3CopiedIntoMpeg",
                      [] {
                          return makeClip("stereo.mp3", {.seconds = 6,
                                                         .picture = "",
                                                         .sounds = {"sine=sample_rate=44100,pan=stereo|c0=c0|c1=c0"},
                                                         .options = {"-c:a", "libmp3lame", "-q:a", "2"}});
                      },
                      "MPEG Container [.mpg]", 6, true},
        GuessedLength{"QuarterCountedCopiedIntoMp3", [] { return quarterCounted("quarter copied.mp3"); }, "MP3 [.mp3]",
                      5.4, true},
        GuessedLength{"TakesCopiedIntoMatroska", [] { return takes("takes copied.ts"); }, "Matroska Container [.mkv]",
                      6, true}),
    [](const testing::TestParamInfo<GuessedLength>& info) { return std::string(info.param.name); });

/// The codec of the picture in a camera's Ogg: each is a test of its own, which runs beside the other.
struct ACamerasOgg : RunningBatch, testing::WithParamInterface<const char*> {};

TEST_P(ACamerasOgg, HasAWholePicture)
{
    // The sound's timestamps step back 0.45 s every 40 packets, as a camera's do: ffmpeg moved the picture on by each
    // step and filled the gap with the frame before, so that a picture of 4.1 s lasted 5 s. Its frames are stamped from
    // their count, as its sound is from its samples, whatever the codec of the picture. libvpx's threads wait for one
    // another: beside a busy machine's other work they took ten times as long as one thread.
    const QString codec = GetParam();
    const QString jumping =
        makeClip("jumping.ogv", {.seconds = 4.1,
                                 .size = "320x240",
                                 .rate = "15",
                                 .sounds = {"sine=frequency=500:sample_rate=44100"},
                                 .options = {"-c:v", codec, "-q:v", "6", "-threads", "1", "-c:a", "libvorbis", "-bsf:a",
                                             "setts=ts='PTS-floor(N/40)*20000'"}});
    const JobPtr camera = makeJob(jumping, "DV PAL [.dv]");
    batch.add(camera);
    ASSERT_EQ(convert(camera), Ready) << camera->EncodeTerminalOutput;
    const ReadBack read = readBack(camera->outputFile);
    ASSERT_EQ(read.ofKind("video").size(), 1U);
    EXPECT_NEAR(read.ofKind("video").front()->seconds, 4.1, 0.1);
    // Each of its 62 pictures, some of them twice to make 25 fps.
    EXPECT_NEAR(read.ofKind("video").front()->distinct, 62, 2);
}

INSTANTIATE_TEST_SUITE_P(Codec, ACamerasOgg, testing::Values("libtheora", "libvpx"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

/// A job whose picture changes its rate on the way.
struct RateChange {
    const char* name;
    JobPtr (*job)();
};

/// Each change is a test of its own, which makes only its own source, so that they run side by side.
struct AChangeOfRate : RunningBatch, testing::WithParamInterface<RateChange> {};

TEST_P(AChangeOfRate, DoesNotFail)
{
    const JobPtr job = GetParam().job();
    batch.add(job);
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_THAT(errorLogs, IsEmpty());
}

/// A camera's picture that begins after its sound is filled up to its start, or keeps its own start.
QString latePicture()
{
    return makeClip("late picture.mp4", {.seconds = 3, .size = "320x240", .pictureStart = 0.6});
}

INSTANTIATE_TEST_SUITE_P(
    Converting, AChangeOfRate,
    testing::Values(
        // A cover is one still beside the sound, and so is a picture of its own.
        RateChange{"CoverBesideASong",
                   [] {
                       const QString covered = scratchPath("covered.mp3");
                       runFFmpeg({"-i", makeClip("song.mp3", {.seconds = 2, .picture = ""}), "-i",
                                  makePicture("cover.png"), "-map", "0", "-map", "1", "-c", "copy", "-disposition:v",
                                  "attached_pic", covered});
                       return makeJob(covered, "H264 Main Profile [.mp4]");
                   }},
        RateChange{"Still",
                   [] { return makeJob(makePicture("still.png", "blue", 64, 48), "H264 Main Profile [.mp4]"); }},
        // Frames repeated or left out to make another rate.
        RateChange{"FilmIntoPal",
                   [] {
                       return makeJob(makeClip("film.mov", {.seconds = 2, .size = "160x120", .rate = "24"}),
                                      "DV PAL [.dv]");
                   }},
        RateChange{"SlowIntoNtsc",
                   [] {
                       return makeJob(makeClip("slow.mov", {.seconds = 2, .size = "160x120", .rate = "15"}),
                                      "DV NTSC [.dv]");
                   }},
        RateChange{"FastIntoPal",
                   [] {
                       return makeJob(makeClip("fast.mov", {.seconds = 2, .size = "160x120", .rate = "50"}),
                                      "DV PAL [.dv]");
                   }},
        RateChange{"VariableIntoPal", [] { return makeJob(makeClip("phone.mp4", variableRate(2)), "DV PAL [.dv]"); }},
        RateChange{"LatePictureIntoPal", [] { return makeJob(latePicture(), "DV PAL [.dv]"); }},
        RateChange{"LatePictureIntoMp4", [] { return makeJob(latePicture(), "H264 Main Profile [.mp4]"); }},
        // The frames of each field.
        RateChange{"EachField",
                   [] {
                       const JobPtr bob = makeJob(makeClip("interlaced.mov", {.seconds = 2, .size = "160x120"}),
                                                  "MP4 Container [.mp4]");
                       bob->EncodeFilterObjects.push_back(
                           {.filterType = filterTypeOf(FilterKind::Yadif).text, .YadifMode = 1});
                       return bob;
                   }},
        RateChange{"Chosen",
                   [] {
                       const JobPtr chosen =
                           makeJob(makeClip("chosen.mov", {.seconds = 2, .size = "160x120"}), "MP4 Container [.mp4]");
                       chosen->EncodeVideoStreamsObjects->fps = "30";
                       return chosen;
                   }}),
    [](const testing::TestParamInfo<RateChange>& info) { return std::string(info.param.name); });

/// A writer that runs the real ffmpeg and then leaves only the first half of the output under its name, as a disk
/// that lost the rest would, or writes the output as into a pipe, whose header tells no length.
QString halvingFFmpeg(bool likeAPipe = false)
{
    return makeScript("halving", QString(R"(
        for out; do :; done
        case "$out" in
          /proc/*/fd/*) ;;
          *) exec '%1' "$@" ;;
        esac
        '%1' "$@" || exit
        if %2; then '%1' -v error -i "$out" -c copy -f wav pipe:1 >"$out.pipe" && mv "$out.pipe" "$out"; fi
        truncate -s $(( $(stat -c %s "$out") / 2 )) "$out")")
                                     .arg(testFFmpeg(), likeAPipe ? "true" : "false")
                                     .toUtf8());
}

// ffmpeg counts the frames of a phone's recording at a rate of its own guess, which its timestamps mislead: a recording
// of variable rate stamps them on a fine clock, from which ffmpeg reads 240 fps (here takes of one joined by a copy, as
// a player's loop leaves them), and one whose frames now and then step by a field, in a transport stream, reads as 60.
// Each is a test of its own, which makes only its own source, so that they run side by side.
struct PhoneRecording {
    const char* name;
    QString (*source)();
    const char* tbr;
};

struct APhonesRecording : RunningBatch, testing::WithParamInterface<PhoneRecording> {};

constexpr const char* phoneLavfi =
    "-y -f lavfi -i testsrc2=s=320x240:r=60:d=1.4 -f lavfi -i sine=sample_rate=48000:d=1.4";

QString loopedPhone()
{
    const QString take = scratchPath("take.mp4");
    runFFmpeg(
        QString(phoneLavfi).split(' ')
        + QString("-vsync vfr -enc_time_base:v 1/90000 -c:v libx264 -c:a aac -video_track_timescale 90000").split(' ')
        + QStringList{"-vf", "settb=1/90000,setpts='375*floor(N*9.41+2*sin(N*1.7))'", take});
    const QString looped = scratchPath("looped.mp4");
    runFFmpeg({"-y", "-stream_loop", "5", "-i", take, "-t", "8", "-c", "copy", looped});
    return looped;
}

QString steppedPhone()
{
    // A copy stamps the frames on the transport stream's own clock, as the phone did; its encoder wrote 30 fps.
    const QString made = scratchPath("made.ts");
    runFFmpeg(QString(phoneLavfi).split(' ')
              + QStringList{"-c:v", "libx264", "-bf", "0", "-r", "30", "-c:a", "aac", made});
    const QString stepped = scratchPath("stepped.ts");
    runFFmpeg(
        {"-y", "-i", made, "-c", "copy", "-bsf:v", R"(setts=ts=PTS+if(eq(mod(N\,4)\,1)\,1/(60*TB)\,0))", stepped});
    const QByteArray bytes = contentOf(stepped);
    return makeFile("joined.ts", bytes + bytes);
}

TEST_P(APhonesRecording, IsDoneWholeWhateverRateItsTimestampsSuggestAndTheBatchEnds)
{
    const QString phone = GetParam().source();
    preferences.PrefAfterFinished = AfterFinished::Quit;
    const JobPtr job = addJobFor(phone);
    ASSERT_THAT(job->VideoStreams.toStdString(), testing::HasSubstr(GetParam().tbr));
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    const ReadBack source = readBack(phone);
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("video").size(), 1U) << phone;
    EXPECT_NEAR(read.ofKind("video").front()->seconds, source.ofKind("video").front()->seconds, 0.08) << phone;
    // Resampled by time at one rate, a frame that the source shows longer than a slot is repeated, and one of
    // two that crowd a slot left out: a few either way, where a count at ffmpeg's guess of 240 fps lost most.
    EXPECT_NEAR(read.ofKind("video").front()->frames, source.ofKind("video").front()->frames, 4) << phone;
    EXPECT_EQ(quits, 1);
}

INSTANTIATE_TEST_SUITE_P(Converting, APhonesRecording,
                         testing::Values(PhoneRecording{"Looped", loopedPhone, "240 tbr"},
                                         PhoneRecording{"SteppedByAField", steppedPhone, "60 tbr"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A phone stamps the frames of its variable rate on a fine clock, and some come closer than a frame of the one rate
// that RealMedia, or a chosen rate, writes: ffmpeg's constant rate gave each a slot of its own and pushed the crowded
// ones late, up to a frame behind their time and the sound. Each slot now shows the frame of its time. The source's
// frames are numbered by their brightness.
TEST_F(Converting, APhonesRecordingWrittenAtOneRateShowsEachFrameAtItsTime)
{
    const QString phone = scratchPath("phone.mp4");
    runFFmpeg(QString("-y -f lavfi -i nullsrc=s=64x48:r=30:d=2.4,format=yuv420p,geq=lum=N*4:cb=128:cr=128 -f lavfi -i "
                      "sine=sample_rate=48000:d=2 -fps_mode passthrough -c:v libx264 -qp 0 -c:a aac "
                      "-video_track_timescale 240 -t 2")
                  .split(' ')
              + QStringList{"-vf", "settb=1/240,setpts='floor(N*240/25.5+mod(N,3)*2)'", phone});
    const std::vector<double> shown = frameTimes(phone);
    std::vector<int> numbers(shown.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    std::vector<int> brightness;
    for (const QImage& frame : framesNumbered(phone, numbers))
        brightness.push_back(qGray(frame.pixel(2, 2)));
    ASSERT_EQ(brightness.size(), shown.size());
    // Which of the source's frames a picture shows, by its brightness.
    const auto frameOf = [&](const QImage& picture) {
        const int gray = qGray(picture.pixel(2, 2));
        const auto nearest = std::ranges::min_element(brightness, {}, [&](int each) { return std::abs(each - gray); });
        return static_cast<int>(nearest - brightness.begin());
    };
    // The source's frame that a slot of the output shows: the last that begins before the middle of the slot.
    const auto frameOfSlot = [&](double seconds, double slot) {
        int frame = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] <= seconds + slot / 2)
                frame = static_cast<int>(i);
        }
        return frame;
    };
    const std::pair<const char*, QString> cases[]{{"RealMedia Container [.rm]", ""},
                                                  {"AVI Container [.avi]", ""},
                                                  {"MOV Container [.mov]", ""},
                                                  {"MP4 Container [.mp4]", "25fps PAL"}};
    for (const auto& [preset, chosenRate] : cases) {
        const JobPtr job = addJobFor(phone, preset);
        ASSERT_THAT(job->VideoStreams.toStdString(), testing::HasSubstr("240 tbr"));
        if (!chosenRate.isEmpty())
            chooseFrameRate(*job, chosenRate);
        ASSERT_EQ(convert(job), Ready) << preset << job->EncodeTerminalOutput;
        const std::vector<double> times = frameTimes(job->outputFile);
        std::vector<int> written(times.size());
        std::iota(written.begin(), written.end(), 0);
        const std::vector<QImage> frames = framesNumbered(job->outputFile, written);
        ASSERT_EQ(frames.size(), times.size()) << preset;
        int late = 0;
        const double slot = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
        for (std::size_t k = 0; k < frames.size(); ++k)
            late += frameOf(frames[k]) < frameOfSlot(times[k] - times.front(), slot) ? 1 : 0;
        // A slot on the edge between two frames may show either; pushed on, the frames came late in most.
        EXPECT_LT(late, frames.size() / 5) << preset << " of " << frames.size();
    }
}

// AVI keeps no times: it holds a frame of the picture in each tick of its rate, and its sound's packets one after
// another. ffmpeg moved every stream on by the time that an AAC or MP3 encoder's first packet comes before 0, the
// picture by a whole tick, and AVI then held the first frame alone, an empty tick after it, and the rest a frame late:
// 2.04 s of picture for 2.00.
TEST_F(Converting, AnAviHoldsAFrameInEachTickBesideASoundThatBeginsBeforeZero)
{
    const QString source = makeClip("clip.mp4", {.seconds = 2, .size = "160x120"});
    for (const char* codec : {"AAC", "MP3"}) {
        const JobPtr job = addJobFor(source, "AVI Container [.avi]");
        job->EncodeAudioStreamsObjects.at(0).codec = codec;
        ASSERT_EQ(convert(job), Ready) << codec << job->EncodeTerminalOutput;
        const std::vector<double> times = frameTimes(job->outputFile);
        ASSERT_EQ(times.size(), 50U) << codec;
        for (std::size_t k = 1; k < times.size(); ++k)
            EXPECT_NEAR(times[k] - times[k - 1], 0.04, 0.001) << codec << " frame " << k;
        const ReadBack read = readBack(job->outputFile);
        ASSERT_EQ(read.ofKind("video").size(), 1U) << codec;
        EXPECT_NEAR(read.ofKind("video").front()->seconds, 2, 0.005) << codec;
    }
}

// A copied picture whose frames are shown as they are decoded keeps its ticks beside an MP3 that begins before 0, as an
// encoded one does: moved on with the sound, its first frame was shown two frames long and the picture ran 2.04 s.
// One decoded ahead begins before 0 by the frames that it holds back, and is still moved.
TEST_F(Converting, APictureCopiedIntoAnAviKeepsItsTimeBesideASoundThatBeginsBeforeZero)
{
    const std::pair<const char*, QStringList> cases[]{{"in order.mp4", {"-c:v", "libx264", "-bf", "0"}},
                                                      {"decoded ahead.mp4", {"-c:v", "libx264", "-bf", "2"}}};
    for (const auto& [name, options] : cases) {
        const JobPtr job =
            addJobFor(makeClip(name, {.seconds = 2, .size = "160x120", .options = options}), "AVI Container [.avi]");
        job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
        job->EncodeAudioStreamsObjects.at(0).codec = "MP3";
        ASSERT_EQ(convert(job), Ready) << name << job->EncodeTerminalOutput;
        const ReadBack read = readBack(job->outputFile);
        ASSERT_EQ(read.ofKind("video").size(), 1U) << name;
        EXPECT_EQ(read.ofKind("video").front()->frames, 50) << name;
        EXPECT_NEAR(read.ofKind("video").front()->seconds, 2, 0.005) << name;
    }
}

// AVI has no tag of its own for H.265: a copy of one from a file that keeps none, as Matroska and a raw stream, was
// written without one and read back as data.
TEST_F(Converting, AnHevcPictureCopiedIntoAnAviReadsBackAsHevc)
{
    for (const char* name : {"hevc.mkv", "hevc.hevc"}) {
        const JobPtr job =
            addJobFor(makeClip(name, {.seconds = 1, .size = "160x120", .sounds = {}, .options = {"-c:v", "libx265"}}),
                      "AVI Container [.avi]");
        job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
        ASSERT_EQ(convert(job), Ready) << name << job->EncodeTerminalOutput;
        const ReadBack read = readBack(job->outputFile);
        ASSERT_EQ(read.ofKind("video").size(), 1U) << name;
        EXPECT_EQ(read.ofKind("video").front()->codec, "hevc") << name;
        EXPECT_EQ(read.ofKind("video").front()->frames, 25) << name;
        EXPECT_EQ(read.ofKind("video").front()->errors, 0) << name;
    }
}

// A clip looped by a player's copy keeps the gaps of its sound, which ended before its picture, in its timestamps. A
// file that holds no timestamps closed them up, and what followed each came early: the sound was a second short. AVI,
// Ogg and RealMedia write their sound so too.
/// Each format is a test of its own, so that they run side by side.
struct TheGapsOfASound : RunningBatch, testing::WithParamInterface<const char*> {};

TEST_P(TheGapsOfASound, StayInAFileThatHoldsNoTimestamps)
{
    const char* preset = GetParam();
    const QString take = makeClip("take.mp4", {.seconds = 1, .size = "160x120", .soundEndsEarly = 0.5});
    const QString looped = scratchPath("looped.mp4");
    runFFmpeg({"-y", "-stream_loop", "2", "-i", take, "-t", "3", "-c", "copy", looped});
    const ReadBack loops = readBack(looped);
    ASSERT_EQ(loops.ofKind("audio").size(), 1U) << loops.error.toStdString();
    const double spans = loops.ofKind("audio").front()->seconds;
    ASSERT_GT(spans, 2.4);
    const JobPtr job = addJobFor(looped, preset);
    ASSERT_EQ(convert(job), Ready) << preset << job->EncodeTerminalOutput;
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("audio").size(), 1U) << preset;
    EXPECT_NEAR(read.ofKind("audio").front()->seconds, spans, 0.06) << preset;
}

INSTANTIATE_TEST_SUITE_P(Converting, TheGapsOfASound,
                         testing::Values("FLAC [.flac]", "WAV [.wav]", "MP3 [.mp3]", "AC3 [.ac3]",
                                         "AVI Container [.avi]", "OGG Container [.ogg]", "RealMedia Container [.rm]"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString(info.param).section(' ', 0, 0).toStdString();
                         });

/// A camera's Ogg whose sound steps back, and whose picture's times step back too, or jump.
Clip cameraOgg(const char* pictureTimes)
{
    Clip clip = jumpingSound(3);
    clip.options << "-bsf:v" << pictureTimes;
    return clip;
}

constexpr char steppingBackPicture[] = "setts=ts=PTS-floor(N/8)*3";

struct PictureTimes {
    const char* name;
    const char* filter;
};

/// A format, and the rate that it is written at.
struct RatedPreset {
    const char* name;
    const char* preset;
    int rate;
};

const RatedPreset ratedPresets[] = {{"IntoMp4", "H264 Main Profile [.mp4]", 30},
                                    {"IntoDv", "DV PAL [.dv]", 25},
                                    {"IntoOgg", "OGG Container [.ogg]", 30}};

void PrintTo(const PictureTimes& times, std::ostream* out)
{
    *out << times.name;
}

void PrintTo(const RatedPreset& preset, std::ostream* out)
{
    *out << preset.preset;
}

/// Each kind of picture times in each format is a test of its own, so that they run side by side.
struct ACamerasOggWhosePictureTimes : RunningBatch,
                                      testing::WithParamInterface<std::tuple<PictureTimes, RatedPreset>> {};

// A camera's Ogg gives the frames of its Theora times on its pages, which step back or jump ahead as its sound's do:
// ffmpeg would drop the frames that step back, or hold the last for the jump, and a padded format would end at the time
// of the last frame. Stamped anew from their count, every frame is there, in a format of any rate, and at the source's
// rate where the format takes one rate only (ffmpeg 7 wrote 25 fps into Ogg, without one frame of six).
TEST_P(ACamerasOggWhosePictureTimes, ConvertWhole)
{
    const auto& [times, format] = GetParam();
    const auto& [name, preset, rate] = format;
    const QString source = makeClip("camera.ogv", cameraOgg(times.filter));
    const JobPtr job = addJobFor(source, preset);
    ASSERT_EQ(convert(job), Ready) << preset << job->EncodeTerminalOutput;
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("video").size(), 1U) << preset;
    // ffmpeg 5 ends a picture with the shortest stream a frame or two late.
    EXPECT_NEAR(read.ofKind("video").front()->seconds, 3, 2.01 / rate) << preset;
    EXPECT_NEAR(read.ofKind("video").front()->distinct, 3 * rate, 2) << preset;
}

INSTANTIATE_TEST_SUITE_P(Camera, ACamerasOggWhosePictureTimes,
                         testing::Combine(testing::Values(PictureTimes{"StepBack", steppingBackPicture},
                                                          PictureTimes{"Jump",
                                                                       R"(setts=ts=PTS+if(gte(N\,45)\,2800\,0))"}),
                                          testing::ValuesIn(ratedPresets)),
                         [](const testing::TestParamInfo<std::tuple<PictureTimes, RatedPreset>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

TEST_F(Converting, ACutOfACamerasOggWhosePictureTimesStepBackBeginsOnTheNewClock)
{
    const QString steppingBack = makeClip("stepping.ogv", cameraOgg(steppingBackPicture));
    // A cut of it begins on the new clock: sought by the source's own times, its sound began late and ended with half
    // of the second of picture.
    const JobPtr cut = addJobFor(steppingBack, "MP4 Container [.mp4]");
    cut->EncodeTrimming = true;
    cut->EncodeTrimmingStart = "00:00:01";
    cut->EncodeTrimmingLength = "00:00:01";
    ASSERT_EQ(convert(cut), Ready) << cut->EncodeTerminalOutput;
    const ReadBack read = readBack(cut->outputFile);
    ASSERT_EQ(read.ofKind("video").size(), 1U);
    ASSERT_EQ(read.ofKind("audio").size(), 1U);
    EXPECT_NEAR(read.ofKind("video").front()->seconds, 1, 1.01 / 30);
    EXPECT_NEAR(read.ofKind("audio").front()->seconds, 1, 0.04);

    // So does a cut of its sound alone, on a clock that runs a tenth slower than its samples: sought on that clock, it
    // began late and ended short of the cut, and was done. A cut that copies the picture seeks by the source's times,
    // as a copy must, and its sound, 1.8 s of the 3, is no longer done.
    Clip longer = jumpingSound(8.3);
    longer.options << "-bsf:v"
                   << "setts=ts=PTS-floor(N/40)*6";
    const QString longerSource = makeClip("longer.ogv", longer);
    for (const bool copiesPicture : {false, true}) {
        const JobPtr job = addJobFor(longerSource, copiesPicture ? "Matroska Container [.mkv]" : "MP3 [.mp3]");
        if (copiesPicture)
            job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
        job->EncodeTrimming = true;
        job->EncodeTrimmingStart = "00:00:03";
        job->EncodeTrimmingLength = "00:00:03";
        if (copiesPicture) {
            EXPECT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
            EXPECT_THAT(errorLogs.value(errorLogs.size() - 1), Holds("that the trimming asks for"));
            continue;
        }
        ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
        const ReadBack sound = readBack(job->outputFile);
        ASSERT_EQ(sound.ofKind("audio").size(), 1U);
        EXPECT_NEAR(sound.ofKind("audio").front()->seconds, 3, 0.04);
    }
}

TEST_F(Converting, AnOutputCutShortAfterFFmpegEndedFailsWithTheReason)
{
    const QString movie = makeClip("movie.mkv", {.seconds = 8, .size = "160x120"});
    const QString sound = makeClip("sound.wav", {.seconds = 8, .picture = ""});
    const std::tuple<QString, const char*, bool, const char*> cases[]{
        {movie, "Matroska Container [.mkv]", false, "into the output, but the file holds"},
        {movie, "MPEG TS Container [.ts]", false, "into the output, but the file holds"},
        {movie, "MP4 Container [.mp4]", false, "The output cannot be read"},
        {movie, "MP3 [.mp3]", false, "into the output, but the file holds"},
        {sound, "MP3 [.mp3]", false, "into the output, but the file holds"},
        {sound, "WAV [.wav]", true, "into the output, but the file holds"},
    };
    for (const auto& [source, preset, likeAPipe, reason] : cases) {
        preferences.SelectedFFmpegBinary = halvingFFmpeg(likeAPipe);
        const JobPtr job = makeJob(source, preset);
        batch.add(job);
        EXPECT_EQ(convert(job), Failed) << preset;
        EXPECT_THAT(errorLogs.value(errorLogs.size() - 1), Holds(reason)) << preset;
        EXPECT_FALSE(job->IsConverted);
    }
}

TEST_F(Converting, AMatroskaOrMp4OutputIsCountedWithoutAnotherFFmpegUnlessTheCountCannotTell)
{
    // An ffmpeg that notes each look at an output.
    const QString looks = scratchPath("looks");
    preferences.SelectedFFmpegBinary =
        makeScript("noting", QString("case \" $* \" in *\" -sseof \"*) echo \"$*\" >>'%1';; esac\nexec '%2' \"$@\"")
                                 .arg(looks, testFFmpeg())
                                 .toUtf8());
    const QString source = makeClip("a.mov", {.seconds = 1});
    const std::tuple<QString, QString, qsizetype> cases[]{
        {"H264 Main Profile [.mp4]", "", 0},
        {"Matroska Container [.mkv]", "", 0},
        {"MOV Container [.mov]", "", 0},
        {"AAC [.m4a]", "", 0},
        // Written in fragments, whose length the count does not know.
        {"H264 Main Profile [.mp4]", "-movflags frag_keyframe+empty_moov", 1},
        {readByFFmpeg, "", 1},
    };
    for (const auto& [preset, options, looked] : cases) {
        QFile::remove(looks);
        const JobPtr job = addJobFor(source, preset);
        job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = options;
        EXPECT_EQ(convert(job), Ready) << preset << options << job->EncodeTerminalOutput;
        EXPECT_EQ(contentOf(looks).count('\n'), looked) << preset << options;
    }
}

// The program's count of a Matroska or MP4 output is held to what ffmpeg says that it muxed into it, stream by stream.
TEST_F(Converting, AnOutputThatHoldsFewerPacketsThanFFmpegWroteFails)
{
    // An ffmpeg that says that it wrote ten packets more of each stream than the file holds, as where it lost them.
    preferences.SelectedFFmpegBinary = makeScript("claiming", QString(R"(
        ended=$(mktemp)
        exec 3>&1
        { '%1' "$@" 2>&1 1>&3 3>&-; echo $? > "$ended"; } | perl -pe 's/(\d+) packets muxed/($1 + 10) . " packets muxed"/e' >&2
        status=$(cat "$ended"); rm -f "$ended"; exit "$status")")
                                                                  .arg(testFFmpeg())
                                                                  .toUtf8());
    const QString source = makeClip("a.mov", {.seconds = 1});
    const std::pair<const char*, const char*> cases[]{
        {"Matroska Container [.mkv]", "FFmpeg wrote 35 packets of the output's picture, but the file holds 25."},
        {"MOV Container [.mov]", "FFmpeg wrote 35 packets of the output's picture, but the file holds 25."},
        {"AAC [.m4a]", "FFmpeg wrote [0-9]+ packets of the output's sound, but the file holds [0-9]+\\."},
    };
    for (const auto& [preset, reason] : cases) {
        const JobPtr job = addJobFor(source, preset);
        EXPECT_EQ(convert(job), Failed) << preset << job->EncodeTerminalOutput;
        EXPECT_THAT(errorLogs.last().toStdString(), ContainsRegex(reason));
    }
    // PCM in MOV is counted by its samples, which are held to ffmpeg's bytes.
    preferences.SelectedFFmpegBinary = testFFmpeg();
    EXPECT_EQ(convert(addJobFor(source, "PRORES Standard Profile [.mov]")), Ready);
}

// FLAC's encoder ends with a packet that carries its header alone, which ffmpeg counts as muxed, and which Matroska and
// MP4 write back into the header rather than as a packet.
TEST_F(Converting, FlacSoundInMatroskaOrMp4IsDoneWhole)
{
    const QString source = makeClip("stereo.mp4", {.seconds = 2, .size = "160x120", .options = {"-ac", "2"}});
    // ffmpeg 5 writes FLAC in MP4 only when asked to.
    const std::pair<const char*, const char*> cases[]{{"Matroska Container [.mkv]", ""},
                                                      {"MP4 Container [.mp4]", "-strict -2"}};
    for (const auto& [preset, options] : cases) {
        const JobPtr job = addJobFor(source, preset);
        job->EncodeAudioStreamsObjects.at(0).codec = "FLAC";
        job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = options;
        EXPECT_EQ(convert(job), Ready) << preset << job->EncodeTerminalOutput.toStdString();
        const ReadBack read = readBack(job->outputFile);
        ASSERT_EQ(read.ofKind("audio").size(), 1U) << preset;
        EXPECT_EQ(read.ofKind("audio").front()->codec, "flac") << preset;
        EXPECT_NEAR(read.ofKind("audio").front()->seconds, 2, 0.05) << preset;
    }
    EXPECT_THAT(errorLogs, IsEmpty());
}

TEST_F(Converting, ALookAtTheOutputThatFailsGivesNoVerdictAndKeepsIt)
{
    const JobPtr job = addJobFor(makeClip("a.mov"), readByFFmpeg);
    const std::pair<QByteArray, const char*> cases[]{
        {"exit 1", "FFmpeg ended with exit status 1."},
        {"echo 'ffmpeg: error while loading shared libraries: libavdevice.so.59' >&2; exit 127",
         "FFmpeg ended with exit status 127."},
    };
    for (const auto& [body, reason] : cases) {
        preferences.SelectedFFmpegBinary =
            makeScript("looker", "case \" $* \" in *\" -sseof \"*) " + body + ";; esac\nexec '" + testFFmpeg().toUtf8()
                                     + "' \"$@\"");
        EXPECT_EQ(convert(job), Failed);
        EXPECT_THAT(errorLogs.last(), Holds(QString("The output could not be read back: ") + reason));
        EXPECT_TRUE(QFileInfo(job->outputFile).isFile());
    }
}

TEST_F(Converting, AnFFmpegThatGivesUpOnUndecodablePacketsKeepsTheOutputAndSaysWhatTheUserCanDo)
{
    // As ffmpeg 5 ends on a camera's sound of which most packets fail to decode, once it has written the rest.
    preferences.SelectedFFmpegBinary = makeScript("giving-up", QString(R"(for out; do :; done
case "$out" in */a.mp4)
  '%1' "$@" || exit
  i=0; while [ $i -lt 3000 ]; do echo "Error while decoding stream #0:1: Invalid argument"; i=$((i+1)); done >&2
  exit 69;;
esac
exec '%1' "$@")")
                                                                   .arg(testFFmpeg())
                                                                   .toUtf8());
    const JobPtr job = addJob("a.mov");
    EXPECT_EQ(convert(job), Failed);
    EXPECT_THAT(errorLogs.value(errorLogs.size() - 1),
                Holds("FFmpeg ended with exit status 69. It could not decode 3000 packets of the "
                      "source's stream #0:1"));
    EXPECT_THAT(errorLogs.value(errorLogs.size() - 1), Holds("leave that stream out or copy it as it is"));
    // Read back whole, it is kept, whatever a failed output's preference says, and the words say so.
    ASSERT_TRUE(preferences.PrefDeleteTargetFileafterError);
    EXPECT_THAT(errorLogs.value(errorLogs.size() - 1),
                Holds("Read back, the output holds all that the job asks: it is kept."));
    EXPECT_TRUE(QFileInfo(job->outputFile).isFile());
}

TEST(OutputLook, AReadingThatHangsEndsWhenItsPatienceRunsOutAndSaysWhy)
{
    const QString file = makeClip("a.avi");
    QObject owner;
    // One that waits for ever, as a reader held up by a share that no longer answers.
    OutputLook look(makeScript("stuck", "exec sleep 600"), file, &owner, std::chrono::seconds(1));
    std::optional<WrittenFile> written;
    look.read([&](const WrittenFile& found) { written = found; });

    ASSERT_TRUE(waitUntil([&] { return written.has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(written->unread, "FFmpeg did not read it within 1 s.");
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST_F(Converting, AnOutputFarLongerThanTheJobAsksFails)
{
    // An ffmpeg that plays the source three times over, as one that lost the timing of a recording writes a slide show.
    preferences.SelectedFFmpegBinary = makeScript(
        "looping",
        QString(
            R"(for out; do :; done; case "$out" in /proc/*/fd/*) exec '%1' -stream_loop 2 "$@";; esac; exec '%1' "$@")")
            .arg(testFFmpeg())
            .toUtf8());
    const JobPtr job = addJob("a.mov", {.seconds = 2, .size = "160x120"});
    EXPECT_EQ(convert(job), Failed);
    EXPECT_THAT(errorLogs.value(0).toStdString(),
                ContainsRegex(R"(The output holds [5-6]\.[0-9] s where the job asks for 2\.0 s)"));

    // A sound that may rightly run on, of another file or slowed down, frees that sound alone: the picture is held.
    const QString voice = makeClip("voice.wav", {.seconds = 1.5, .picture = ""});
    const std::function<void(batchObject&)> freedSounds[]{
        [&](batchObject& looped) {
            looped.EncodeAudioStreamsObjects.front().ExternalFile = voice;
            looped.EncodeAudioStreamsObjects.front().ExternalSeconds = 1.5;
        },
        [](batchObject& looped) {
            looped.EncodeFilterObjects = {{.filterType = filterTypeOf(FilterKind::AudioTempo).text, .Atempo = 50}};
        },
    };
    for (const auto& free : freedSounds) {
        const JobPtr freed = addJob("a.mov", {.seconds = 2, .size = "160x120"});
        free(*freed);
        EXPECT_EQ(convert(freed), Failed) << freed->EncodeTerminalOutput;
        EXPECT_THAT(errorLogs.last().toStdString(),
                    ContainsRegex(R"(The output holds [5-6]\.[0-9] s where the job asks for 2\.0 s)"));
    }

    // A tag of the user's own changes nothing of what the file holds; the user's own filters of the picture and the
    // sound may rightly lengthen them.
    job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-metadata comment=looped";
    EXPECT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
    job->EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-vf setpts=PTS -af asetpts=PTS";
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
}

/// A job of 3 s of sound made while its recorder had written only the first second, added to the batch: the recorder
/// has finished it since, long enough ago that it stands still.
JobPtr addJobOfARecordingFinishedSince(Batch& batch)
{
    const QString path = makeClip("take.wav", {.seconds = 3, .picture = "", .options = {"-c:a", "pcm_s16le"}});
    const QByteArray whole = contentOf(path);
    QFile(path).resize(whole.size() / 3);
    const JobPtr job = makeJob(path, "MP3 [.mp3]");
    batch.add(job);
    QFile finished(path);
    EXPECT_TRUE(finished.open(QIODevice::Append));
    finished.write(whole.mid(finished.size()));
    EXPECT_TRUE(finished.flush());
    EXPECT_TRUE(finished.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    return job;
}

/// A recorder adds a little to its file every moment, which ffmpeg and the look at the output may not see while they
/// read what there is. A source that was added to after it was probed, but long before it is converted, is judged as it
/// is.
TEST_F(Converting, ASourceThatIsStillBeingWrittenFailsAndOneThatWasFinishedEarlierDoesNot)
{
    const JobPtr job = addJobOfARecordingFinishedSince(batch);
    const QString& path = job->sourcePath;
    const QByteArray whole = contentOf(path);
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_NEAR(packetSeconds(outputFolder + "/take.mp3", "audio"), 3, 0.1);

    // Ten milliseconds of sound as the run begins, and every tenth of a second for as long as it lasts: begun before
    // it, a conversion quicker than a tenth of a second could end before the recorder had written anything.
    QTimer recorder;
    const auto record = [&] {
        QFile growing(path);
        if (growing.open(QIODevice::Append))
            growing.write(whole.mid(whole.size() / 2, 960));
    };
    QObject::connect(&recorder, &QTimer::timeout, record);
    const auto begun = QObject::connect(&scheduler, &Scheduler::runStarted, [&] {
        record();
        recorder.start(100);
    });
    EXPECT_EQ(convert(job), Failed);
    QObject::disconnect(begun);
    EXPECT_THAT(errorLogs.value(0).toStdString(),
                ContainsRegex("FFmpeg (had )?read .*it (is|was) still being written"));

    // A recorder that writes once a second may write nothing while the source is probed, ffmpeg reads it and the
    // output is looked at, so that the file looks as it was probed; it stands still once the recorder has stopped.
    recorder.start(1000);
    EXPECT_EQ(convert(job), Failed);
    EXPECT_THAT(errorLogs.value(1).toStdString(),
                ContainsRegex("FFmpeg (had )?read .*it (is|was) still being written"));
    recorder.stop();
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
}

/// A sound whose timestamps step back after the seconds that the probe reads, which ffmpeg bunches up. A Matroska
/// file's own blocks and an FLV's tags tell it, and the job is stamped anew from its first run; of a source that
/// nothing read before, only the run finds it, and the job is converted again at once, with its sound stamped anew from
/// its samples, and only that output is left.
TEST_F(Converting, ASoundThatStepsBackLateIsConvertedWithAllOfIt)
{
    const Clip stepping{
        .seconds = 6,
        .size = "160x120",
        .options = {"-c:v", "libx264", "-c:a", "aac", "-bsf:a", R"(setts=ts=if(gt(N\,140)\,PTS-48000\,PTS))"}};
    for (const auto& [name, known] :
         {std::pair{"stepping.mkv", true}, std::pair{"stepping.flv", true}, std::pair{"stepping.flv", false}}) {
        outcomes.clear();
        const JobPtr job = makeJob(makeClip(name, stepping), "H264 Main Profile [.mp4]");
        EXPECT_TRUE(job->SoundNeedsStamping) << name;
        job->SoundNeedsStamping = known;
        batch.add(job);
        ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
        EXPECT_THAT(outcomes, ElementsAre(Ready));
        EXPECT_THAT(job->EncodeTerminalOutput, Holds(R"(asetpts=N/SR/TB+max(STARTPTS\,0))"));
        EXPECT_NEAR(packetSeconds(job->outputFile, "audio"), 6, 0.1) << name;
        EXPECT_THAT(namesIn(outputFolder), ElementsAre("stepping.mp4"));
        QFile::remove(job->outputFile);
    }

    // A copy is stamped anew packet after packet, on its first run where the job knows of the steps already, and else
    // on a run of its own once ffmpeg has found them.
    const JobPtr job = makeJob(makeClip("stepping.flv", stepping), "H264 Main Profile [.mp4]");
    batch.add(job);
    job->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
    for (const bool known : {true, false}) {
        outcomes.clear();
        job->SoundNeedsStamping = known;
        ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
        EXPECT_THAT(outcomes, ElementsAre(Ready));
        EXPECT_THAT(job->EncodeTerminalOutput, Holds("-c:a:0 copy -bsf:a:0 'setts="));
        EXPECT_NEAR(packetSeconds(job->outputFile, "audio"), 6, 0.1);
    }
    EXPECT_THAT(errorLogs, IsEmpty());
}

/// A camera's AVI whose sound's packets come in bunches, as the probe's first seconds show: ffmpeg says nothing of it
/// and plays them over one another, so that 6 s of sound came out as 1.5 s beside all of the picture, and the job was
/// done. Its sound is stamped anew on the first and only run, from its samples where the line encodes it and packet
/// after packet where it copies it. Cut short, it still claims all that its header counts, and fails at once as one
/// that ended early.
TEST_F(Converting, ASoundOfBunchedPacketsIsStampedAnewOnTheFirstRun)
{
    for (const double share : {1.0, 0.7}) {
        const QString source = makeBunchedSoundAvi(QString("bunched%1.avi").arg(share * 100), 6, share);
        for (const auto& [preset, copies, stamped] :
             {std::tuple{"H264 Main Profile [.mp4]", false, "asetpts=N/SR/TB"},
              std::tuple{"Matroska Container [.mkv]", true, "-bsf:a:0 'setts="}}) {
            const JobPtr job = copies ? copyingJob(source, preset) : makeJob(source, preset);
            EXPECT_TRUE(job->SoundNeedsStamping) << share;
            outcomes.clear();
            errorLogs.clear();
            batch.add(job);
            const bool isWhole = share == 1.0;
            ASSERT_EQ(convert(job), isWhole ? Ready : Failed) << job->EncodeTerminalOutput;
            EXPECT_THAT(outcomes, ElementsAre(isWhole ? Ready : Failed));
            if (isWhole) {
                EXPECT_THAT(errorLogs, IsEmpty());
            } else {
                EXPECT_THAT(errorLogs, ElementsAre(Holds("the source ended early")));
            }
            EXPECT_THAT(job->EncodeTerminalOutput, Holds(stamped));
            if (!isWhole)
                continue;
            const ReadBack read = readBack(job->outputFile);
            ASSERT_EQ(read.ofKind("audio").size(), 1) << preset;
            ASSERT_EQ(read.ofKind("video").size(), 1) << preset;
            EXPECT_NEAR(read.ofKind("audio")[0]->seconds, 6.05, 0.1) << preset;
            EXPECT_NEAR(read.ofKind("video")[0]->seconds, 6.07, 0.1) << preset;
        }
    }
}

/// The same camera's AVI with its header right, whose chunks of sound hold two frames each from 3 s on, where the
/// probe's first seconds cannot see it: its index and the frames' headers tell it before the run, and the sound is
/// stamped anew on the first run, where a first whole run found it bunched up and converted it again.
/// With its index and without, which ffmpeg then reads chunk after chunk: each a test of its own, side by side.
struct ASoundBunchedFromPartOfTheWay : RunningBatch, testing::WithParamInterface<bool> {};

TEST_P(ASoundBunchedFromPartOfTheWay, IsStampedAnewOnTheFirstRun)
{
    const QString source = makeLaterBunchedSoundAvi("later.avi", 6, 3, "libmp3lame", GetParam());
    for (const auto& [preset, copies, stamped] : {std::tuple{"H264 Main Profile [.mp4]", false, "asetpts=N/SR/TB"},
                                                  std::tuple{"Matroska Container [.mkv]", true, "-bsf:a:0 'setts="}}) {
        const JobPtr job = copies ? copyingJob(source, preset) : makeJob(source, preset);
        EXPECT_TRUE(job->SoundNeedsStamping) << preset;
        outcomes.clear();
        errorLogs.clear();
        batch.add(job);
        ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
        EXPECT_THAT(outcomes, ElementsAre(Ready)) << preset;
        EXPECT_THAT(errorLogs, IsEmpty()) << preset;
        EXPECT_THAT(job->EncodeTerminalOutput, Holds(stamped)) << preset;
        const ReadBack read = readBack(job->outputFile);
        ASSERT_EQ(read.ofKind("audio").size(), 1) << preset;
        EXPECT_NEAR(read.ofKind("audio")[0]->seconds, 6.05, 0.1) << preset;
        EXPECT_NEAR(read.ofKind("video")[0]->seconds, 6.07, 0.1) << preset;
    }
}

INSTANTIATE_TEST_SUITE_P(Converting, ASoundBunchedFromPartOfTheWay, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Indexed" : "WithoutAnIndex");
                         });

/// Sources whose sound's order only all of the file tells, as the probe now reads it: a transport or program stream
/// or a NUT whose sound is stamped at half its pace from 3 s on, past the seconds that the probe copies, and a camera's
/// long AVI without an index, bunched up past the chunks that a walk of them reads. Each is stamped anew on the first
/// and only writing run, where a first whole run found it bunched up and converted it again, and a copy into Matroska,
/// whose clock may stand still, kept it bunched up. One too large for its probe to read is read as its conversion
/// begins. Takes joined end to end step back once at the join, and keep their timestamps.
struct Shape {
    const char* name;
    std::function<QString()> make;
    bool stamped;
    bool encodes = true;           ///< Beside a copy of the sound
    bool tooLargeForProbe = false; ///< As the probe leaves a file that it does not read whole
};

const Shape shapes[] = {
    {"LateInATransportStream", [] { return makeStreamOfBunchedSound("late.ts", 6, 3); }, true},
    {"LateInAProgramStream", [] { return makeStreamOfBunchedSound("late.vob", 6, 3); }, true},
    {"LateInAStreamTooLargeForItsProbe", [] { return makeStreamOfBunchedSound("late.ts", 6, 3); }, true, true, true},
    {"LateInALongAviWithoutAnIndex", [] { return makeLongLaterBunchedSoundAvi("long.avi", 1150, 1050); }, true, false},
    // NUT takes no equal timestamps: its writer stamps each packet that stands still a tick after the one before.
    {"StandingInANut",
     [] {
         return makeClip("standing.nut",
                         {.seconds = 6,
                          .size = "160x120",
                          .options = {"-c:v", "libx264", "-c:a", "aac", "-bsf:a",
                                      R"(setts=ts=if(gte(N\,140)\,PTS-floor((N-139)/2)*PREV_INDURATION\,PTS))"}});
     },
     true},
    // Of takes of a few minutes, one packet in thousands steps back; of takes of 3 s, about one in a hundred.
    {"TakesJoinedInATransportStream", [] { return makeTakesJoinedEndToEnd("takes.ts", 8); }, false},
    {"TakesJoinedInAProgramStream", [] { return makeTakesJoinedEndToEnd("takes.vob", 8); }, false},
};

/// How long a file's first sound lasts as its packets follow one another, whatever their times say.
double soundPacketsLast(const QString& path)
{
    const QStringList lines =
        QString::fromUtf8(runFFmpeg({"-i", path, "-map", "0:a:0", "-c", "copy", "-f", "framecrc", "-"})).split('\n');
    // "#tb 0: 1/90000", then a line for each packet: "0, 7680, 7680, 1920, 176, 0x02d852c6".
    const auto tick = std::ranges::find_if(lines, [](const QString& line) { return line.startsWith("#tb 0: "); });
    if (tick == lines.end())
        return 0;
    const QStringList fraction = tick->mid(7).split('/');
    const double seconds = fraction.value(0).toDouble() / fraction.value(1).toDouble();
    return std::accumulate(lines.begin(), lines.end(), 0.0, [&](double sum, const QString& line) {
        return sum + (line.startsWith("0,") ? line.section(',', 3, 3).toDouble() * seconds : 0);
    });
}

/// Each shape into each way out: the encodes into MP4 and MXF and the copy into Matroska. MXF pads the sound to the
/// picture's end, by as much as the source's sound ends before it, which the last packets' times of a sound stamped
/// anew do not tell, so it is tried only where the sound is stamped. Each a test of its own, side by side, making its
/// own source.
struct WayOut {
    const char* name;
    const char* preset;
    bool copies;
    const char* stamp;
};

const WayOut waysOut[] = {
    {"EncodedIntoMp4", "H264 Main Profile [.mp4]", false, "asetpts=N/SR/TB"},
    {"EncodedIntoMxf", "MXF Container [.mxf]", false, "asetpts=N/SR/TB"},
    {"CopiedIntoMatroska", "Matroska Container [.mkv]", true, "-bsf:a:0 'setts="},
};

std::vector<std::pair<Shape, WayOut>> shapesAndWaysOut()
{
    std::vector<std::pair<Shape, WayOut>> cases;
    for (const Shape& shape : shapes) {
        for (const WayOut& way : waysOut) {
            const bool isMxf = QString(way.preset).startsWith("MXF");
            if ((way.copies || shape.encodes) && (!isMxf || shape.stamped))
                cases.emplace_back(shape, way);
        }
    }
    return cases;
}

struct ASoundThatOnlyAllOfItsFileTells : RunningBatch, testing::WithParamInterface<std::pair<Shape, WayOut>> {};

TEST_P(ASoundThatOnlyAllOfItsFileTells, IsConvertedOnce)
{
    const auto& [shape, way] = GetParam();
    const QString source = shape.make();
    const double soundSeconds = soundPacketsLast(source);
    const double pictureSeconds = packetSeconds(source, "video");
    // Each writing run shows its line, and a run that is done again shows it again.
    int runs = 0;
    QObject::connect(&scheduler, &Scheduler::consoleTextAdded,
                     [&](const JobPtr&, const QString& text) { runs += text.startsWith(testFFmpeg() + ' ') ? 1 : 0; });
    const JobPtr job = way.copies ? copyingJob(source, way.preset) : makeJob(source, way.preset);
    EXPECT_EQ(job->SoundNeedsStamping, shape.stamped);
    if (shape.tooLargeForProbe) {
        FileBytes bytes(source);
        job->SoundNeedsStamping = false;
        job->SoundOrderUnread = true;
        job->SoundPastPicture = transportSoundPastPicture(bytes);
    }
    batch.add(job);
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(errorLogs, IsEmpty());
    EXPECT_EQ(job->EncodeTerminalOutput.contains(way.stamp), shape.stamped);
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("audio").size(), 1);
    ASSERT_EQ(read.ofKind("video").size(), 1);
    // All of the sound, as long as its packets last one after another, beside the picture from its start.
    const ReadStream& sound = *read.ofKind("audio")[0];
    const ReadStream& picture = *read.ofKind("video")[0];
    EXPECT_NEAR(sound.seconds, soundSeconds, 0.1);
    EXPECT_NEAR(sound.start, picture.start, 0.1);
    EXPECT_NEAR(picture.seconds, pictureSeconds, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Converting, ASoundThatOnlyAllOfItsFileTells, testing::ValuesIn(shapesAndWaysOut()),
                         [](const testing::TestParamInfo<std::pair<Shape, WayOut>>& info) {
                             return std::string(info.param.first.name) + '_' + info.param.second.name;
                         });

/// A phone's FLV whose sound's clock runs at half its pace from 3 s on, two tags at a time stamped alike: a copy of it
/// into a container that takes equal timestamps, or one that ffmpeg stamps a tick apart at no warning, came out
/// with 4.5 s of its 6 s of sound and was done. Its tags tell it before the run. Where nothing read the source before,
/// as a conversion of part of a file too large to read whole, the output's own packets tell it: the program counts
/// those of Matroska and MP4 and walks an FLV's tags, and the job is converted again with each packet stamped where the
/// one before ends. A clock that stands still for a tag and then steps twice as far plays every packet in its place,
/// and is copied as it is. Each a test of its own, side by side.
struct StandingSound {
    const char* name;
    const char* preset;
    bool readBeforeTheRun;
    bool catchesUp = false;
};

struct ASoundWhoseClockStandsStill : RunningBatch, testing::WithParamInterface<StandingSound> {
    [[nodiscard]] QString standingSource() const
    {
        const QString stamps = GetParam().catchesUp
                                   ? R"(setts=ts=if(gte(N\,140)*mod(N\,2)\,PREV_INPTS\,PTS))"
                                   : R"(setts=ts=if(gte(N\,140)\,PTS-floor((N-139)/2)*PREV_INDURATION\,PTS))";
        return makeClip(
            "standing.flv",
            {.seconds = 6, .size = "160x120", .options = {"-c:v", "libx264", "-c:a", "aac", "-bsf:a", stamps}});
    }
    [[nodiscard]] JobPtr soundCopyingJob(const QString& source) const
    {
        const JobPtr job = makeJob(source, GetParam().preset);
        job->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
        return job;
    }
};

TEST_P(ASoundWhoseClockStandsStill, IsCopiedWithAllOfIt)
{
    const auto& [name, preset, readBeforeTheRun, catchesUp] = GetParam();
    const QString source = standingSource();
    const double soundSeconds = soundPacketsLast(source);
    int runs = 0;
    QObject::connect(&scheduler, &Scheduler::consoleTextAdded,
                     [&](const JobPtr&, const QString& text) { runs += text.startsWith(testFFmpeg() + ' ') ? 1 : 0; });
    const JobPtr job = soundCopyingJob(source);
    EXPECT_EQ(job->SoundNeedsStamping, !catchesUp);
    job->SoundNeedsStamping = readBeforeTheRun && !catchesUp;
    batch.add(job);
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_THAT(errorLogs, IsEmpty());
    EXPECT_EQ(runs, readBeforeTheRun || catchesUp ? 1 : 2);
    EXPECT_EQ(job->EncodeTerminalOutput.contains("-c:a:0 copy -bsf:a:0 'setts="), !catchesUp);
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("audio").size(), 1);
    ASSERT_EQ(read.ofKind("video").size(), 1);
    EXPECT_NEAR(read.ofKind("audio")[0]->seconds, soundSeconds, 0.1);
    EXPECT_NEAR(read.ofKind("audio")[0]->start, read.ofKind("video")[0]->start, 0.1);
}

/// ffmpeg ends a copy of part of such a sound by its own timestamps, which fall behind its samples: the plain line's
/// copy of 4 s holds 3.5 s or 4.5 s, and stamped anew it held all 6 s. The job is refused, and its sound can be
/// converted. Each a test of its own beside the whole copy, with a source of its own.
struct APartOfASoundWhoseClockStandsStill : ASoundWhoseClockStandsStill {};

TEST_P(APartOfASoundWhoseClockStandsStill, IsRefusedInACopy)
{
    const QString source = standingSource();
    const JobPtr job = soundCopyingJob(source);
    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingLength = "00:00:04";
    job->SoundNeedsStamping = true;
    batch.add(job);
    EXPECT_EQ(convert(job), Abandoned);
    ASSERT_TRUE(job->StatusRefusal);
    EXPECT_THAT(job->StatusRefusal->text, Holds("FFmpeg would bunch up a copy of part of it"));
    // The refused job has written nothing, and its preset names the container: "Matroska Container [.mkv]".
    const QString plain = scratchPath("plain." + QString(GetParam().preset).section("[.", 1).chopped(1));
    runFFmpeg({"-ss", "1", "-i", source, "-c:a", "copy", "-c:v", "libx264", "-t", "4", "-y", plain});
    const ReadBack plainRead = readBack(plain);
    ASSERT_EQ(plainRead.ofKind("audio").size(), 1);
    EXPECT_GT(std::abs(plainRead.ofKind("audio")[0]->seconds - 4), 0.3);
    job->EncodeAudioStreamsObjects.at(0).codec = "AAC";
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_NEAR(readBack(job->outputFile).ofKind("audio")[0]->seconds, 4, 0.1);
}

const StandingSound standingSounds[] = {
    {"IntoAsfFoundBeforeTheRun", "ASF Container [.asf]", true},
    {"IntoMatroska", "Matroska Container [.mkv]", false},
    {"IntoFlv", "FLV Container [.flv]", false},
    {"IntoMp4", "MP4 Container [.mp4]", false},
    {"CatchingUpIntoMatroska", "Matroska Container [.mkv]", false, true},
};

INSTANTIATE_TEST_SUITE_P(Converting, ASoundWhoseClockStandsStill, testing::ValuesIn(standingSounds),
                         [](const testing::TestParamInfo<StandingSound>& info) {
                             return std::string(info.param.name);
                         });

// A clock that catches up plays every packet in its place, and is copied as it is: there is nothing to refuse.
INSTANTIATE_TEST_SUITE_P(Converting, APartOfASoundWhoseClockStandsStill,
                         testing::ValuesIn(std::begin(standingSounds), std::prev(std::end(standingSounds))),
                         [](const testing::TestParamInfo<StandingSound>& info) {
                             return std::string(info.param.name);
                         });

/// An MP4 whose sound ffmpeg wrote from a clock that stood still, each such packet a tick after the one before: its
/// samples last as long as their steps, so that no stamping of a copy plays it whole, and a copy of it into Matroska
/// is refused, as the plain line's copy holds 4.5 s of its 6 s. A transport stream's reader times the frames one after
/// another, and a copy into it holds all of them.
TEST_F(Converting, ACopyOfAnMp4WhoseSoundStoodStillIsRefusedWhereItWouldPlayBunchedUp)
{
    const QString source = makeClip(
        "standing.mp4", {.seconds = 6,
                         .size = "160x120",
                         .options = {"-c:v", "libx264", "-c:a", "aac", "-bsf:a",
                                     R"(setts=ts=if(gte(N\,140)\,PTS-floor((N-139)/2)*PREV_INDURATION\,PTS))"}});
    const JobPtr refused = copyingJob(source, "Matroska Container [.mkv]");
    EXPECT_TRUE(refused->SoundNeedsStamping);
    batch.add(refused);
    EXPECT_EQ(convert(refused), Abandoned);
    ASSERT_TRUE(refused->StatusRefusal);
    EXPECT_THAT(refused->StatusRefusal->text, Holds("FFmpeg would bunch up a copy of it"));
    const QString plain = scratchPath("plain.mkv");
    runFFmpeg({"-i", source, "-c", "copy", "-y", plain});
    ASSERT_EQ(readBack(plain).ofKind("audio").size(), 1);
    EXPECT_LT(readBack(plain).ofKind("audio")[0]->seconds, 5);

    // ffmpeg warns of each packet that it pushes into AVI, whose sound plays one packet after another all the same.
    for (const char* preset : {"MPEG TS Container [.ts]", "AVI Container [.avi]"}) {
        const JobPtr copied = copyingJob(source, preset);
        copied->SoundNeedsStamping = false;
        batch.add(copied);
        ASSERT_EQ(convert(copied), Ready) << preset << '\n' << copied->EncodeTerminalOutput;
        EXPECT_THAT(errorLogs, IsEmpty()) << preset;
        const ReadBack read = readBack(copied->outputFile);
        ASSERT_EQ(read.ofKind("audio").size(), 1) << preset;
        EXPECT_NEAR(read.ofKind("audio")[0]->seconds, 6.04, 0.1) << preset;
        EXPECT_NEAR(read.ofKind("audio")[0]->start, read.ofKind("video")[0]->start, 0.1) << preset;
    }
}

/// A trim of a file too large to read whole before the run, whose sound's clock stands still from 2.9 s on: ffmpeg
/// ends the trim by the source's timestamps, and encoded 5.04 s of sound for a trim of 4 s, which a GXF file played
/// past its picture, and an MP4 bunched up into 3.56 s, as its encoder stamped the frames by the source's clock. The
/// encoders say nothing of it: ffmpeg's read of the part that the trim converts tells it before the run, and the job
/// is converted once, with its sound stamped anew from its samples. A trim of a sound whose clock keeps its pace is
/// converted as it is. Each source a test of its own, side by side.
struct TrimmedSound {
    const char* name;
    const char* file;
    bool standing;
    const char* preset;
};

struct ATrimOfASoundWhoseClockStoodStill : RunningBatch, testing::WithParamInterface<TrimmedSound> {};

TEST_P(ATrimOfASoundWhoseClockStoodStill, IsEncodedFromItsSamples)
{
    const auto& [caseName, name, standing, preset] = GetParam();
    int runs = 0;
    QObject::connect(&scheduler, &Scheduler::consoleTextAdded,
                     [&](const JobPtr&, const QString& text) { runs += text.startsWith(testFFmpeg() + ' ') ? 1 : 0; });
    // NUT stamps each packet that stands still a tick after the one before, and ASF a millisecond after it.
    QStringList options{"-c:v", "libx264", "-c:a", "aac"};
    if (standing)
        options << "-bsf:a"
                << R"(setts=ts=if(gte(N\,140)\,PTS-floor((N-139)/2)*PREV_INDURATION\,PTS))";
    const QString source = makeClip(name, {.seconds = 6, .size = "160x120", .options = options});
    const JobPtr job = makeJob(source, preset);
    EXPECT_EQ(job->SoundNeedsStamping, standing);
    job->SoundNeedsStamping = false;
    job->SoundOrderUnread = true;
    job->EncodeTrimming = true;
    job->EncodeTrimmingStart = "00:00:01";
    job->EncodeTrimmingLength = "00:00:04";
    batch.add(job);
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(job->EncodeTerminalOutput.contains("asetpts=N/SR/TB"), standing);
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("audio").size(), 1);
    ASSERT_EQ(read.ofKind("video").size(), 1);
    // GXF fills its last block of sound with silence.
    EXPECT_NEAR(read.ofKind("audio")[0]->seconds, 4, 0.15);
    EXPECT_NEAR(read.ofKind("video")[0]->seconds, 4, 0.1);
    EXPECT_NEAR(read.ofKind("audio")[0]->start, read.ofKind("video")[0]->start, 0.1);
    if (QString(name) != "standing.asf")
        return;

    // A copy of it would hold the source's pushed packets, each a millisecond after the one before: no stamping of a
    // copy ends where the trim does.
    job->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
    job->SoundNeedsStamping = false;
    job->SoundOrderUnread = true;
    EXPECT_EQ(convert(job), Abandoned) << job->EncodeTerminalOutput;
    ASSERT_TRUE(job->StatusRefusal);
    EXPECT_THAT(job->StatusRefusal->text, Holds("FFmpeg would bunch up a copy of part of it"));
}

INSTANTIATE_TEST_SUITE_P(
    Converting, ATrimOfASoundWhoseClockStoodStill,
    testing::Values(TrimmedSound{"StandingInANutIntoGxf", "standing.nut", true, "GXF Container [.gxf]"},
                    TrimmedSound{"StandingInAnAsfIntoMp4", "standing.asf", true, "H264 Main Profile [.mp4]"},
                    TrimmedSound{"SteadyInAnAsfIntoMp4", "steady.asf", false, "H264 Main Profile [.mp4]"}),
    [](const testing::TestParamInfo<TrimmedSound>& info) { return std::string(info.param.name); });

/// A trim of a source whose only key frame is at its start, with its sound copied: the seek reads the sound from that
/// key frame on, and every packet before the trim was copied too. AVI played 5 s of sound beside the 4 s of picture,
/// a second early throughout, and Matroska moved every stream on by it, so that the encoded picture began a second
/// late. Where the picture is copied, the output begins at its key frame, and the sound with it.
TEST_F(Converting, ATrimWhoseSoundIsCopiedBeginsItsSoundAtTheTrim)
{
    const QString source =
        makeClip("steady.mp4", {.seconds = 6,
                                .size = "160x120",
                                .options = {"-c:v", "libx264", "-g", "1000", "-sc_threshold", "0", "-c:a", "aac"}});
    enum class Picture { Encoded, None, Copied };
    for (const auto& [preset, picture] :
         {std::pair{"AVI Container [.avi]", Picture::Encoded}, std::pair{"Matroska Container [.mkv]", Picture::Encoded},
          std::pair{"Matroska Container [.mkv]", Picture::None},
          std::pair{"Matroska Container [.mkv]", Picture::Copied}}) {
        const QString name = QString(preset)
                             + (picture == Picture::None     ? ", no picture"
                                : picture == Picture::Copied ? ", picture copied"
                                                             : "");
        const JobPtr job = addJobFor(source, preset);
        job->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
        if (picture == Picture::None)
            job->EncodeVideoStreamsObjects.reset();
        if (picture == Picture::Copied)
            job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
        job->EncodeTrimming = true;
        job->EncodeTrimmingStart = "00:00:01";
        job->EncodeTrimmingLength = "00:00:04";
        ASSERT_EQ(convert(job), Ready) << name << '\n' << job->EncodeTerminalOutput;
        const ReadBack read = readBack(job->outputFile);
        ASSERT_EQ(read.ofKind("audio").size(), 1) << name;
        ASSERT_EQ(read.ofKind("video").size(), picture == Picture::None ? 0 : 1) << name;
        const double sound = read.ofKind("audio")[0]->seconds;
        if (picture == Picture::None) {
            EXPECT_NEAR(sound, 4, 0.15) << name;
            continue;
        }
        const ReadStream& video = *read.ofKind("video")[0];
        EXPECT_NEAR(read.ofKind("audio")[0]->start, video.start, 0.1) << name;
        EXPECT_NEAR(sound, video.seconds, 0.15) << name;
        EXPECT_NEAR(sound, picture == Picture::Copied ? 5 : 4, 0.2) << name;
    }
}

/// Two takes of a transport stream joined end to end, whose clock begins again at the second: a copy into a container
/// whose clock counts milliseconds, as Matroska's, FLV's and ASF's do, holds all of their sound. Each packet stamped
/// where the one before ends, by lengths cut to the millisecond, fell a third of one short each time on ffmpeg 5, and
/// the sound ended 90 ms before the picture.
TEST_F(Converting, ACopyOfTakesJoinedIntoAClockOfMillisecondsHoldsAllOfTheirSound)
{
    const QString take = makeClip(
        "take.ts", {.seconds = 2, .size = "160x120", .options = {"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"}});
    const QString joined = scratchPath("takes.ts");
    QFile part(take);
    QFile both(joined);
    ASSERT_TRUE(part.open(QIODevice::ReadOnly));
    ASSERT_TRUE(both.open(QIODevice::WriteOnly));
    const QByteArray bytes = part.readAll();
    both.write(bytes + bytes);
    both.close();
    // A transport stream keeps the AAC encoder's first frame: each take holds 95 frames of 1024 samples.
    constexpr double sound = 2 * 95 * 1024 / 48000.0;
    for (const char* preset : {"Matroska Container [.mkv]", "FLV Container [.flv]"}) {
        const JobPtr job = copyingJob(joined, preset);
        job->SoundNeedsStamping = true;
        batch.add(job);
        ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
        EXPECT_THAT(job->EncodeTerminalOutput, Holds("-c:a:0 copy -bsf:a:0 'setts=")) << preset;
        EXPECT_NEAR(packetSeconds(job->outputFile, "audio"), sound, 0.025) << preset;
    }
}

/// Each stream is held to what the line writes of it: at its own rate, from where its timestamps begin, beside the
/// streams that the job leaves out.
// A broadcast's clock stands at 11.4 s at its start, which ffmpeg 5 counts in the length of an MP4, and both versions
// in that of a Matroska file.
QString lateBroadcast()
{
    return makeClip("late.mp4", {.seconds = 2, .size = "160x120", .options = {"-output_ts_offset", "11.4"}});
}

// A film with a commentary of 44.1 kHz beside its sound of 48 kHz.
QString filmWithCommentary()
{
    return makeClip("commentary.mkv", {.seconds = 3,
                                       .size = "160x120",
                                       .sounds = {"sine=sample_rate=48000", "sine=frequency=300:sample_rate=44100"}});
}

// Its sound ends after half a second of its three of picture.
QString shortSound()
{
    return makeClip("short sound.mp4", {.seconds = 3, .size = "160x120", .soundEndsEarly = 2.5});
}

struct WrittenStreams {
    const char* name;
    QString (*source)();
    const char* preset;
    bool copiesTimestamps;
    double seconds;
};

/// Each source and format is a test of its own, so that they run side by side.
struct EachStream : RunningBatch, testing::WithParamInterface<WrittenStreams> {};

TEST_P(EachStream, IsHeldToWhatTheLineWritesOfIt)
{
    const auto& [name, made, preset, copiesTimestamps, seconds] = GetParam();
    const QString source = made();
    const JobPtr job = makeJob(source, preset);
    job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = copiesTimestamps;
    batch.add(job);
    SCOPED_TRACE(QString("%1 %2%3").arg(source, preset, copiesTimestamps ? ", copied timestamps" : "").toStdString());
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_NEAR(packetSeconds(job->outputFile), seconds, 0.3);
    EXPECT_EQ(ffprobe(job->outputFile).audio.size(), job->EncodeAudioStreamsObjects.size());
    EXPECT_THAT(errorLogs, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Converting, EachStream,
    testing::Values(
        WrittenStreams{"LateIntoMp4", lateBroadcast, "H264 Main Profile [.mp4]", false, 2},
        WrittenStreams{"LateIntoMatroska", lateBroadcast, "Matroska Container [.mkv]", false, 2},
        WrittenStreams{"LateMatroskaIntoMp4",
                       [] {
                           return makeClip("late.mkv",
                                           {.seconds = 2, .size = "160x120", .options = {"-output_ts_offset", "11.4"}});
                       },
                       "MP4 Container [.mp4]", false, 2},
        WrittenStreams{"LateWithItsTimestampsIntoMatroska", lateBroadcast, "Matroska Container [.mkv]", true, 2},
        WrittenStreams{"LateWithItsTimestampsIntoMp4", lateBroadcast, "MP4 Container [.mp4]", true, 2},
        WrittenStreams{"CommentaryIntoMatroska", filmWithCommentary, "Matroska Container [.mkv]", false, 3},
        WrittenStreams{"CommentaryIntoMp4", filmWithCommentary, "MP4 Container [.mp4]", false, 3},
        WrittenStreams{"ShortSoundIntoM4a", shortSound, "AAC [.m4a]", false, 0.5},
        WrittenStreams{"ShortSoundIntoFlac", shortSound, "FLAC [.flac]", false, 0.5},
        // Its picture ends after half a second of its two of sound, which DV, whose sound lives in the frames of its
        // picture, holds beside the last picture.
        WrittenStreams{
            "LongSoundIntoDv",
            [] { return makeClip("long sound.mp4", {.seconds = 0.5, .size = "160x120", .soundEndsEarly = -1.5}); },
            "DV PAL [.dv]", false, 2},
        WrittenStreams{"ShortSoundIntoDv", shortSound, "DV PAL [.dv]", false, 3}),
    [](const testing::TestParamInfo<WrittenStreams>& info) { return std::string(info.param.name); });

/// A copied stream goes through no decoder: it holds what ffmpeg read of the source's stream where ffmpeg muxed every
/// packet that it read, and ffmpeg read all of the source where that is every packet of the source's own index.
TEST_F(Converting, ACopyIsHeldPacketByPacketToWhatFFmpegReadAndToTheSourcesIndex)
{
    // Half a second of picture beside two of sound, whose copy a transport stream holds whole beside a picture that
    // the count of what was encoded makes half a second long.
    const QString longSound = makeClip("long sound.mp4", {.seconds = 0.5, .size = "160x120", .soundEndsEarly = -1.5});
    // A WAV cut within its last sample, whose copy a MOV holds to the last whole one.
    const QString take = makeClip("take.wav", {.seconds = 1, .picture = {}});
    QFile(take).resize(QFileInfo(take).size() - 1);
    const auto copySound = [&](const QString& source, const char* preset) {
        const JobPtr job = makeJob(source, preset);
        for (AudioObject& sound : job->EncodeAudioStreamsObjects)
            sound.codec = Stored::PassThru;
        batch.add(job);
        return job;
    };
    for (const auto& [source, preset] :
         {std::pair{longSound, "MPEG TS Container [.ts]"}, std::pair{longSound, "Matroska Container [.mkv]"},
          std::pair{take, "MOV Container [.mov]"}}) {
        SCOPED_TRACE(QString("%1 %2").arg(source, preset).toStdString());
        const JobPtr job = copySound(source, preset);
        EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    }
    EXPECT_THAT(errorLogs, IsEmpty());

    // ffmpegs that say that they read 40 packets fewer of the sound than the index holds, as of a source that ended
    // before it, and 40 more than they muxed, as where a muxer dropped them.
    const std::pair<const char*, const char*> cases[]{
        {"- 40", "FFmpeg read 1.[0-9] s of the 2.0 s of sound that the source's index holds: it ended early or is "
                 "damaged."},
        {"+ 40", "FFmpeg read [0-9]+ packets of the source's sound, but wrote [0-9]+ of them into the output."},
    };
    for (const auto& [change, reason] : cases) {
        preferences.SelectedFFmpegBinary = makeScript("reading", QString(R"(
            ended=$(mktemp)
            exec 3>&1
            { '%1' "$@" 2>&1 1>&3 3>&-; echo $? > "$ended"; } | perl -pe 's/(\(audio\): )(\d+) packets read/$1 . ($2 %2) . " packets read"/e' >&2
            status=$(cat "$ended"); rm -f "$ended"; exit "$status")")
                                                                     .arg(testFFmpeg(), change)
                                                                     .toUtf8());
        const JobPtr job = copySound(longSound, "MPEG TS Container [.ts]");
        EXPECT_EQ(convert(job), Failed) << change << job->EncodeTerminalOutput;
        EXPECT_THAT(errorLogs.value(errorLogs.size() - 1).toStdString(), ContainsRegex(reason));
    }

    // Without counts, the program's count of the output's packets is held to its count of the source's: a line that
    // drops every other packet of the sound leaves a clock as long as the source's.
    preferences.SelectedFFmpegBinary = makeScript("dropping", QString(R"(
        if [ "$2" = level+verbose ] && [ "$3" = -i ]; then
            input=$4; shift 4
            exec '%1' -loglevel level+verbose -i "$input" -bsf:a 'noise=drop=mod(n\,2)' "$@"
        fi
        exec '%1' "$@")")
                                                                  .arg(ffmpegWithoutCounts())
                                                                  .toUtf8());
    const JobPtr dropped = copySound(longSound, "Matroska Container [.mkv]");
    EXPECT_EQ(convert(dropped), Failed) << dropped->EncodeTerminalOutput;
    EXPECT_THAT(errorLogs.value(errorLogs.size() - 1).toStdString(),
                ContainsRegex("The output holds [0-9]+ of the [0-9]+ packets of the source's sound"));
}

/// DV carries its sound inside the frames of its picture. Where the length of both is not known before the run, as
/// beside the subtitles of an MP4, whose index the program does not count, the picture is not held, and a sound that
/// outlasts it is cut with it: however much of it ffmpeg handed over, the file holds no more than the picture lasts.
/// A transport stream's picture that ends within its first seconds is known, and held to the sound beside it.
TEST_F(Converting, ADvSoundIsHeldToNoMoreThanItsPictureLasts)
{
    const QString subtitled = makeClip("subtitled.mp4", {.size = "160x120",
                                                         .subtitleFiles = {makeSubtitles("late.srt", "Late", 20, 21)},
                                                         .options = {"-c:s", "mov_text"},
                                                         .soundEndsEarly = -1.6});
    const JobPtr job = makeJob(subtitled, "DV PAL [.dv]");
    batch.add(job);
    ASSERT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
    EXPECT_THAT(errorLogs.last().toStdString(),
                ContainsRegex(R"(The output's sound holds 0\.[3-5] s of the 2\.0 s that FFmpeg read of the source\.)"));

    const QString broadcast = makeClip("broadcast.ts", {.size = "160x120", .soundEndsEarly = -1.6});
    const JobPtr beside = makeJob(broadcast, "DV PAL [.dv]");
    beside->EncodeAudioStreamsObjects.front().ExternalFile = makeClip("voice.wav", {.seconds = 1.5, .picture = ""});
    beside->EncodeAudioStreamsObjects.front().ExternalSeconds = 1.5;
    batch.add(beside);
    ASSERT_EQ(convert(beside), Ready) << beside->EncodeTerminalOutput;
    const ReadBack read = readBack(beside->outputFile);
    ASSERT_EQ(read.ofKind("video").size(), 1U);
    ASSERT_EQ(read.ofKind("audio").size(), 1U);
    EXPECT_NEAR(read.ofKind("video").front()->seconds, 1.5, 0.05);
    EXPECT_NEAR(read.ofKind("audio").front()->seconds, 1.5, 0.05);
    EXPECT_TRUE(read.decodesAfterSeek());
}

/// A sound of another file in place of all of the source's is the output's sound: the source's own length, that of a
/// sound that the job leaves out, is no measure of it.
TEST_F(Converting, ASoundOfAnotherFileInPlaceOfTheSourcesIsNotHeldToTheSourcesLength)
{
    const QString song = makeClip("song.mp3", {.seconds = 4, .picture = ""});
    const QString longSound = makeClip("long sound.mp4", {.seconds = 0.5, .size = "160x120", .soundEndsEarly = -3});
    const QString voice = makeClip("voice.wav", {.seconds = 1.5, .picture = ""});
    const std::tuple<QString, const char*, const char*, double> cases[]{
        {song, "AAC [.m4a]", "AAC", 1.5},
        {song, "WAV [.wav]", "PCM_S16LE", 1.5},
        {longSound, "MP4 Container [.mp4]", "AAC", 2},
    };
    for (const auto& [source, preset, codec, seconds] : cases) {
        const JobPtr job = makeJob(source, preset);
        // Its length, as the audio page probes it: without the source's picture, its offset begins the output.
        job->EncodeAudioStreamsObjects = {
            {.codec = codec, .ExternalFile = voice, .ExternalSeconds = 1.5, .AudioItOffset = "0.5"}};
        batch.add(job);
        SCOPED_TRACE(QString("%1 %2").arg(source, preset).toStdString());
        EXPECT_NEAR(planOf(*job).expectedSeconds, seconds, 0.05);
        ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
        EXPECT_NEAR(packetSeconds(job->outputFile), seconds, 0.3);
    }
    EXPECT_THAT(errorLogs, IsEmpty());
}

/// A file of sound that a preset names comes without the streams that its probe tells: the run probes it before it
/// builds the line. A MOV of an order of its own, its centre stored fourth, had its centre taken for an LFE and cut to
/// the LFE's band on ffmpeg 5, and failed half-way on ffmpeg 7.
TEST_F(Converting, AFileOfSoundThatAPresetNamesIsProbedBeforeItsLine)
{
    const QString tones = "aevalsrc=0.3*sin(2*PI*310*t)|0.3*sin(2*PI*460*t)|0.3*sin(2*PI*610*t)|0.3*sin(2*PI*70*t)|"
                          "0.3*sin(2*PI*910*t)|0.3*sin(2*PI*1060*t):s=48000:c=5.1(side),"
                          "channelmap=map=1|0|3|2|5|4:channel_layout=FR+FL+LFE+FC+SR+SL";
    const QString sound =
        makeClip("own order.mov", {.seconds = 1, .picture = "", .sounds = {tones}, .options = {"-c:a", "pcm_s16le"}});
    const JobPtr job = makeJob(makeClip("picture.mp4", {.seconds = 1, .sounds = {}}), "Matroska Container [.mkv]");
    job->EncodeAudioStreamsObjects = {{.codec = "AAC", .channels = Stored::Original, .ExternalFile = sound}};
    batch.add(job);
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    const StoredChannels heard = readBackChannels(job->outputFile, {310, 460, 610, 70, 910, 1060});
    ASSERT_EQ(heard.sound.tonesDb.size(), 6U) << heard.layout;
    // Every tone of the full band is heard whole in a channel of its own, none of them cut as an LFE.
    for (const double pitch : {310.0, 460.0, 610.0, 910.0, 1060.0}) {
        EXPECT_TRUE(std::ranges::any_of(
            heard.sound.tonesDb, [&](const std::map<double, double>& channel) { return channel.at(pitch) > -12; }))
            << pitch << " Hz in " << heard.layout.toStdString();
    }
}

/// A recording of two takes joined end to end, as `cat` joins them: its clock begins again with the second.
QString takesJoined(const QString& name)
{
    const QString take = makeClip("take of " + name, {.seconds = 1, .size = "160x120"});
    const QString takes = scratchPath(name);
    QFile joined(takes);
    if (!joined.open(QIODevice::WriteOnly) || joined.write(contentOf(take) + contentOf(take)) < 0)
        return {};
    return takes;
}

/// The formats that end their picture and sound together, or give the picture a rate of their own, are held to what
/// the line writes: the rate of GXF's size rather than the one chosen, a picture held for as long as a sound of another
/// file lasts from its offset, and takes joined end to end, whose clock begins again with each, held to what the
/// source's packets last rather than to the length that the clock claims. Each source and format is a test of its own,
/// which makes only its own source, so that they run side by side.
struct HeldStream {
    const char* name;
    QString (*source)();
    const char* preset;
    const char* rate;
    bool beside; ///< Beside a voice of 1.5 s from 0.5 s on, which takes the place of the source's sound
    double seconds;
};

struct PaddedHeldAndForced : RunningBatch, testing::WithParamInterface<HeldStream> {};

TEST_P(PaddedHeldAndForced, StreamsAreHeldToWhatTheLineWrites)
{
    const auto& [name, source, preset, rate, beside, seconds] = GetParam();
    const JobPtr job = makeJob(source(), preset);
    if (QString(rate) == "copied timestamps")
        job->EncodeAdvancedObject.EncodeOption_CopyTimestamp = true;
    else if (*rate != '\0')
        job->EncodeVideoStreamsObjects->fps = rate;
    if (beside) {
        AudioObject& sound = job->EncodeAudioStreamsObjects.front();
        sound.ExternalFile = makeClip("voice.wav", {.seconds = 1.5, .picture = ""});
        sound.ExternalSeconds = 1.5;
        sound.AudioItOffset = "0.5";
    }
    batch.add(job);
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_NEAR(packetSeconds(job->outputFile, "video"), seconds, 0.1);
    EXPECT_NEAR(packetSeconds(job->outputFile, "audio"), seconds, 0.1);
    EXPECT_THAT(errorLogs, IsEmpty());
}

/// Two of GXF's packets of sound, which it would otherwise fill up with silence.
QString heldClip()
{
    return makeClip("clip.mp4", {.seconds = 1.36, .size = "160x120"});
}

INSTANTIATE_TEST_SUITE_P(
    Converting, PaddedHeldAndForced,
    testing::Values(
        HeldStream{"ClipIntoGxfAt50", heldClip, "GXF Container [.gxf]", "50", false, 1.36},
        // Four of GXF's packets of sound, at 30 fps: with copied timestamps the line writes GXF's 25 fps in the graph.
        HeldStream{"ClipOf30FpsIntoGxfWithCopiedTimestamps",
                   [] { return makeClip("clip30.mp4", {.seconds = 2.7, .size = "160x120", .rate = "30"}); },
                   "GXF Container [.gxf]", "copied timestamps", false, 2.7},
        HeldStream{"ClipIntoDvBesideAVoice", heldClip, "DV PAL [.dv]", "", true, 2},
        // Its picture ends after half a second of its two of sound, which the voice takes the place of.
        HeldStream{
            "LongSoundIntoDvBesideAVoice",
            [] { return makeClip("long sound.mp4", {.seconds = 0.5, .size = "160x120", .soundEndsEarly = -1.5}); },
            "DV PAL [.dv]", "", true, 2},
        // A camera's AVI, whose length is not known before the run: at 25 fps its picture gets a frame more than it
        // lasts.
        HeldStream{"CamerasAviIntoDvBesideAVoice",
                   [] {
                       return makeClip("camera.avi", {.seconds = 2.4,
                                                      .size = "160x120",
                                                      .rate = "30",
                                                      .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}});
                   },
                   "DV PAL [.dv]", "", true, 2.4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Converting, TakesJoinedEndToEndAreHeldToWhatTheirPacketsLast)
{
    // Their clock claims the first take alone, and padded to that DV ends there. ffmpeg 7.1 decodes the first frames of
    // the second take, and its counts tell the loss before the source's packets do.
    const QString takes = takesJoined("takes.ts");
    const JobPtr dv = makeJob(takes, "DV PAL [.dv]");
    batch.add(dv);
    ASSERT_EQ(convert(dv), Failed) << dv->EncodeTerminalOutput;
    EXPECT_THAT(
        errorLogs.last().toStdString(),
        ContainsRegex(R"(The output holds 1\.[0-9] s of the 2\.[0-9] s that the source's packets last)"
                      R"(|The output's picture holds 1\.[0-9] s of the 1\.[0-9] s that FFmpeg read of the source)"));
    // MXF is not cut at that claim: its sound, which runs on through the second take, ends it.
    const JobPtr mxf = makeJob(takes, "MXF Container [.mxf]");
    batch.add(mxf);
    ASSERT_EQ(convert(mxf), Ready) << mxf->EncodeTerminalOutput;
    EXPECT_NEAR(packetSeconds(mxf->outputFile, "video"), 2, 0.1);
    EXPECT_NEAR(packetSeconds(mxf->outputFile, "audio"), 2, 0.1);
}

/// GXF writes its sound in blocks of 32768 samples and fills the last with silence: a recording of any length converts,
/// its sound running on past its picture by no more than that block. One that ffmpeg says it encoded further holds
/// more than the source.
QString gxfCamera()
{
    return makeClip("camera.mp4", {.seconds = 1.6, .size = "320x240", .options = {"-ac", "2"}});
}

struct GxfSource {
    const char* name;
    QString (*source)();
    double seconds;
};

/// Each source is a test of its own, so that they run side by side.
struct GxfSound : RunningBatch, testing::WithParamInterface<GxfSource> {};

TEST_P(GxfSound, RunsOnPastItsSourceByOneBlockOfSilenceAtMost)
{
    const QString source = GetParam().source();
    const double seconds = GetParam().seconds;
    const JobPtr job = addJobFor(source, "GXF Container [.gxf]");
    ASSERT_EQ(convert(job), Ready) << source << job->EncodeTerminalOutput;
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("video").size(), 1U) << source;
    ASSERT_EQ(read.ofKind("audio").size(), 1U) << source;
    EXPECT_NEAR(read.ofKind("video").front()->seconds, seconds, 0.08) << source;
    const double block = 32768.0 / 48000;
    const double sound = read.ofKind("audio").front()->seconds;
    EXPECT_GE(sound, seconds - 0.05) << source;
    EXPECT_LE(sound, seconds + block + 0.05) << source;
    // What runs on past the source is the block's silence.
    if (sound > seconds + 0.1) {
        const QString tail = scratchPath("tail.wav");
        runFFmpeg(
            {"-y", "-ss", QString::number(seconds + 0.05), "-i", job->outputFile, "-vn", "-c:a", "pcm_s16le", tail});
        const ReadBack silence = readBack(tail);
        ASSERT_EQ(silence.ofKind("audio").size(), 1U) << source;
        EXPECT_THAT(silence.ofKind("audio").front()->levelsDb, testing::Each(testing::Le(-85))) << source;
    }
    EXPECT_THAT(errorLogs, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Converting, GxfSound,
    testing::Values(GxfSource{"Camera", gxfCamera, 1.6},
                    GxfSource{"Phone",
                              [] {
                                  return makeClip("phone.mov", {.seconds = 2.3,
                                                                .size = "320x180",
                                                                .rate = "30",
                                                                .sounds = {"sine=sample_rate=44100"}});
                              },
                              2.3},
                    // Its subtitles leave the length unknown before the run: the count of what was written tells.
                    GxfSource{"Subtitled",
                              [] {
                                  return makeClip("subtitled.mp4",
                                                  {.seconds = 1,
                                                   .size = "160x120",
                                                   .subtitleFiles = {makeSubtitles("late.srt", "Late", 50, 60)},
                                                   .options = {"-c:s", "mov_text"}});
                              },
                              1.0}),
    [](const testing::TestParamInfo<GxfSource>& info) { return std::string(info.param.name); });

TEST_F(Converting, GxfSoundOfMoreThanOneBlockOfSilencePastItsSourceFails)
{
    // An ffmpeg that says it encoded a second of sound more than it read.
    preferences.SelectedFFmpegBinary = makeScript("claiming", QString(R"(
        ended=$(mktemp)
        exec 3>&1
        { '%1' "$@" 2>&1 1>&3 3>&-; echo $? > "$ended"; } | perl -pe 's/audio\): (\d+) frames encoded \((\d+) samples/"audio): $1 frames encoded (" . ($2 + 48000) . " samples"/e' >&2
        status=$(cat "$ended"); rm -f "$ended"; exit "$status")")
                                                                  .arg(testFFmpeg())
                                                                  .toUtf8());
    EXPECT_EQ(convert(addJobFor(gxfCamera(), "GXF Container [.gxf]")), Failed);
    EXPECT_THAT(errorLogs.last().toStdString(),
                ContainsRegex(R"(The output's sound runs for 2\.7 s where the source holds 1\.6 s: more than the one )"
                              R"(block of silence that ends it\.)"));
}

/// An ffmpeg whose writing run leaves out the lines of its messages that `dropped` matches, as one of another build;
/// its other runs, such as the look at the output, are the real one's.
QString writerWithout(const QString& name, const QString& dropped)
{
    return makeScript(name, QString(R"(
        for out; do :; done
        case "$out" in /proc/*/fd/*) ;; *) exec '%1' "$@" ;; esac
        ended=$(mktemp)
        exec 3>&1
        { '%1' "$@" 2>&1 1>&3 3>&-; echo $? > "$ended"; } | grep -v -E '%2' >&2
        status=$(cat "$ended"); rm -f "$ended"; exit "$status")")
                                .arg(testFFmpeg(), dropped)
                                .toUtf8());
}

/// The sources of the runs without counts, each made by the case that converts it alone.
enum class Uncounted { WholeSong, CutSong, CutPhone, LongSound, CutClip };

QString uncountedSource(Uncounted kind)
{
    switch (kind) {
    case Uncounted::WholeSong: return makeClip("whole.mp3", {.seconds = 5.4, .picture = ""});
    case Uncounted::CutSong: {
        const QString song = makeClip("song.mp3", {.seconds = 5.4, .picture = ""});
        QFile(song).resize(QFileInfo(song).size() / 2);
        return song;
    }
    case Uncounted::CutPhone: {
        const QString phone =
            makeClip("phone.mp4", {.seconds = 6, .size = "160x120", .options = {"-movflags", "+faststart"}});
        QFile(phone).resize(QFileInfo(phone).size() / 3);
        return phone;
    }
    // Two whole packets of GXF's sound beside 0.4 s of picture.
    case Uncounted::LongSound: return makeClip("long sound.mp4", {.size = "160x120", .soundEndsEarly = -0.96});
    // A copy that stopped at 70 %, whose sound fills two of GXF's blocks: with the second's silence, as long as the
    // picture that it claims.
    case Uncounted::CutClip: {
        const QString clip = makeClip(
            "clip.mp4", {.seconds = 1.6, .size = "640x360", .rate = "30", .options = {"-movflags", "+faststart"}});
        QFile(clip).resize(QFileInfo(clip).size() * 7 / 10);
        return clip;
    }
    }
    return {};
}

struct UncountedRun {
    const char* name;
    Uncounted source;
    const char* preset;
    Outcome outcome;
    const char* reason;
};

/// An ffmpeg that prints none of its counts as it ends, or prints them after it has exited, as one of another build.
/// Each case is a test of its own, so that they run side by side.
struct WithoutCounts : RunningBatch, testing::WithParamInterface<UncountedRun> {
    void SetUp() override
    {
        preferences.SelectedFFmpegBinary = writerWithout("uncounted", "packets muxed|bytes written");
    }
};

TEST_P(WithoutCounts, TheOutputsClockIsHeldToTheSource)
{
    const auto& [name, source, preset, outcome, reason] = GetParam();
    const JobPtr job = makeJob(uncountedSource(source), preset);
    batch.add(job);
    ASSERT_EQ(convert(job), outcome) << job->EncodeTerminalOutput;
    if (outcome == Failed) {
        EXPECT_THAT(errorLogs.last().toStdString(), ContainsRegex(reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Converting, WithoutCounts,
    testing::Values(UncountedRun{"WholeMp3IntoMp3", Uncounted::WholeSong, "MP3 [.mp3]", Ready, ""},
                    UncountedRun{"WholeMp3IntoM4a", Uncounted::WholeSong, "AAC [.m4a]", Ready, ""},
                    UncountedRun{"CutMp3IntoMp3", Uncounted::CutSong, "MP3 [.mp3]", Failed,
                                 R"(The output holds 2\.[0-9] s of 5\.4 s: the source ended early)"},
                    UncountedRun{"CutMp4IntoMp4", Uncounted::CutPhone, "H264 Main Profile [.mp4]", Failed,
                                 R"(The output holds [0-4]\.[0-9] s of 6\.0 s: the source ended early)"},
                    // The length of these is a guess from their bitrate, and only their packets tell what they hold.
                    UncountedRun{"WholeMp3IntoAc3", Uncounted::WholeSong, "AC3 [.ac3]", Ready, ""},
                    UncountedRun{"CutMp3IntoAc3", Uncounted::CutSong, "AC3 [.ac3]", Failed,
                                 R"(The output holds 2\.[0-9] s of 5\.4 s: the source ended early)"},
                    // DV pads both to the job's end.
                    UncountedRun{"CutMp4IntoDv", Uncounted::CutPhone, "DV PAL [.dv]", Failed,
                                 R"(FFmpeg could not read all of the source, and the output's picture and sound)"},
                    // GXF's header, and that of an AVI whose sound is PCM, tell the length of the picture for the sound
                    // too, which here lasts longer.
                    UncountedRun{"LongSoundIntoGxf", Uncounted::LongSound, "GXF Container [.gxf]", Ready, ""},
                    UncountedRun{"CutClipIntoGxf", Uncounted::CutClip, "GXF Container [.gxf]", Failed,
                                 R"(The source's packets last 1\.[0-3] s of the 1\.6 s that it claims)"},
                    UncountedRun{"LongSoundIntoAvi", Uncounted::LongSound, "Nintendo Wii [.avi]", Ready, ""},
                    UncountedRun{"CutMp4IntoAvi", Uncounted::CutPhone, "Nintendo Wii [.avi]", Failed,
                                 R"(The output holds [0-4]\.[0-9] s of 6\.0 s: the source ended early)"}),
    [](const testing::TestParamInfo<UncountedRun>& info) { return std::string(info.param.name); });

// A recording that its recorder finished after it was added is held to the length that it has now.
TEST_F(Converting, WithoutCountsARecordingFinishedSinceItWasAddedIsHeldToItsLengthNow)
{
    preferences.SelectedFFmpegBinary = writerWithout("uncounted", "packets muxed|bytes written");
    const JobPtr job = addJobOfARecordingFinishedSince(batch);
    EXPECT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
}

/// The sources of the runs killed part of the way, each made by the case that converts it alone.
QString theoraClip()
{
    return makeClip("camera.ogv", {.seconds = 6,
                                   .size = "320x240",
                                   .sounds = {"sine=sample_rate=44100"},
                                   .options = {"-c:v", "libtheora", "-c:a", "libvorbis"}});
}

QString plainClip()
{
    return makeClip("clip.mp4", {.seconds = 6, .size = "320x240"});
}

QString rawPicture()
{
    return makeClip("raw.h264", {.seconds = 6, .size = "320x240", .sounds = {}, .options = {"-f", "h264"}});
}

// Its sound steps back every 40 packets, so that the span of its packets tells nothing.
QString steppingBackOgg()
{
    return makeClip("jumping.ogv", {.seconds = 6,
                                    .size = "320x240",
                                    .sounds = {"sine=frequency=500:sample_rate=44100"},
                                    .options = {"-c:v", "libtheora", "-c:a", "libvorbis", "-bsf:a",
                                                "setts=ts='PTS-floor(N/40)*20000'"}});
}

// A picture alone of a camera's AVI leaves out its sound, whose length may be what the file claims.
QString cameraAvi()
{
    return makeClip("camera.avi", {.seconds = 6, .size = "320x240", .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}});
}

struct KilledRun {
    const char* name;
    QString (*source)();
    const char* preset;
};

/// An ffmpeg whose writing run is killed once it has written the first frames of the output, and whose wrapper ends
/// well all the same, as a build that another program wraps: nothing that it said tells how far it came. Each case is
/// a test of its own, which makes only its own source, so that they run side by side.
struct ARunKilledPartOfTheWay : RunningBatch, testing::WithParamInterface<KilledRun> {
    void SetUp() override
    {
        preferences.SelectedFFmpegBinary = makeScript("killed", QString(R"sh(
            for out; do :; done
            case "$out" in /proc/*/fd/*) ;; *) exec '%1' "$@" ;; esac
            '%1' "$@" &
            writer=$!
            while kill -0 $writer 2>/dev/null && [ "$(stat -c %s "$out" 2>/dev/null || echo 0)" -lt 400000 ]; do
                sleep 0.02
            done
            kill -9 $writer
            wait $writer
            exit 0)sh")
                                                                    .arg(testFFmpeg())
                                                                    .toUtf8());
    }
};

TEST_P(ARunKilledPartOfTheWay, FailsWhateverItsWrapperSays)
{
    const auto& [name, source, preset] = GetParam();
    const JobPtr job = makeJob(source(), preset);
    batch.add(job);
    ASSERT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
    // A GIF ends with a byte that its muxer writes last.
    EXPECT_THAT(errorLogs.last().toStdString(),
                ContainsRegex(R"(The output('s picture)? holds [0-2]\.[0-9] s of (the )?[56]\.[0-9] s|)"
                              R"(FFmpeg did not finish writing the output: it lacks the byte that ends it)"));
}

INSTANTIATE_TEST_SUITE_P(Converting, ARunKilledPartOfTheWay,
                         testing::Values(KilledRun{"TheoraIntoDv", theoraClip, "DV PAL [.dv]"},
                                         KilledRun{"Mp4IntoDv", plainClip, "DV PAL [.dv]"},
                                         KilledRun{"RawPictureIntoDv", rawPicture, "DV PAL [.dv]"},
                                         KilledRun{"JumpingSoundIntoDv", steppingBackOgg, "DV PAL [.dv]"},
                                         KilledRun{"CameraAviIntoGif", cameraAvi, "Animated GIF [.gif]"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// An ffmpeg whose writing run may write no more than a number of kilobytes and tells none of its counts. A write
/// that begins past them kills it, as a kill between two writes leaves a file whose header the muxer never finished;
/// one that reaches past them is cut short, as a kill within the one write of a file that fits in ffmpeg's buffer
/// leaves it behind a finished header.
TEST_F(Converting, AFileThatItsWriterLeftUnfinishedFailsWithoutItsCounts)
{
    const auto cutAt = [](int kilobytes) {
        return makeScript(QString("cut at %1").arg(kilobytes), QString(R"sh(
            for out; do :; done
            case "$out" in /proc/*/fd/*) ;; *) exec '%1' "$@" ;; esac
            exec 3>&2 2>/dev/null
            (ulimit -f %2; exec '%1' "$@") 2>&1 >/dev/null |
                grep -v -E 'muxed|bytes written|bytes read|frames decoded|samples decoded' >&3
            exit 0)sh")
                                                                   .arg(testFFmpeg())
                                                                   .arg(kilobytes)
                                                                   .toUtf8());
    };
    const QString jumping = makeClip("jumping.ogv", jumpingSound(6));
    const std::tuple<int, const char*, const char*> cases[]{
        {100, "FLAC [.flac]", "FFmpeg did not finish writing the output: its header counts no samples"},
        {100, "MP3 [.mp3]",
         "FFmpeg did not finish writing the output: its (last frame is cut short|first frame counts)"},
        {100, "Animated GIF [.gif]", "FFmpeg did not finish writing the output: it lacks the byte that ends it"},
        {300, "WAV [.wav]", "FFmpeg did not finish writing the output: its header states no size"},
    };
    for (const auto& [kilobytes, preset, reason] : cases) {
        preferences.SelectedFFmpegBinary = cutAt(kilobytes);
        const JobPtr job = makeJob(jumping, preset);
        batch.add(job);
        SCOPED_TRACE(preset);
        ASSERT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
        EXPECT_THAT(errorLogs.last().toStdString(), ContainsRegex(reason));
    }
}

/// An ffmpeg whose only progress line, its first, shows nothing written, and that never says that the output is empty,
/// as a run killed before it told more leaves it: what the file holds decides, and one that holds its header alone
/// fails, with or without ffmpeg's counts.
TEST_F(Converting, AProgressLineThatShowsNothingWrittenYieldsToWhatTheFileHolds)
{
    // The limit goes before the output's name.
    const auto writer = [](const QString& name, const QString& limit, const QString& filter) {
        return makeScript(name, QString(R"sh(
            for out; do :; done
            case "$out" in /proc/*/fd/*) ;; *) exec '%1' "$@" ;; esac
            n=$#; i=0
            for word; do i=$((i + 1)); [ $i -eq $n ] && set -- "$@" %2; set -- "$@" "$word"; done
            shift $n
            echo 'size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A' >&2
            exec 3>&1
            '%1' -nostats "$@" 2>&1 1>&3 3>&- | grep -v -E 'size=|Output file is empty' | %3 >&2
            exit 0)sh")
                                    .arg(testFFmpeg(), limit, filter)
                                    .toUtf8());
    };
    const QString withoutCounts = "grep -v -E 'muxed|bytes written|bytes read|frames decoded|samples decoded'";
    const QString song = makeClip("song.mp3", {.seconds = 3, .picture = ""});
    const std::tuple<QString, const char*, const char*, Outcome, const char*> cases[]{
        {"", "MPEG PS Container [.ps]", "", Ready, ""},
        {"", "WAV [.wav]", "", Ready, ""},
        // ffmpeg writes the header of a WAV alone where it is to write no frame of the sound.
        {"-frames:a 0", "WAV [.wav]", "", Failed, "FFmpeg wrote no packet into the output"},
        {"-frames:a 0", "WAV [.wav]", "counted", Failed, "The output holds no sound"},
    };
    for (const auto& [limit, preset, counted, outcome, reason] : cases) {
        preferences.SelectedFFmpegBinary = writer(QString("writes %1 %2").arg(limit, counted), limit,
                                                  QString(counted).isEmpty() ? withoutCounts : "cat");
        const JobPtr job = makeJob(song, preset);
        batch.add(job);
        SCOPED_TRACE(QString("%1 %2 %3").arg(limit, preset, counted).toStdString());
        ASSERT_EQ(convert(job), outcome) << job->EncodeTerminalOutput;
        if (outcome == Failed) {
            EXPECT_THAT(errorLogs.last().toStdString(), ContainsRegex(reason));
        }
    }
}

/// Streams that the line pads to the job's end are as long as the job asks, whatever they hold: without ffmpeg's counts
/// and its word that the source is damaged, the source's own packets tell that it ended early.
TEST_F(Converting, WithoutCountsAPaddedOutputIsHeldToTheSourcesOwnPackets)
{
    preferences.SelectedFFmpegBinary =
        writerWithout("silent", "packets muxed|bytes written|partial file|corrupt|Invalid|Error while");
    const QString camera = makeClip("camera.avi", {.seconds = 2, .size = "160x120"});
    const QString phone =
        makeClip("phone.mp4", {.seconds = 6, .size = "160x120", .options = {"-movflags", "+faststart"}});
    QFile(phone).resize(QFileInfo(phone).size() / 3);
    const std::tuple<QString, Outcome, const char*> cases[]{
        {camera, Ready, ""},
        {phone, Failed, R"(The source's packets last [0-3]\.[0-9] s of the 6\.0 s that it claims)"},
        // Its packets last longer than its clock claims.
        {takesJoined("takes.ts"), Failed,
         R"(The output('s picture)? holds 1\.[0-9] s of the 2\.[0-9] s that the source's packets (of it )?last)"},
    };
    for (const auto& [source, outcome, reason] : cases) {
        const JobPtr job = makeJob(source, "DV PAL [.dv]");
        batch.add(job);
        SCOPED_TRACE(source.toStdString());
        ASSERT_EQ(convert(job), outcome) << job->EncodeTerminalOutput;
        if (outcome == Failed) {
            EXPECT_THAT(errorLogs.last().toStdString(), ContainsRegex(reason));
        }
    }
}

TEST_F(Converting, WhatThisFFmpegLacksIsRefusedBeforeAnythingRuns)
{
    // A build of the user's own, which lacks a filter. No build of Debian's has libxavs.
    preferences.SelectedFFmpegBinary =
        makeScript("own/ffmpeg", QString(R"(if [ "$2" = -filters ]; then "%1" "$@" | grep -v ' vignette ';)"
                                         R"( else exec "%1" "$@"; fi)")
                                     .arg(testFFmpeg())
                                     .toUtf8());
    const JobPtr avs = makeJob(makeClip("a.mov"), "AVS [.cavs]");
    batch.add(avs);
    const JobPtr vignette = addJob("b.mov");
    vignette->EncodeFilterObjects.push_back(newFilter(FilterKind::Vignette));

    for (const JobPtr& job : {avs, vignette})
        scheduler.PrepareJob(job);
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_THAT(messages,
                ElementsAre("This FFmpeg cannot write AVS video.", "This FFmpeg lacks a filter that the job needs."));
    EXPECT_EQ(avs->status, JobStatus::Idle);
    EXPECT_EQ(vignette->status, JobStatus::Idle);
    EXPECT_THAT(outcomes, IsEmpty());
    EXPECT_THAT(namesIn(outputFolder), IsEmpty());
}

// A copy that the line refuses as it is built never runs: it ends at once, with the refusal on its row.
TEST_F(Converting, ACopyRefusedBeforeItsRunEndsAtOnceWithItsReason)
{
    const JobPtr job = addJobFor(makeClip("a.mov", {.seconds = 1, .size = "160x120"}), "DV PAL [.dv]");
    job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
    job->EncodeAudioStreamsObjects.at(0).codec = Stored::PassThru;
    EXPECT_EQ(convert(job), Abandoned);
    ASSERT_TRUE(job->StatusRefusal.has_value());
    EXPECT_EQ(job->StatusRefusal->text, "A .dv file holds DVVIDEO video alone.");
    EXPECT_THAT(messages, ElementsAre(job->StatusRefusal->text));
    EXPECT_THAT(outcomes, IsEmpty());
    EXPECT_THAT(namesIn(outputFolder), IsEmpty());
}

TEST_F(Converting, AnOutputWithNothingInItIsAFailure)
{
    const JobPtr job = addJob("a.mov");
    job->EncodeGeneralObject.EncodeOption_Customdecodeoptions = "-ss 60";
    EXPECT_EQ(convert(job), Failed) << job->EncodeTerminalOutput;
    EXPECT_THAT(namesIn(outputFolder), IsEmpty());
}

TEST_F(Converting, AFailureSparesFilesThatItDidNotWrite)
{
    const JobPtr job = addJob("a.mov");
    QFile::remove(job->sourcePath);
    QObject::connect(&scheduler, &Scheduler::runStarted, [&] {
        makeFile("out/a.mp4", "came first");
        job->outputFile = makeFile("out/renamed.mp4", "precious");
    });

    ASSERT_EQ(convert(job), Failed);
    EXPECT_THAT(namesIn(outputFolder), ElementsAre("a.mp4", "renamed.mp4"));
}

TEST_F(Converting, AStoppedOutputIsPlayableOrGone)
{
    const JobPtr job = addSlowJob("a.mov");
    for (const bool deletes : {true, false}) {
        preferences.PrefDeleteTargetFile = deletes;
        job->Encoding_Progress = 0;
        scheduler.PrepareJob(job);
        ASSERT_TRUE(waitForProgress(job));
        scheduler.startOrStop(job);
        scheduler.startOrStop(job);

        EXPECT_EQ(nextOutcome(), Canceled);
        EXPECT_EQ(job->status, JobStatus::Idle);
        EXPECT_EQ(namesIn(outputFolder).isEmpty(), deletes);
    }
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "h264 aac");
}

TEST_F(Converting, AFinishedOutputIsDatedShownAndHandedOver)
{
    preferences.PrefKeepDate = true;
    preferences.PrefAddToiTunes = true;
    preferences.PrefPlayNotification = true;
    preferences.PrefAfterFinished = AfterFinished::ShowFile;
    const JobPtr job = addJob("a.mov");
    const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    QFile source(job->sourcePath);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && source.setFileTime(longAgo, QFileDevice::FileModificationTime));

    ASSERT_EQ(convert(job), Ready);
    EXPECT_EQ(QFileInfo(job->outputFile).lastModified(), longAgo);
    EXPECT_THAT(desktop.notifications, ElementsAre(Notification{"Ready", job->outputFile}));
    EXPECT_THAT(desktop.revealed, ElementsAre(job->outputFile));
    EXPECT_THAT(desktop.addedToMusic, ElementsAre(job->outputFile));
    EXPECT_EQ(beeps, 1);
}

TEST_F(Converting, ANameThatIsNotUtf8IsConvertedUnderItsOwnBytes)
{
    const JobPtr job = addJobFor(renameToBytes(makeClip("in/cafe.mov", {.seconds = 2}), "caf\xe9.mov"));
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_THAT(byteNamesIn(outputFolder), ElementsAre("caf\xe9.mp4", "caf\xe9_0.mp4"));
    EXPECT_EQ(bytesOfPath(job->outputFile), QFile::encodeName(outputFolder) + "/caf\xe9_0.mp4");
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "h264 aac");

    // A stop takes away the partial file itself, and not only the link that ffmpeg wrote it through.
    job->EncodeGeneralObject.EncodeOption_Customdecodeoptions = "-re -stream_loop 300";
    job->Encoding_Progress = 0;
    scheduler.PrepareJob(job);
    ASSERT_TRUE(waitForProgress(job));
    scheduler.startOrStop(job);
    EXPECT_EQ(nextOutcome(), Canceled);
    EXPECT_THAT(byteNamesIn(outputFolder), ElementsAre("caf\xe9.mp4", "caf\xe9_0.mp4"));
}

/// A user of this computer for as long as it lives, with no home and no way to log in.
class LocalUser {
public:
    LocalUser() : m_name(QString("tovicut-other-%1").arg(::getpid()))
    {
        if (runAndWait("/usr/sbin/useradd", {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", m_name})
                .exitCode
            == 0) {
            if (const passwd* entry = ::getpwnam(m_name.toUtf8().constData()))
                m_id = entry->pw_uid;
        }
    }
    ~LocalUser()
    {
        if (m_id)
            runAndWait("/usr/sbin/userdel", {m_name});
    }
    LocalUser(const LocalUser&) = delete;
    LocalUser& operator=(const LocalUser&) = delete;

    [[nodiscard]] std::optional<uid_t> id() const { return m_id; }

    /// A shell command that runs `command` as this user.
    [[nodiscard]] QString running(const QString& command) const
    {
        return QString("setpriv --reuid=%1 --regid=%1 --clear-groups %2").arg(*m_id).arg(command);
    }

private:
    QString m_name;
    std::optional<uid_t> m_id;
};

// Another user who may write the output folder puts a link to one of our files at the output's name, after the
// program has chosen that name and before ffmpeg opens it.
TEST_F(Converting, AnotherUserOfTheOutputFolderCannotHaveAFileOfOursWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only the superuser can make a second user.";
    const LocalUser other;
    ASSERT_TRUE(other.id().has_value());
    // Shared as a group's folder is, outside the scratch home, which only we may enter.
    const QTemporaryDir shared(QDir::rootPath() + "tmp/tovicut-shared-XXXXXX");
    ASSERT_TRUE(shared.isValid());
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther));
    const QString folder = shared.filePath("out");
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02777), 0);
    const QString ours = shared.filePath("ours.txt");
    ASSERT_TRUE(writeFileSafely(ours, "precious"));
    const QString refused = scratchPath("refused");

    const QString plant = other.running(QString("ln -s '%1' '%2/a.mp4'").arg(ours, folder));
    const QString plantInside =
        QString("for inside in '%1'/.tovicut-*; do %2 2>/dev/null || echo \"$inside\" >>'%3'; done")
            .arg(folder, other.running(QString("ln -s '%1' \"$inside/a.mp4\"").arg(ours)), refused);
    preferences.SelectedFFmpegBinary =
        makeScript("ffmpeg", QString("case \"$*\" in *\" -y /proc/\"*) %1; %2;; esac\nexec '%3' \"$@\"")
                                 .arg(plant, plantInside, testFFmpeg())
                                 .toUtf8());
    const JobPtr job = addJob("a.mov");
    job->destinationPath = folder;

    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput;
    EXPECT_TRUE(contentOf(ours) == "precious") << "It holds " << QFileInfo(ours).size() << " bytes.";
    EXPECT_EQ(job->outputFile, folder + "/a.mp4");
    EXPECT_TRUE(QFileInfo(job->outputFile).isFile() && !QFileInfo(job->outputFile).isSymLink());
    EXPECT_EQ(ffprobe(job->outputFile).codecs(), "h264 aac");
    // The link inside the private folder could not be made, and the folder has gone.
    EXPECT_THAT(contentOf(refused).toStdString(), ContainsRegex("^[^\n]*/\\.tovicut-[^*/\n]{6}\n$"));
    EXPECT_THAT(namesIn(folder), ElementsAre("a.mp4"));
}

} // namespace
} // namespace tovicut
