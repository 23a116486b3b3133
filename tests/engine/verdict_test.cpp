#include "running_batch.h"

#include "support/programs.h"
#include "support/read_back.h"

#include "model/stored_text.h"

#include <QFile>

#include <array>
#include <functional>

namespace tovicut {
namespace {

using enum Outcome;
using testing::ContainsRegex;
using testing::Not;

/// An Ogg's pages, each whole: its header, its table of segments and what they hold.
std::vector<QByteArray> oggPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot read " + path).toStdString());
    const QByteArray bytes = file.readAll();
    std::vector<QByteArray> pages;
    constexpr qsizetype headerBytes = 27;
    for (qsizetype at = 0; at + headerBytes <= bytes.size();) {
        const auto segments = static_cast<std::uint8_t>(bytes[at + 26]);
        qsizetype size = headerBytes + segments;
        for (int segment = 0; segment < segments; ++segment)
            size += static_cast<std::uint8_t>(bytes[at + headerBytes + segment]);
        pages.push_back(bytes.mid(at, size));
        at += size;
    }
    return pages;
}

qint64 granuleOf(const QByteArray& page)
{
    qint64 granule = 0;
    for (int byte = 7; byte >= 0; --byte)
        granule = (granule << 8) | static_cast<std::uint8_t>(page[6 + byte]);
    return granule;
}

/// Sets a page's granule position and the checksum that covers it.
void setGranule(QByteArray& page, qint64 granule)
{
    for (int byte = 0; byte < 8; ++byte)
        page[6 + byte] = static_cast<char>((granule >> (8 * byte)) & 0xFF);
    for (int byte = 22; byte < 26; ++byte)
        page[byte] = 0;
    std::uint32_t crc = 0;
    for (const char each : page) {
        crc ^= static_cast<std::uint32_t>(static_cast<std::uint8_t>(each)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ 0x04C11DB7U : crc << 1;
    }
    for (int byte = 0; byte < 4; ++byte)
        page[22 + byte] = static_cast<char>((crc >> (8 * byte)) & 0xFF);
}

/// A camera's Ogg: Theora from 0.033 s beside Vorbis at 48 kHz whose packets are stamped from -4.3 s on, though the
/// stream states its start as 0. Its first page of sound holds 5.4 s of packets and states where the sound is by 4.3 s
/// short of where they end, as the camera's does.
QString makeCamerasOgg(const QString& name, double seconds)
{
    const QString sound = scratchPath("camera-sound.ogg");
    const QString picture = scratchPath("camera-picture.ogv");
    const QString length = QString::number(seconds);
    runFFmpeg({"-f", "lavfi", "-t", length, "-i", "sine=frequency=440:sample_rate=48000", "-ac", "2", "-c:a",
               "libvorbis", "-q:a", "0", "-page_duration", "20000000", sound});
    runFFmpeg({"-f", "lavfi", "-t", length, "-i", "testsrc2=size=160x120:rate=30000/1001", "-c:v", "libtheora",
               "-output_ts_offset", "0.0333667", picture});
    std::vector<QByteArray> sounds = oggPages(sound);
    constexpr qint64 hiddenSamples = 206'400;
    const auto firstOfSound = std::ranges::find_if(sounds, [](const QByteArray& page) { return granuleOf(page) > 0; });
    if (firstOfSound == sounds.end() || granuleOf(*firstOfSound) <= hiddenSamples)
        throw std::runtime_error("The sound's first page is too short");
    setGranule(*firstOfSound, granuleOf(*firstOfSound) - hiddenSamples);

    // The pages that begin a stream come first, then each stream's headers, then the rest in turns.
    const auto split = [](const std::vector<QByteArray>& pages) {
        std::array<std::vector<QByteArray>, 3> parts;
        for (const QByteArray& page : pages) {
            const bool begins = (static_cast<std::uint8_t>(page[5]) & 2) != 0;
            parts[begins ? 0 : granuleOf(page) == 0 && parts[2].empty() ? 1 : 2].push_back(page);
        }
        return parts;
    };
    const auto pictures = split(oggPages(picture));
    const auto sound3 = split(sounds);
    QByteArray joined;
    for (int part = 0; part < 2; ++part) {
        for (const auto* pages : {&pictures[part], &sound3[part]}) {
            for (const QByteArray& page : *pages)
                joined += page;
        }
    }
    const std::vector<QByteArray>& a = pictures[2];
    const std::vector<QByteArray>& b = sound3[2];
    for (std::size_t i = 0, j = 0; i < a.size() || j < b.size();) {
        const bool takesPicture = j >= b.size() || (i < a.size() && i * b.size() <= j * a.size());
        joined += takesPicture ? a[i++] : b[j++];
    }
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(joined) != joined.size())
        throw std::runtime_error(("Cannot write " + path).toStdString());
    return path;
}

using Verdicts = RunningBatch;

/// One job of a shape that the verdict once judged wrongly: what it must end as, and what it must say. A job whose line
/// may yet learn to write it whole may end either way, but is done only where a player plays all of it.
struct VerdictCase {
    const char* name;
    std::function<JobPtr(Verdicts&)> job;
    std::optional<Outcome> outcome;
    const char* said; ///< A pattern of what the error log says where it fails
    bool kept;        ///< Whether a failed job's output is there afterwards, with that preference at its default
    double plays = 0; ///< How long each stream of a job that is done plays, read back; 0 for no check
    /// How far from the file's start each of its streams begins, read back. ASF's begins at the first packet of WMA,
    /// and a decoder gives out nothing for that and the next.
    double startsWithin = 0.05;
};

/// 4 s of Matroska whose timestamps jump 26 s at 2 s, as where a recorder's clock was set while it ran.
QString jumpingMatroska()
{
    return makeClip("jumping.mkv", {.seconds = 4,
                                    .size = "160x120",
                                    .options = {"-vf", R"(setpts=if(gte(T\,2)\,PTS+26/TB\,PTS))", "-af",
                                                R"(asetpts=if(gte(T\,2)\,PTS+26/TB\,PTS))", "-fps_mode", "passthrough",
                                                "-c:v", "libx264", "-c:a", "libvorbis"}});
}

/// The job's first sound is taken from `voice`, a WAV of mono PCM at 48 kHz.
void soundFrom(batchObject& job, const QString& voice, int seconds)
{
    AudioObject& sound = job.EncodeAudioStreamsObjects.front();
    sound.ExternalFile = voice;
    sound.AudioExternalFileDisplay = QFileInfo(voice).fileName();
    sound.ExternalSeconds = seconds;
    sound.ExternalaudioStreams = "Stream #0:0: Audio: pcm_s16le, 48000 Hz, mono, s16, 768 kb/s\n";
    sound.streamID = 0;
}

/// An ffmpeg whose muxer places the sound of an output named "late" half a second after the picture, which the source
/// begins with: the ffmpeg under test, or `real`.
QString placingLateFFmpeg(const QString& real = testFFmpeg())
{
    return makeScript("placing-late", QString(R"(n=$#; i=0
for word; do
    i=$((i + 1))
    case "$word" in */late.mp4|*/late.mkv|*/late.ts|*/late.flv|*/late.ogg|*/late.mpg|*/late.avi|*/makeisotemp0.vob)
        [ $i -eq $n ] && set -- "$@" -bsf:a 'setts=ts=PTS+0.5/TB';;
    esac
    set -- "$@" "$word"
done
shift $n
exec '%1' "$@")")
                                          .arg(real)
                                          .toUtf8());
}

void trimFrom2To5(batchObject& job)
{
    job.EncodeTrimming = true;
    job.EncodeTrimmingStart = "00:00:02";
    job.EncodeTrimmingStartFrame = "0";
    job.EncodeTrimmingStop = "00:00:05";
    job.EncodeTrimmingStopFrame = "0";
}

/// Each shape of job, a test of its own, so that they run side by side: as one they took 190 s of a busy suite. Each
/// makes what it needs as it runs.
std::vector<VerdictCase> everyShape()
{
    const auto jumpingBeside = [](Verdicts& test, const std::function<void(batchObject&)>& setting) {
        const JobPtr job = test.addJobFor(jumpingMatroska(), "Matroska Container [.mkv]");
        setting(*job);
        return job;
    };
    const auto placedLate = [](Verdicts& test, const char* preset) {
        test.preferences.SelectedFFmpegBinary = placingLateFFmpeg();
        return test.addJobFor(makeClip("late.mov", {.seconds = 3, .size = "160x120"}), preset);
    };
    const char* soundLate =
        R"(The output's sound begins 0\.5 s after the rest, where the source's begins 0\.0 s after it)";
    return {
        // Its MP4 holds every packet of the sound, and its edit list hides the first 4.3 s of them.
        {"a camera's Ogg into MP4",
         [](Verdicts& test) { return test.addJobFor(makeCamerasOgg("camera.ogv", 8.3), "H264 Main Profile [.mp4]"); },
         std::nullopt, R"(sound holds 8\.[2-3] s, but the file's edit list hides its first 4\.[0-3] s)", false, 8.2},
        {"a sound stamped from before 0 into M4A",
         [](Verdicts& test) {
             return test.addJobFor(makeClip("stepping.ogg", {.seconds = 8.2,
                                                             .picture = "",
                                                             .sounds = {"sine=sample_rate=44100"},
                                                             .options = {"-c:a", "libvorbis", "-bsf:a",
                                                                         "setts=ts='PTS-floor(N/40)*20000'"}}),
                                   "AAC [.m4a]");
         },
         std::nullopt, R"(sound holds 8\.[1-2] s, but the file's edit list hides its first 0\.[4-5] s)", false, 8.2},
        // AC3 takes 32 kHz for 22.05 kHz, as ffmpeg's report of the output says, and the sound is counted at that.
        {"a sound of 22.05 kHz into AC3 in MPEG TS",
         [](Verdicts& test) {
             const JobPtr job = test.addJobFor(
                 makeClip("low.mkv",
                          {.seconds = 3, .size = "160x120", .sounds = {"sine=frequency=440:sample_rate=22050"}}),
                 "MPEG TS Container [.ts]");
             job->EncodeAudioStreamsObjects.front().sampelrate = Stored::Original;
             return job;
         },
         Ready, "", true, 3},
        {"a Matroska file whose clock jumps 26 s", [=](Verdicts& test) { return jumpingBeside(test, [](auto&) {}); },
         Failed, R"(timestamps run for (29|30)\.[0-9] s)", false},
        {"the same with a title of the user's own",
         [=](Verdicts& test) {
             return jumpingBeside(test, [](batchObject& job) {
                 job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-metadata title=x";
             });
         },
         Failed, R"(timestamps run for (29|30)\.[0-9] s)", false},
        {"the same beside a sound of another file",
         [=](Verdicts& test) {
             return jumpingBeside(test, [](batchObject& job) {
                 soundFrom(job, makeClip("voice.wav", {.seconds = 4, .picture = ""}), 4);
             });
         },
         Failed, R"(timestamps run for (29|30)\.[0-9] s)", false},
        // Where no index of the file tells, its first frames do. AVI keeps no start of a sound, which plays in step.
        {"a sound placed 0.5 s after its picture in MP4",
         [=](Verdicts& test) { return placedLate(test, "H264 Main Profile [.mp4]"); }, Failed, soundLate, false},
        {"a sound placed 0.5 s after its picture in Matroska",
         [=](Verdicts& test) { return placedLate(test, "Matroska Container [.mkv]"); }, Failed, soundLate, false},
        {"a sound placed 0.5 s after its picture in MPEG TS",
         [=](Verdicts& test) { return placedLate(test, "MPEG TS Container [.ts]"); }, Failed, soundLate, false},
        {"a sound placed 0.5 s after its picture in FLV",
         [=](Verdicts& test) { return placedLate(test, "FLV Container [.flv]"); }, Failed, soundLate, false},
        {"a sound placed 0.5 s after its picture in Ogg",
         [=](Verdicts& test) { return placedLate(test, "OGG Container [.ogg]"); }, Failed, soundLate, false},
        {"a sound placed 0.5 s after its picture in MPEG",
         [=](Verdicts& test) { return placedLate(test, "MPEG Container [.mpg]"); }, Failed, soundLate, false},
        {"a sound placed 0.5 s after its picture in AVI",
         [=](Verdicts& test) { return placedLate(test, "AVI Container [.avi]"); }, Ready, "", true, 3},
        // A decoder of WMA gives out nothing for the first packet that it reads, so that a trim's sound is heard from
        // 46 ms after its picture at 44.1 kHz, and in step with it: a packet of the output's own sound is no fault.
        {"a trim into ASF, whose WMA is heard from its second packet",
         [](Verdicts& test) {
             const QString stepping = makeClip(
                 "stepping.ogv", {.seconds = 6,
                                  .size = "160x120",
                                  .rate = "30",
                                  .sounds = {"sine=sample_rate=44100"},
                                  .options = {"-c:v", "libtheora", "-c:a", "libvorbis", "-bsf:a",
                                              "setts=ts=PTS-floor(N/8)*4410", "-bsf:v", "setts=ts=PTS-floor(N/40)*6"}});
             const JobPtr job = test.addJobFor(stepping, "ASF Container [.asf]");
             trimFrom2To5(*job);
             job->EncodeAudioStreamsObjects.front().sampelrate = Stored::Original;
             return job;
         },
         Ready, "", true, 3, 0.1},
        // AVI times its frames as they are decoded: H.264 with B-frames is shown from its third, 0.067 s after its
        // sound, and so is the output's picture.
        {"an AVI of H.264 with B-frames into FLV",
         [](Verdicts& test) {
             return test.addJobFor(makeClip("b-frames.avi", {.seconds = 3,
                                                             .size = "160x120",
                                                             .rate = "30",
                                                             .options = {"-c:v", "libx264", "-bf", "2", "-x264-params",
                                                                         "b-adapt=0", "-c:a", "aac"}}),
                                   "FLV Container [.flv]");
         },
         Ready, "", true, 3, 0.12},
        // The program's own WMA begins two packets before its picture, at -0.085 s. A copy of it is moved on by that
        // with everything else,
        // and the picture, encoded at a constant rate, begins with two copies of its first frame, in step with a
        // sound that a decoder gives out from its third packet on.
        {"a copy of WMA that begins before its picture, into ASF",
         [](Verdicts& test) {
             const JobPtr job = test.addJobFor(
                 makeClip("wma.asf", {.seconds = 3,
                                      .size = "160x120",
                                      .options = {"-c:v", "wmv2", "-c:a", "wmav2", "-af", "asetpts=PTS-2048/SR/TB",
                                                  "-avoid_negative_ts", "disabled"}}),
                 "ASF Container [.asf]");
             job->EncodeAudioStreamsObjects.front().codec = Stored::PassThru;
             return job;
         },
         Ready, "", true, 3, 0.1},
        // An MP4's edit hides the AAC encoder's first 1024 samples, 64 ms at 16 kHz. ASF keeps no such edit, and its
        // copy plays them first, as silence, with the picture 64 ms on, in step with the rest of the sound.
        {"a copy of AAC at 16 kHz out of MP4 into ASF",
         [](Verdicts& test) {
             const JobPtr job = test.addJobFor(makeClip("low.mp4", {.seconds = 3,
                                                                    .size = "160x120",
                                                                    .sounds = {"sine=frequency=300:sample_rate=16000"},
                                                                    .options = {"-c:v", "libx264", "-c:a", "aac"}}),
                                               "ASF Container [.asf]");
             job->EncodeAudioStreamsObjects.front().codec = Stored::PassThru;
             return job;
         },
         Ready, "", true, 3, 0.1},
        // ffmpeg's muxer shows a copied picture that came without a time at its decoding time. Of a B-frame decoded
        // ahead of its showing, that is the time of the frame before it, which a player shows in its place. Where the
        // probe read that, the copy is refused before the run; of a file too large for it to read whole, it is not.
        {"a copy of H.264 out of MPEG PS whose B-frame decoded ahead has no time, into MP4",
         [](Verdicts& test) {
             const JobPtr job = test.addJobFor(
                 makeProgramStreamWithUntimedPicture("untimed.vob", Untimed::DecodedAhead), "H264 Main Profile [.mp4]");
             job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
             job->PictureTimesTaken = false;
             return job;
         },
         Failed, R"(picture shows 1 of its 50 frames at the time of another frame.*Choose a video codec)", false},
        // One decoded as it is shown belongs at its decoding time, and plays in its place.
        {"the same of a B-frame decoded as it is shown",
         [](Verdicts& test) {
             const JobPtr job =
                 test.addJobFor(makeProgramStreamWithUntimedPicture("untimed.vob", Untimed::ShownAsDecoded),
                                "H264 Main Profile [.mp4]");
             job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
             return job;
         },
         Ready, "", true, 2},
        // Short, it goes as a failed output's preference says, and nothing calls it whole. Which shortfall is told
        // first
        // depends on how far ffmpeg's last counts had come, so either stream's or the whole output's may be named.
        {"an output that ffmpeg gave up on, short",
         [](Verdicts& test) {
             // ffmpeg 5 gives up on it after it has written the first second of the source, as on a camera's sound
             // that it cannot decode.
             test.preferences.SelectedFFmpegBinary = makeScript("giving-up", QString(R"(for out; do :; done
case "$out" in */short.mp4) '%1' -t 1 "$@" || exit; echo "Error while decoding stream #0:1: Invalid argument" >&2; exit 69;;
esac
exec '%1' "$@")")
                                                                                 .arg(testFFmpeg())
                                                                                 .toUtf8());
             return test.addJob("short.mov", {.seconds = 3, .size = "160x120"});
         },
         Failed,
         R"(exit status 69\..*Read back, the output is not whole: The output('s sound|'s picture)? holds 1\.[0-9] s)",
         false},
    };
}

struct EachShape : RunningBatch, testing::WithParamInterface<VerdictCase> {};

TEST_P(EachShape, IsJudgedByWhatTheFileHoldsAsItPlays)
{
    const VerdictCase& each = GetParam();
    preferences.SelectedFFmpegBinary = testFFmpeg();
    errorLogs.clear();
    const JobPtr job = each.job(*this);
    const Outcome outcome = convert(job);
    if (each.outcome) {
        EXPECT_EQ(outcome, *each.outcome) << each.name << '\n' << job->EncodeTerminalOutput.right(3000);
    }
    const std::string logged = errorLogs.join('\n').toStdString();
    EXPECT_THAT(logged, Not(ContainsRegex("may still be whole"))) << each.name;
    if (outcome == Failed) {
        EXPECT_THAT(logged, ContainsRegex(each.said)) << each.name;
        EXPECT_EQ(QFileInfo::exists(job->outputFile), each.kept) << each.name;
        return;
    }
    ASSERT_EQ(outcome, Ready) << each.name;
    const ReadBack read = readBack(job->outputFile);
    for (const ReadStream& stream : read.streams) {
        if (stream.kind != "video" && stream.kind != "audio")
            continue;
        EXPECT_NEAR(stream.seconds, each.plays, 0.15) << each.name << ' ' << stream.kind.toStdString();
        EXPECT_NEAR(stream.start, 0, each.startsWithin) << each.name << ' ' << stream.kind.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Verdicts, EachShape, testing::ValuesIn(everyShape()),
                         [](const testing::TestParamInfo<VerdictCase>& shape) { return testNameOf(shape.param.name); });

// A trim begins where a player that seeks to its start meets the source, and a join where its first source begins: a
// sound placed half a second after its picture there is out of step, and one that the source itself begins late, or
// stamps from before its clock, is not.
enum class TrimRun { Conversion, Merge, JoinedWholeFirst, JoinedSecond, CopyMerge, Dvd, UncountedDvd };

struct TrimInStep {
    const char* name;
    QString (*source)();
    TrimRun run;
    bool placesLate;
    Outcome outcome;
};

QString trimmedCamera()
{
    return makeCamerasOgg("camera.ogv", 8.3);
}

QString placedLate()
{
    return makeClip("late.mov", {.seconds = 6, .size = "160x120"});
}

QString takesJoinedWithCat()
{
    return makeTakesJoinedWithCat("takes.ts");
}

/// Each trim and join is a test of its own, so that they run side by side.
struct TrimsAndJoins : Verdicts, testing::WithParamInterface<TrimInStep> {};

TEST_P(TrimsAndJoins, BeginInStepWithWhereTheyBeginInTheirSource)
{
    const auto& [name, made, run, placesLate, outcome] = GetParam();
    const QString source = made();
    const QString other = makeClip("other.mov", {.seconds = 2, .size = "160x120"});
    preferences.SelectedFFmpegBinary = run == TrimRun::UncountedDvd ? placingLateFFmpeg(ffmpegWithoutCounts())
                                       : placesLate                 ? placingLateFFmpeg()
                                                                    : testFFmpeg();
    errorLogs.clear();
    batch.removeAll();
    const bool isDvd = run == TrimRun::Dvd || run == TrimRun::UncountedDvd;
    const char* preset = isDvd ? "VOB Container [.vob]" : "H264 Main Profile [.mp4]";
    // A source joined whole is not trimmed; joined second, it comes after the other clip.
    const bool joinsAfter = run == TrimRun::JoinedSecond;
    const bool joinsWhole = joinsAfter || run == TrimRun::JoinedWholeFirst;
    const JobPtr job = addJobFor(joinsAfter ? other : source, preset);
    if (run != TrimRun::CopyMerge && !joinsWhole)
        trimFrom2To5(*job);
    if (run == TrimRun::Conversion) {
        EXPECT_EQ(convert(job), outcome) << name << '\n' << job->EncodeTerminalOutput.right(3000);
    } else {
        const JobPtr second = addJobFor(run == TrimRun::CopyMerge || joinsAfter ? source : other, preset);
        // Each join writes a file of its own name.
        QDir(outputFolder).removeRecursively();
        QDir().mkpath(outputFolder);
        for (const JobPtr& each : {job, second})
            each->outputFile = outputFolder + "/late.mp4";
        if (run == TrimRun::Merge || joinsWhole)
            scheduler.StartComplexFilterMerge();
        else if (run == TrimRun::CopyMerge)
            scheduler.StartConcatMerge();
        else
            scheduler.StartMakeISO({.ISOOutputFile = outputFolder + "/disc.iso"});
        EXPECT_EQ(nextOutcome(), outcome) << name << '\n' << job->EncodeTerminalOutput.right(3000);
    }
    if (outcome == Failed) {
        EXPECT_THAT(
            errorLogs.join('\n').toStdString(),
            ContainsRegex(R"(The output's sound begins 0\.5 s after the rest, where the source's begins 0\.0 s)"))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, TrimsAndJoins,
    testing::Values(
        TrimInStep{"TheCamerasOggTrimmed", trimmedCamera, TrimRun::Conversion, false, Ready},
        TrimInStep{"ASoundThatBeginsLateTrimmedWhereBothPlay",
                   [] { return makeClip("begins late.mkv", {.seconds = 6, .size = "160x120", .soundStart = 0.5}); },
                   TrimRun::Conversion, false, Ready},
        TrimInStep{"ATrimWhoseSoundIsPlacedLate", placedLate, TrimRun::Conversion, true, Failed},
        TrimInStep{"TheCamerasOggTrimmedAndJoinedFirst", trimmedCamera, TrimRun::Merge, false, Ready},
        TrimInStep{"AJoinWhoseSoundIsPlacedLate", placedLate, TrimRun::Merge, true, Failed},
        TrimInStep{"AJoinByCopyingWhoseSoundIsPlacedLate", placedLate, TrimRun::CopyMerge, true, Failed},
        // Each take plays after the other, 6 s where the clock claims 18.
        TrimInStep{"TakesJoinedWithCatJoinedFirst", takesJoinedWithCat, TrimRun::JoinedWholeFirst, false, Ready},
        TrimInStep{"TakesJoinedWithCatJoinedSecond", takesJoinedWithCat, TrimRun::JoinedSecond, false, Ready},
        TrimInStep{"TheCamerasOggTrimmedADvdsFirstTitle", trimmedCamera, TrimRun::Dvd, false, Ready},
        TrimInStep{"ADvdTitleWhoseSoundIsPlacedLate", placedLate, TrimRun::Dvd, true, Failed},
        TrimInStep{"TheSameToldByAnFFmpegThatPrintsNoCounts", placedLate, TrimRun::UncountedDvd, true, Failed}),
    [](const testing::TestParamInfo<TrimInStep>& info) { return std::string(info.param.name); });

// ffmpeg tells the length of an ASF file from the latest stream's start on, which counts a sound that begins late
// twice: one typed to begin at 99999 s, after the picture's 4 s, was read as 200001 s with gaps, and failed.
TEST_F(Verdicts, ASoundTypedToBeginLongAfterThePictureIsDoneIntoAsfWhereItWasTyped)
{
    const JobPtr job = addJobFor(makeClip("talk.mp4", {.seconds = 4, .size = "160x120"}), "ASF Container [.asf]");
    soundFrom(*job, makeClip("voice.wav", {.seconds = 4, .picture = ""}), 4);
    job->EncodeAudioStreamsObjects.front().codec = "WMAV2";
    job->EncodeAudioStreamsObjects.front().AudioItOffset = "99999";
    ASSERT_EQ(convert(job), Ready) << job->EncodeTerminalOutput.right(3000);
    const ReadBack read = readBack(job->outputFile);
    ASSERT_EQ(read.ofKind("audio").size(), 1U);
    EXPECT_NEAR(read.ofKind("audio").front()->start, 99999, 0.05);
    EXPECT_NEAR(read.ofKind("audio").front()->seconds, 4, 0.1);
}

// A camera's Ogg, whole, and a Matroska file whose clock jumps, which plays a gap: the custom options that only tag the
// file or tell ffmpeg how to work, and a sound of another file as long as the source, free no stream of its rules.
struct UnchangedShape {
    const char* name;
    QString (*source)();
    const char* preset;
    Outcome alone;
};

const UnchangedShape unchangedShapes[] = {
    {"Camera", [] { return makeCamerasOgg("camera.ogv", 8.3); }, "Matroska Container [.mkv]", Ready},
    {"Jumping", jumpingMatroska, "Matroska Container [.mkv]", Failed},
};

/// A setting that changes nothing of the file; none at all for the job alone.
struct UnchangingSetting {
    const char* name;
    void (*apply)(batchObject&);
};

const UnchangingSetting unchangingSettings[] = {
    {"Alone", nullptr},
    {"BesideATitle",
     [](batchObject& job) { job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-metadata title=x"; }},
    {"BesideTwoThreads",
     [](batchObject& job) { job.EncodeGeneralObject.EncodeOption_CustomEncodeoptions = "-threads 2"; }},
    {"BesideASoundOfAnotherFile",
     [](batchObject& job) { soundFrom(job, makeClip("long voice.wav", {.seconds = 9, .picture = ""}), 9); }},
};

void PrintTo(const UnchangedShape& shape, std::ostream* out)
{
    *out << shape.name;
}

void PrintTo(const UnchangingSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

/// Each shape beside each setting is a test of its own, so that they run side by side.
struct SettingsThatChangeNothing : Verdicts,
                                   testing::WithParamInterface<std::tuple<UnchangedShape, UnchangingSetting>> {};

TEST_P(SettingsThatChangeNothing, OfTheFileLeaveItsVerdict)
{
    const auto& [shape, setting] = GetParam();
    const JobPtr job = addJobFor(shape.source(), shape.preset);
    if (setting.apply == nullptr) {
        ASSERT_EQ(convert(job), shape.alone) << shape.name;
        return;
    }
    setting.apply(*job);
    EXPECT_EQ(convert(job), shape.alone) << shape.name << " beside " << setting.name << '\n'
                                         << job->EncodeTerminalOutput.right(2000);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, SettingsThatChangeNothing,
                         testing::Combine(testing::ValuesIn(unchangedShapes), testing::ValuesIn(unchangingSettings)),
                         [](const testing::TestParamInfo<std::tuple<UnchangedShape, UnchangingSetting>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace
} // namespace tovicut
