// Every built-in preset on recordings of the shapes that cameras, phones and sound recorders leave, and on such
// recordings joined, cut short and mislabelled, each output judged by what its packets hold against what the source
// really holds (or, for one cut short, claims), within a few frames, and its picture by the frames that are no repeats
// of the one before. Each is counted against the program's verdict: right and Ready, wrong but Ready, whole but failed,
// rightly failed. Beside the recordings as they are, each is converted with every setting that moves the output's clock
// and that applies to it (copied timestamps, a sound of another file with an offset where the preset writes sound, a
// chosen rate where it writes a picture), with every stream copied rather than encoded, with its sound alone copied,
// and by ffmpegs that print no counts, print everything only once they have ended, print the bytes that they wrote but
// no stream's counts, or are killed part of the way by a wrapper that ends well. A row is a recording, with "+" and its
// setting where it has one. A preset whose line for a row is the line of another preset (the devices of one size, the
// copies into one container) is not run again: it is counted with that one's output and verdict. Not part of the tests,
// since it takes minutes; scripts/preset-sweep runs it in shards: [TOVICUT_TEST_FFMPEG=PATH] build/bench/preset_sweep
// [ROWS.tsv [ROWS [SHARD/SHARDS]]], where ROWS is a pattern of the names of the rows to try, such as "phone|takes|\\+",
// and SHARD/SHARDS takes every SHARDS-th of those rows from the SHARD-th (from 0) on. TOVICUT_SWEEP_PRESETS is a
// pattern of the presets to try and TOVICUT_SWEEP_JOBS the number of jobs that run at once. TOVICUT_SWEEP_KEEP names a
// folder into which each output is copied beside what ffmpeg and the verdict said of it.

#include "base/numbers.h"
#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "model/stored_text.h"
#include "platform/private_folder.h"
#include "presets/built_in_presets.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <set>
#include <utility>

using namespace tovicut;

namespace {

/// What becomes of a made file before it is converted, as files are joined, cut and recorded over.
enum class Shape {
    AsMade,
    Twice,         ///< Joined with a copy of itself, byte after byte, as two takes of one clock with `cat`
    CutTo70,       ///< Its first 70 % of bytes, as a copy that stopped
    CutTo30,       ///< Its first 30 %
    StoppedAt40,   ///< Its first 40 %, with the header that a recorder wrote for the whole
    HeadOfQuarter, ///< A header of its first quarter, before all of it
    Chained,       ///< Followed by another recording of other rates, with `cat`, as chained Oggs are
    Growing        ///< Its first fifth, to which the rest is added as the sweep runs, as a recorder still writing it
};

/// A recording, and how long its picture and its sound are. For a source that is whole, that is what it holds; for one
/// cut short, what its header claims, which a done output must hold.
struct Source {
    QString name;
    QStringList arguments; ///< For the system's ffmpeg, which makes the same files for every ffmpeg under test
    double pictureSeconds = 0;
    double soundSeconds = 0;
    Shape shape = Shape::AsMade;
    QStringList chained; ///< For `Shape::Chained`, the recording that follows
    /// Cut where no header claims a length, as an Ogg: what it holds is what is left, counted once it is made.
    bool holdsWhatIsLeft = false;
};

/// What a recording is converted with, beside its preset.
enum class Setting {
    None,
    CopiedTimestamps, ///< The advanced "Copy timestamps"
    LateSound,        ///< The sound of another file, of 3 s, half a second after the picture begins
    FarSound,         ///< The same, typed 99999 s after it, long past the job's end
    ChosenRate,       ///< 50 frames a second, which GXF, DV and the discs' formats do not take
    NoCounts,         ///< An ffmpeg that prints none of its counts at the end of a run
    LateCounts,       ///< One that says all it has to say only once it has ended, as a wrapper that holds it back
    BytesOnly,        ///< One that tells the bytes that it wrote, but nothing of each stream
    Killed,           ///< One killed part of the way, before its last lines, whose wrapper still ends well
    Copies,           ///< Every stream copied into the preset's container rather than encoded
    CopiedSound       ///< The sound copied as it is, the picture as the preset has it
};

constexpr std::array everySetting{Setting::None,       Setting::CopiedTimestamps, Setting::LateSound,
                                  Setting::FarSound,   Setting::ChosenRate,       Setting::NoCounts,
                                  Setting::LateCounts, Setting::BytesOnly,        Setting::Killed,
                                  Setting::Copies,     Setting::CopiedSound};

/// Whether the setting is an ffmpeg of its own, which leaves out or holds back what the real one says.
bool isWrapped(Setting setting)
{
    return setting == Setting::NoCounts || setting == Setting::LateCounts || setting == Setting::BytesOnly
           || setting == Setting::Killed;
}

QString nameOf(Setting setting)
{
    switch (setting) {
    case Setting::None: return {};
    case Setting::CopiedTimestamps: return "copyts";
    case Setting::LateSound: return "sound+0.5";
    case Setting::FarSound: return "sound+99999";
    case Setting::ChosenRate: return "50fps";
    case Setting::NoCounts: return "no counts";
    case Setting::LateCounts: return "late counts";
    case Setting::BytesOnly: return "bytes only";
    case Setting::Killed: return "killed";
    case Setting::CopiedSound: return "copied sound";
    case Setting::Copies: return "copy";
    }
    return {};
}

/// The length of the sound of another file that `Setting::LateSound` and `FarSound` put beside the picture.
constexpr double externalSeconds = 3;

std::vector<Source> recordings()
{
    const QString picture = "testsrc2=size=%1:rate=%2,format=yuv420p";
    const auto lavfi = [](const QString& source, double seconds) {
        return QStringList{"-f", "lavfi", "-t", numberText(seconds), "-i", source};
    };
    const QString stereo = "sine=frequency=440:sample_rate=48000,pan=stereo|c0=c0|c1=c0";
    const QString music = "sine=frequency=440:sample_rate=44100,pan=stereo|c0=c0|c1=c0";
    return {
        // Of variable rate, every ninth frame missing, and turned by its display matrix.
        {"phone.mp4",
         lavfi(picture.arg("640x360", "30") + R"(,select=not(eq(mod(n\,9)\,4)))", 4) + lavfi(stereo, 4.01)
             + QStringList{"-fps_mode", "vfr", "-c:v", "libx264", "-c:a", "aac", "-metadata:s:v:0", "rotate=90"},
         4, 4.01},
        {"camera.avi",
         lavfi(picture.arg("640x480", "30"), 4) + lavfi("sine=frequency=300:sample_rate=32000", 4)
             + QStringList{"-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le"},
         4, 4},
        {"camera.mpg",
         lavfi(picture.arg("720x576", "25"), 4) + lavfi(stereo, 3.9)
             + QStringList{"-c:v", "mpeg2video", "-b:v", "4M", "-c:a", "mp2", "-f", "vob", "-output_ts_offset", "0.52"},
         4, 3.9},
        {"camera.ogv",
         lavfi(picture.arg("640x480", "30"), 8.3) + lavfi("sine=frequency=500:sample_rate=44100", 8.3)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis"},
         8.3, 8.3},
        {"song.mp3", lavfi(music, 6) + QStringList{"-c:a", "libmp3lame", "-q:a", "2"}, 0, 6},
        {"take.wav", lavfi(stereo, 6) + QStringList{"-c:a", "pcm_s16le"}, 0, 6},
        {"voice.ogg", lavfi("sine=frequency=250:sample_rate=44100", 6) + QStringList{"-c:a", "libvorbis"}, 0, 6},

        // Joined, cut and mislabelled.
        {"takes.ts",
         lavfi(picture.arg("320x240", "25"), 6) + lavfi(stereo, 6) + QStringList{"-c:v", "libx264", "-c:a", "aac"}, 12,
         12, Shape::Twice},
        // The sound's timestamps step back 0.1 s every eighth packet, on pages of 80 ms, 45 times in all, as a camera's
        // do.
        {"jumping.ogv",
         lavfi(picture.arg("320x240", "30"), 8.3) + lavfi("sine=frequency=500:sample_rate=44100", 8.3)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis", "-bsf:a",
                           "setts=ts=PTS-floor(N/8)*4410", "-page_duration", "80000"},
         8.3, 8.3},
        {"subtitled.mkv",
         lavfi(picture.arg("320x240", "25"), 5) + lavfi(stereo, 5)
             + QStringList{"-i", "subtitles.srt", "-c:v", "libx264", "-c:a", "aac", "-c:s", "srt"},
         5, 5},
        {"voices.ogg", lavfi("sine=frequency=250:sample_rate=44100", 3) + QStringList{"-c:a", "libvorbis"}, 0, 6,
         Shape::Twice},
        {"quarter.mp3", lavfi(music, 1.35) + QStringList{"-c:a", "libmp3lame", "-q:a", "2"}, 0, 5.4,
         Shape::HeadOfQuarter},
        {"clip70.mp4",
         lavfi(picture.arg("640x360", "30"), 1.6) + lavfi(stereo, 1.6)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"},
         1.6, 1.6, Shape::CutTo70},
        {"clip30.mp4",
         lavfi(picture.arg("640x360", "30"), 1.6) + lavfi(stereo, 1.6)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"},
         1.6, 1.6, Shape::CutTo30},
        {"song70.mp3", lavfi(music, 5.4) + QStringList{"-c:a", "libmp3lame", "-q:a", "2"}, 0, 5.4, Shape::CutTo70},
        {"song30.mp3", lavfi(music, 5.4) + QStringList{"-c:a", "libmp3lame", "-q:a", "2"}, 0, 5.4, Shape::CutTo30},
        // Its header claims 10 s, which ffmpeg disregards for the length that the bytes tell: a done output holds
        // those.
        {"stopped.wav", lavfi(stereo, 10) + QStringList{"-c:a", "pcm_s16le"}, 0, 4, Shape::StoppedAt40},

        // Streams that disagree: tracks of different rates and lengths, a clock that starts late, no clock at all.
        {"growing.wav", lavfi(stereo, 5.4) + QStringList{"-c:a", "pcm_s16le"}, 0, 5.4, Shape::Growing},
        {"chained.ogg", lavfi(stereo, 3) + QStringList{"-c:a", "libvorbis"}, 0, 8.41, Shape::Chained,
         lavfi("sine=frequency=330:sample_rate=44100", 5.41) + QStringList{"-c:a", "libvorbis"}},
        {"commentary.mkv",
         lavfi(picture.arg("640x360", "25"), 5.4) + lavfi(stereo, 5.4)
             + lavfi("sine=frequency=700:sample_rate=44100", 5.4) + QStringList{"-c:v", "libx264", "-c:a", "aac"},
         5.4, 5.4},
        {"late.mp4",
         lavfi(picture.arg("640x360", "30"), 2) + lavfi(stereo, 2)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", "11.4"},
         2, 2},
        {"raw.h264", lavfi(picture.arg("640x360", "30"), 250 / 30.0) + QStringList{"-c:v", "libx264", "-f", "h264"},
         250 / 30.0, 0},
        {"long-picture.mp4",
         lavfi(picture.arg("640x360", "25"), 10) + lavfi(stereo, 1) + QStringList{"-c:v", "libx264", "-c:a", "aac"}, 10,
         1},
        {"long-sound.mp4",
         lavfi(picture.arg("640x360", "25"), 1) + lavfi(stereo, 10) + QStringList{"-c:v", "libx264", "-c:a", "aac"}, 1,
         10},
        // The same beside a subtitle that ends long after both, and on a clock that begins late.
        {"long-sound-subtitled.mkv",
         lavfi(picture.arg("320x240", "25"), 1) + lavfi(stereo, 10)
             + QStringList{"-i", "subtitles.srt", "-c:v", "libx264", "-c:a", "aac", "-c:s", "srt"},
         1, 10},
        {"long-sound-late.mp4",
         lavfi(picture.arg("640x360", "30"), 1) + lavfi(stereo, 10)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", "11.4"},
         1, 10},
        {"long-picture-late.mp4",
         lavfi(picture.arg("640x360", "30"), 10) + lavfi(stereo, 1)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", "11.4"},
         10, 1},
        // In a transport stream, whose clock begins at 1.4 s, and in a copy that stopped.
        {"long-sound.ts",
         lavfi(picture.arg("320x240", "25"), 1) + lavfi(stereo, 10) + QStringList{"-c:v", "libx264", "-c:a", "aac"}, 1,
         10},
        {"long-sound70.mp4",
         lavfi(picture.arg("640x360", "25"), 4) + lavfi(stereo, 10)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"},
         4, 10, Shape::CutTo70},

        // Copies that stopped, of each container that a camera or a recorder writes. Matroska, MOV and AVI tell their
        // length before their packets; an Ogg tells none, and ffmpeg counts a WAV by its bytes rather than its
        // header, so that what is left of those is what they hold.
        {"clip70.mkv",
         lavfi(picture.arg("640x360", "30"), 1.6) + lavfi(stereo, 1.6) + QStringList{"-c:v", "libx264", "-c:a", "aac"},
         1.6, 1.6, Shape::CutTo70},
        {"clip30.mkv",
         lavfi(picture.arg("640x360", "30"), 1.6) + lavfi(stereo, 1.6) + QStringList{"-c:v", "libx264", "-c:a", "aac"},
         1.6, 1.6, Shape::CutTo30},
        {"clip70.mov",
         lavfi(picture.arg("640x360", "30"), 1.6) + lavfi(stereo, 1.6)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"},
         1.6, 1.6, Shape::CutTo70},
        {"clip30.mov",
         lavfi(picture.arg("640x360", "30"), 1.6) + lavfi(stereo, 1.6)
             + QStringList{"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"},
         1.6, 1.6, Shape::CutTo30},
        {"camera70.avi",
         lavfi(picture.arg("640x480", "30"), 4) + lavfi("sine=frequency=300:sample_rate=32000", 4)
             + QStringList{"-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le"},
         4, 4, Shape::CutTo70},
        {"camera30.avi",
         lavfi(picture.arg("640x480", "30"), 4) + lavfi("sine=frequency=300:sample_rate=32000", 4)
             + QStringList{"-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le"},
         4, 4, Shape::CutTo30},
        {"camera70.ogv",
         lavfi(picture.arg("640x480", "30"), 4) + lavfi("sine=frequency=500:sample_rate=44100", 4)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis"},
         4,
         4,
         Shape::CutTo70,
         {},
         true},
        {"camera30.ogv",
         lavfi(picture.arg("640x480", "30"), 4) + lavfi("sine=frequency=500:sample_rate=44100", 4)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis"},
         4,
         4,
         Shape::CutTo30,
         {},
         true},
        {"take70.wav", lavfi(stereo, 6) + QStringList{"-c:a", "pcm_s16le"}, 0, 6, Shape::CutTo70, {}, true},
        {"take30.wav", lavfi(stereo, 6) + QStringList{"-c:a", "pcm_s16le"}, 0, 6, Shape::CutTo30, {}, true},

        // Raw streams of sound, whose length ffmpeg guesses from their bitrate, as of raw.h264's picture.
        {"raw.aac", lavfi(stereo, 6) + QStringList{"-c:a", "aac", "-f", "adts"}, 0, 6},
        {"raw.ac3", lavfi(stereo, 6) + QStringList{"-c:a", "ac3"}, 0, 6},
    };
}

/// Whether a setting applies to a recording at all: a rate where it has a picture, a sound of another file where it
/// has sound of its own to stand beside.
bool appliesTo(const Source& source, Setting setting)
{
    switch (setting) {
    case Setting::ChosenRate: return source.pictureSeconds > 0;
    case Setting::LateSound:
    case Setting::FarSound:
    case Setting::CopiedSound: return source.soundSeconds > 0;
    default: return true;
    }
}

/// Whether it applies to a job of a preset: a rate where the preset writes a picture, a sound beside where it writes
/// sound.
bool appliesTo(const batchObject& job, Setting setting)
{
    switch (setting) {
    case Setting::ChosenRate: return job.EncodeVideoStreamsObjects.has_value();
    case Setting::LateSound:
    case Setting::FarSound:
    case Setting::CopiedSound: return !job.EncodeAudioStreamsObjects.empty();
    default: return true;
    }
}

/// The first `share` of a file's bytes.
void cut(const QString& path, double share)
{
    QFile file(path);
    file.resize(static_cast<qint64>(static_cast<double>(file.size()) * share));
}

void shape(const Source& source, const QString& path)
{
    QFile file(path);
    switch (source.shape) {
    case Shape::AsMade: break;
    case Shape::Twice: {
        const QByteArray content = contentOf(path);
        file.open(QIODevice::Append);
        file.write(content);
        break;
    }
    case Shape::CutTo70: cut(path, 0.7); break;
    case Shape::CutTo30: cut(path, 0.3); break;
    case Shape::StoppedAt40: cut(path, 0.4); break;
    case Shape::Chained: {
        const QString rest = path + ".rest." + QFileInfo(path).suffix();
        runAndWait("/usr/bin/ffmpeg", QStringList{"-v", "error", "-y"} + source.chained << rest);
        const QByteArray more = contentOf(rest);
        QFile::remove(rest);
        file.open(QIODevice::Append);
        file.write(more);
        break;
    }
    case Shape::Growing: {
        QFile::remove(path + ".whole");
        QFile::copy(path, path + ".whole");
        cut(path, 0.2);
        break;
    }
    case Shape::HeadOfQuarter: {
        // Three more quarters of frames, after a first quarter whose header counts only its own.
        const QString rest = path + ".rest.mp3";
        runAndWait("/usr/bin/ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-t", "4.05", "-i",
                                       "sine=frequency=440:sample_rate=44100,pan=stereo|c0=c0|c1=c0", "-c:a",
                                       "libmp3lame", "-q:a", "2", "-write_xing", "0", "-id3v2_version", "0", rest});
        const QByteArray more = contentOf(rest);
        QFile::remove(rest);
        file.open(QIODevice::Append);
        file.write(more);
        break;
    }
    }
}

QString make(const Source& source)
{
    const QString path = scratchPath("sources/" + source.name);
    QStringList arguments = source.arguments;
    for (qsizetype input = 0; input < arguments.count("-i"); ++input)
        arguments << "-map" << QString::number(input);
    // A subtitle whose last cue begins long after the picture has ended.
    const QString subtitles = makeFile("sources/subtitles.srt", "1\n00:00:55,000 --> 00:01:00,000\nLate\n\n");
    arguments.replaceInStrings(QRegularExpression("^subtitles.srt$"), subtitles);
    const ProgramOutput made = runAndWait("/usr/bin/ffmpeg", QStringList{"-v", "error", "-y"} + arguments << path);
    if (made.exitCode != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(source.name), qPrintable(made.messages));
    shape(source, path);
    return path;
}

double rateOf(const ProbedFields& stream, const QString& field)
{
    const QStringList parts = stream[field].split('/');
    const double denominator = parts.value(1, "1").toDouble();
    return denominator > 0 ? parts.value(0).toDouble() / denominator : 0;
}

/// How long the picture of the first video stream is by the frames that are not repeats of the one before, at the lower
/// of the source's rate and its own: a picture that stands still where the source moves holds less of it than it lasts.
/// GXF tells twice its rate as its average. A rate that is not told (0/0, as an Ogg whose sound jumps has for its
/// picture's average) is left out.
double pictureSeconds(const QString& output, const ProbedFields& written, const ProbedFields& source,
                      double packetsLast)
{
    double rate = 0;
    for (const double told : {rateOf(written, "avg_frame_rate"), rateOf(written, "r_frame_rate"),
                              rateOf(source, "avg_frame_rate"), rateOf(source, "r_frame_rate")}) {
        if (told > 0)
            rate = rate > 0 ? std::min(rate, told) : told;
    }
    if (rate <= 0)
        return 0;
    const ProgramOutput frames = runAndWait(
        "/usr/bin/ffmpeg", {"-v", "error", "-i", output, "-map", "0:v:0", "-vf", "mpdecimate", "-f", "framecrc", "-"});
    const auto distinct = std::ranges::count_if(
        frames.data.split('\n'), [](const QByteArray& line) { return !line.isEmpty() && !line.startsWith('#'); });
    // A lossy encoder does not write every repeat of a frame alike, as where a rate is raised: no more of the source
    // can be told apart than the picture lasts.
    return std::min(static_cast<double>(distinct) / rate, packetsLast);
}

/// Whether the output's sound is silent from `seconds` on, or ends before.
bool isSilentAfter(const QString& output, double seconds)
{
    const ProgramOutput levels = runAndWait("/usr/bin/ffmpeg", {"-ss", numberText(seconds), "-i", output, "-map",
                                                                "0:a:0", "-af", "volumedetect", "-f", "null", "-"});
    static const QRegularExpression loudest(R"(max_volume: (-?[0-9.]+|-inf) dB)");
    const QRegularExpressionMatch found = loudest.match(levels.messages);
    constexpr double silence = -70;
    return !found.hasMatch() || found.captured(1) == "-inf" || found.captured(1).toDouble() < silence;
}

enum class Verdict { RightAndReady, WrongButReady, WholeButFailed, RightlyFailed, Refused, Other };

struct Row {
    QString source;
    QString preset;
    Verdict verdict = Verdict::Other;
    double seconds = 0;
    double expected = 0;
    QString why;
};

QString lastLineOf(const QString& text)
{
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

void copyEveryStream(batchObject& job)
{
    if (job.EncodeVideoStreamsObjects)
        job.EncodeVideoStreamsObjects->codec = Stored::PassThru;
    for (AudioObject& sound : job.EncodeAudioStreamsObjects)
        sound.codec = Stored::PassThru;
}

/// An ffmpeg that runs the real one, but as `setting` says: it leaves out the counts that it prints as it ends and the
/// bytes that it wrote, as one built without them; it says everything only once the real one has ended; it tells the
/// bytes written but no stream's counts; or the run that writes the output (the one at the verbose level) is killed
/// after a moment, before its last lines, and the wrapper ends well all the same.
QString wrappedFFmpeg(Setting setting)
{
    const QString name = "sources/ffmpeg-" + nameOf(setting).replace(' ', '-');
    // What the real ffmpeg says goes through a filter, and the wrapper ends only once the filter has passed on all of
    // it: a reader that is told that the wrapper has ended has all that it will ever say.
    const auto filtered = [real = testFFmpeg()](const QString& run, const QString& leftOut) {
        return QString("exec 3>&1\n%1 \"%2\" \"$@\" 2>&1 1>&3 3>&- | grep --line-buffered -v -E '%3' >&2\n")
            .arg(run, real, leftOut);
    };
    const QString counts = "packets muxed|muxed \\(|bytes written|bytes read|frames decoded|samples decoded";
    QString script;
    switch (setting) {
    case Setting::LateCounts:
        script = QString("held=$(mktemp)\n\"%1\" \"$@\" 2>\"$held\"\ncode=$?\ncat \"$held\" >&2\nrm -f \"$held\"\n"
                         "exit $code\n")
                     .arg(testFFmpeg());
        break;
    case Setting::BytesOnly:
        script = filtered("", "(Input|Output) stream #|packets read|packets muxed|demuxed$|muxed$")
                 + "exit ${PIPESTATUS[0]}\n";
        break;
    case Setting::Killed:
        script = QString("case \"$*\" in *level+verbose*) ;; *) exec \"%1\" \"$@\" ;; esac\n").arg(testFFmpeg())
                 + filtered("timeout --signal=KILL 0.4", counts) + "exit 0\n";
        break;
    default: return ffmpegWithoutCounts();
    }
    const QString path = scratchPath(name);
    makeFile(name, ("#!/bin/bash\n" + script).toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

void setUp(batchObject& job, Setting setting)
{
    switch (setting) {
    case Setting::None:
    case Setting::NoCounts:
    case Setting::LateCounts:
    case Setting::BytesOnly:
    case Setting::Killed: break;
    case Setting::Copies: copyEveryStream(job); break;
    case Setting::CopiedSound:
        for (AudioObject& sound : job.EncodeAudioStreamsObjects)
            sound.codec = Stored::PassThru;
        break;
    case Setting::CopiedTimestamps: job.EncodeAdvancedObject.EncodeOption_CopyTimestamp = true; break;
    case Setting::ChosenRate:
        if (job.EncodeVideoStreamsObjects)
            job.EncodeVideoStreamsObjects->fps = "50";
        break;
    case Setting::LateSound:
    case Setting::FarSound: {
        const QString sound = scratchPath("sources/beside.wav");
        if (!QFileInfo::exists(sound))
            runAndWait("/usr/bin/ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-t", numberText(externalSeconds), "-i",
                                           "sine=frequency=900:sample_rate=48000", "-ac", "2", sound});
        for (AudioObject& audio : job.EncodeAudioStreamsObjects) {
            audio.ExternalFile = sound;
            audio.AudioExternalFileDisplay = "beside.wav";
            audio.ExternalaudioStreams = "Stream #0:0: Audio: pcm_s16le, 48000 Hz, stereo, s16, 1536 kb/s\n";
            audio.ExternalSeconds = externalSeconds;
            audio.streamID = 0;
            audio.AudioItOffset = setting == Setting::LateSound ? "0.5" : "99999";
        }
        break;
    }
    }
}

/// Adds the rest of a growing recording bit by bit, as a recorder writes 12 KB every 0.3 s.
class Grower : public QObject {
public:
    Grower(const QString& path, QObject* parent) : QObject(parent), m_path(path), m_whole(contentOf(path + ".whole"))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QFile file(m_path);
            if (file.size() >= m_whole.size() || !file.open(QIODevice::Append)) {
                m_timer.stop();
                return;
            }
            constexpr qint64 step = 12 * 1024;
            file.write(m_whole.mid(file.size(), step));
        });
        m_timer.start(300);
    }

private:
    QString m_path;
    QByteArray m_whole;
    QTimer m_timer;
};

/// How many jobs run at once: TOVICUT_SWEEP_JOBS, so that a shared machine is not crowded.
int jobsAtOnce()
{
    const int asked = qEnvironmentVariableIntValue("TOVICUT_SWEEP_JOBS");
    return asked > 0 ? asked : 6;
}

/// One ffmpeg's batch and scheduler.
struct Runner {
    explicit Runner(const QString& ffmpeg, int threads)
    {
        preferences.SelectedFFmpegBinary = ffmpeg;
        preferences.PrefMaxBatchThreads = threads;
        preferences.PrefDeleteTargetFileafterError = false;
    }

    Batch batch;
    Preferences preferences;
    RecordingDesktop desktop;
    FFmpegInUse ffmpeg{preferences};
    Scheduler scheduler{batch, preferences, ffmpeg, desktop};
};

/// The line that a job's plan writes, less the names that differ from job to job, so that two presets that write one
/// line are known to be one run; empty where the plan is refused, which costs nothing to repeat.
QString lineOf(const batchObject& job)
{
    const RunPlan plan = planOf(job);
    if (plan.refusal)
        return {};
    QString line = plan.lines().join('\n');
    // The extension stays: where no "-f" names the muxer, it chooses one, and lines that differ by it alone write
    // different files.
    if (!plan.outputFile.isEmpty())
        line.replace(plan.outputFile, "OUTPUT." + QFileInfo(plan.outputFile).suffix());
    if (!plan.passLogPrefix.isEmpty())
        line.replace(plan.passLogPrefix, "OUTPUT");
    if (plan.privateFolder)
        line.replace(plan.privateFolder->path(), "PRIVATE");
    return line;
}

class Sweep : public QObject {
public:
    /// The rows whose names `names` matches, and of those every `shards`-th from the `shard`-th on.
    Sweep(const QRegularExpression& names, int shard, int shards)
    {
        const QRegularExpression presets(qEnvironmentVariable("TOVICUT_SWEEP_PRESETS"));
        std::vector<Source> sources = recordings();
        std::vector<std::pair<std::size_t, Setting>> rows;
        for (const Setting setting : everySetting) {
            for (std::size_t source = 0; source < sources.size(); ++source) {
                if (appliesTo(sources[source], setting))
                    rows.emplace_back(source, setting);
            }
        }
        // A growing recording is converted first, while it still grows.
        std::ranges::stable_partition(rows,
                                      [&](const auto& row) { return sources[row.first].shape == Shape::Growing; });
        QHash<std::size_t, QString> made;
        QHash<std::size_t, SourceInfo> probed;
        QHash<std::size_t, ProbedFields> pictures;
        int index = 0;
        for (const auto& [source, setting] : rows) {
            const QString label = sources[source].name + (setting == Setting::None ? "" : "+" + nameOf(setting));
            if (!names.match(label).hasMatch() || index++ % shards != shard)
                continue;
            if (!made.contains(source)) {
                made[source] = make(sources[source]);
                if (sources[source].holdsWhatIsLeft) {
                    Source& left = sources[source];
                    if (left.pictureSeconds > 0)
                        left.pictureSeconds = packetSeconds(made[source], "video");
                    if (left.soundSeconds > 0)
                        left.soundSeconds = packetSeconds(made[source], "audio");
                }
                probed[source] = probedForJob(made[source]);
                const ProbedFile file = ffprobe(made[source]);
                pictures[source] = file.video.empty() ? ProbedFields() : file.video.front();
            }
            const QString& path = made[source];
            if (sources[source].shape == Shape::Growing && !m_growers.contains(path))
                m_growers[path] = nullptr;
            if (isWrapped(setting) && !m_wrapped.contains(setting))
                m_wrapped[setting] = std::make_unique<Runner>(wrappedFFmpeg(setting), jobsAtOnce());
            Runner& runner = isWrapped(setting) ? *m_wrapped[setting] : m_runner;
            QHash<QString, std::size_t> lines;
            for (const BuiltInPreset& preset : builtInPresets()) {
                if (!presets.match(preset.name).hasMatch())
                    continue;
                // A growing recording is probed as each of its jobs is added, as a user adds it.
                const JobPtr job = sources[source].shape == Shape::Growing ? makeJob(path, preset.name)
                                                                           : makeJob(path, probed[source], preset.name);
                if (!appliesTo(*job, setting))
                    continue;
                setUp(*job, setting);
                Entry entry{job, label, sources[source], setting, preset.name, {}, pictures[source]};
                // A growing source is another file by the time that a twin's line would run.
                const QString line = sources[source].shape == Shape::Growing ? QString() : lineOf(*job);
                if (const auto twin = lines.constFind(line); !line.isEmpty() && twin != lines.cend()) {
                    entry.twin = *twin;
                    m_jobs.push_back(entry);
                    continue;
                }
                if (!line.isEmpty())
                    lines[line] = m_jobs.size();
                // Each scheduler hands out names of its own, so no two may write into one folder.
                if (isWrapped(setting))
                    job->destinationPath =
                        QFileInfo(scratchPath("out-" + nameOf(setting).replace(' ', '-') + "/file")).absolutePath();
                runner.batch.add(job);
                m_jobs.push_back(entry);
            }
        }
        m_judged.resize(m_jobs.size());
        for (std::size_t index = 0; index < m_jobs.size(); ++index) {
            if (!m_jobs[index].twin)
                m_indexOf[m_jobs[index].job.get()] = index;
        }
        // Each output is judged as soon as it is settled, while the next jobs run.
        std::vector<Runner*> runners{&m_runner};
        for (const auto& wrapped : m_wrapped | std::views::values)
            runners.push_back(wrapped.get());
        for (Runner* runner : runners) {
            connect(&runner->scheduler, &Scheduler::runEnded, this, [this](const RunEnd& end) {
                const auto index = m_indexOf.constFind(end.job.get());
                if (index == m_indexOf.cend())
                    return;
                // A failed job leaves its name free, and the next job may write a file of that name before this
                // one is judged: each output is judged under a name of its own, taken as its job ends.
                QString output = end.output;
                if (const QFileInfo written(output); written.isFile()) {
                    const QString own = written.absolutePath()
                                        + QString("/judged-%1.%2").arg(QString::number(*index), written.suffix());
                    if (QFile::rename(output, own))
                        output = own;
                } else {
                    output.clear();
                }
                m_ended[*index] = Ended{end.outcome, output, end.job->EncodeTerminalOutput};
                m_waiting.push_back(*index);
                judgeWaiting();
            });
        }
        // The jobs of each ffmpeg of its own run once those before them have, so that no more run at once than were
        // asked for.
        connect(&m_watch, &QTimer::timeout, this, [this] {
            judgeWaiting();
            if (!m_runner.scheduler.isIdle())
                return;
            for (auto& [setting, wrapped] : m_wrapped) {
                if (m_started.contains(setting) && wrapped->scheduler.isIdle())
                    continue;
                if (!m_started.contains(setting)) {
                    m_started.insert(setting);
                    wrapped->scheduler.convertOrStop();
                }
                return;
            }
            if (m_waiting.empty() && m_judging.empty())
                QCoreApplication::quit();
        });
    }

    int run(const QString& rowsFile)
    {
        for (auto it = m_growers.begin(); it != m_growers.end(); ++it)
            it.value() = new Grower(it.key(), this);
        m_runner.scheduler.convertOrStop();
        m_watch.start(500);
        QCoreApplication::exec();
        return report(rowsFile);
    }

private:
    struct Entry {
        JobPtr job;
        QString label;
        Source source;
        Setting setting;
        QString preset;
        /// The job of the same row whose line is this one's, and whose output and verdict stand for it.
        std::optional<std::size_t> twin;
        ProbedFields sourcePicture; ///< The source's first video stream, as ffprobe tells it
    };

    /// How a job's run ended, as the scheduler told it.
    struct Ended {
        Outcome outcome;
        QString output;
        QString terminal;
    };

    /// Judges the outputs that wait, as many at a time as jobs run, and collects the judged ones.
    void judgeWaiting()
    {
        std::erase_if(m_judging, [this](auto& judging) {
            if (judging.second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return false;
            m_judged[judging.first] = judging.second.get();
            return true;
        });
        while (!m_waiting.empty() && std::cmp_less(m_judging.size(), jobsAtOnce() + 1)) {
            const std::size_t index = m_waiting.front();
            m_waiting.pop_front();
            m_judging.emplace_back(index, std::async(std::launch::async, [this, index, ended = m_ended.at(index)] {
                                       return judge(m_jobs[index], ended);
                                   }));
        }
    }

    /// A job that never ran: refused before the run.
    [[nodiscard]] static Row refused(const Entry& entry)
    {
        Row row{entry.label, entry.preset};
        row.verdict = Verdict::Refused;
        if (const RunPlan plan = planOf(*entry.job); plan.refusal)
            row.why = plan.refusal->text;
        return row;
    }

    /// Runs in a thread of its own: reads nothing of the job that the scheduler may still change.
    [[nodiscard]] Row judge(const Entry& entry, const Ended& ended) const
    {
        const Source& source = entry.source;
        Row row{entry.label, entry.preset};
        const batchObject& job = *entry.job;
        const Outcome* outcome = &ended.outcome;
        const bool wantsPicture = source.pictureSeconds > 0 && job.EncodeVideoStreamsObjects.has_value();
        const bool wantsSound = source.soundSeconds > 0 && !job.EncodeAudioStreamsObjects.empty();
        const QString& output = ended.output;
        const ProbedFile probed = ffprobe(output);
        const PacketSpans spans = packetSpans(output);
        row.seconds = spans.all;
        // Sound of another file lasts its own length from its offset on. One set to begin after the job's end has no
        // place in it: only a refusal, or a failure, is right.
        const bool soundBeside = entry.setting == Setting::LateSound || entry.setting == Setting::FarSound;
        const double sound = !soundBeside                         ? source.soundSeconds
                             : entry.setting == Setting::FarSound ? 0
                             : wantsPicture                       ? 0.5 + externalSeconds
                                                                  : externalSeconds;
        row.expected = std::max(wantsPicture ? source.pictureSeconds : 0, wantsSound ? sound : 0);
        const bool hasNoRightOutput = entry.setting == Setting::FarSound && !job.EncodeAudioStreamsObjects.empty();
        const bool hasStreams = (!wantsPicture || !probed.video.empty()) && (!wantsSound || !probed.audio.empty());
        const double tolerance = std::max(0.3, row.expected * 0.03);
        const auto isNear = [&](double seconds, double expected) { return std::abs(seconds - expected) <= tolerance; };
        const bool holdsPicture =
            !wantsPicture || probed.video.empty()
            || isNear(pictureSeconds(output, probed.video.front(), entry.sourcePicture, spans.video),
                      source.pictureSeconds);
        // Sound whose timestamps ffmpeg bunched up plays short beside a picture of the right length. A format that
        // carries sound in every frame of its picture, or in blocks of its own, fills the rest with silence, which
        // must not outlast the job.
        const double soundHeld = wantsSound && !probed.audio.empty() ? spans.audio : 0;
        const double soundOwn = soundBeside ? externalSeconds : source.soundSeconds;
        const double soundEnds = (soundBeside && wantsPicture ? 0.5 : 0) + soundOwn;
        const bool padsSilence = soundHeld > soundOwn && soundHeld <= row.expected + tolerance
                                 && isSilentAfter(output, soundEnds + tolerance);
        const bool holdsSound = !wantsSound || probed.audio.empty() || isNear(soundHeld, soundOwn) || padsSilence;
        const bool isRight = !hasNoRightOutput && QFileInfo(output).isFile() && hasStreams
                             && isNear(row.seconds, row.expected) && holdsPicture && holdsSound;
        if (*outcome == Outcome::Ready)
            row.verdict = isRight ? Verdict::RightAndReady : Verdict::WrongButReady;
        else if (*outcome == Outcome::Failed)
            // A recording still being written when its job was made is no longer the file that the job was made of,
            // whatever the output holds: only a failure is sure to be right.
            row.verdict = isRight && source.shape != Shape::Growing ? Verdict::WholeButFailed : Verdict::RightlyFailed;
        row.why = *outcome == Outcome::Failed ? lastLineOf(ended.terminal)
                  : !hasStreams               ? QString("streams: ") + probed.codecs()
                  : !holdsPicture             ? QString("a picture of repeats")
                  : !holdsSound               ? QString("sound of %1 s").arg(soundHeld, 0, 'f', 2)
                                              : QString();
        // The line that wrote the output, for a look at why.
        if (qEnvironmentVariableIsSet("TOVICUT_SWEEP_LINES"))
            row.why += "\t" + ended.terminal.section('\n', 0, 0);
        // The output and all that ffmpeg and the verdict said of it, kept past the sweep's scratch folder.
        if (const QString kept = qEnvironmentVariable("TOVICUT_SWEEP_KEEP"); !kept.isEmpty()) {
            const QString stem =
                QString(entry.label + " " + entry.preset).replace(QRegularExpression("[^\\w.+-]+"), "_");
            QDir().mkpath(kept);
            if (!output.isEmpty())
                QFile::copy(output, kept + "/" + stem + "." + QFileInfo(output).suffix());
            QFile log(kept + "/" + stem + ".log");
            if (log.open(QIODevice::WriteOnly))
                log.write(ended.terminal.toUtf8());
        }
        // The whole axis writes some 17 GB of outputs a version; each is gone once it is judged.
        if (!output.isEmpty())
            QFile::remove(output);
        return row;
    }

    int report(const QString& rowsFile) const
    {
        constexpr std::array names{"right and Ready", "wrong but Ready", "whole but failed",
                                   "rightly failed",  "refused",         "other"};
        std::map<QString, std::array<int, names.size()>> counts;
        QFile rows(rowsFile);
        const bool writesRows = !rowsFile.isEmpty() && rows.open(QIODevice::WriteOnly | QIODevice::Text);
        std::vector<Row> judged(m_jobs.size());
        std::size_t ran = 0;
        for (std::size_t index = 0; index < m_jobs.size(); ++index) {
            if (m_jobs[index].twin)
                continue;
            ++ran;
            judged[index] = m_judged[index] ? *m_judged[index] : refused(m_jobs[index]);
        }
        for (std::size_t index = 0; index < m_jobs.size(); ++index) {
            if (const auto twin = m_jobs[index].twin) {
                judged[index] = judged[*twin];
                judged[index].preset = m_jobs[index].preset;
            }
        }
        for (const Row& row : judged) {
            const auto isNew = !counts.contains(row.source);
            if (isNew)
                m_order.push_back(row.source);
            ++counts[row.source][static_cast<std::size_t>(row.verdict)];
            ++counts["all"][static_cast<std::size_t>(row.verdict)];
            if (writesRows) {
                rows.write(QString("%1\t%2\t%3\t%4\t%5\t%6\n")
                               .arg(row.source, row.preset, names[static_cast<std::size_t>(row.verdict)],
                                    QString::number(row.seconds, 'f', 2), QString::number(row.expected, 'f', 2),
                                    row.why)
                               .toUtf8());
            }
        }
        std::printf("%s, %zu presets, %zu jobs of which %zu ran\n%-28s", qPrintable(testFFmpeg()),
                    builtInPresets().size(), m_jobs.size(), ran, "");
        for (const char* name : names)
            std::printf(" | %s", name);
        std::printf("\n");
        m_order.push_back("all");
        for (const QString& source : m_order) {
            const auto& row = counts[source];
            std::printf("%-28s", qPrintable(source));
            for (std::size_t column = 0; column < names.size(); ++column)
                std::printf(" | %*d", static_cast<int>(qstrlen(names[column])), row[column]);
            std::printf("\n");
        }
        const auto& all = counts["all"];
        return all[1] == 0 && all[2] == 0 ? 0 : 1;
    }

    std::vector<Entry> m_jobs;
    mutable QStringList m_order;
    QHash<const batchObject*, std::size_t> m_indexOf;
    std::map<std::size_t, Ended> m_ended;
    std::deque<std::size_t> m_waiting;
    std::vector<std::pair<std::size_t, std::future<Row>>> m_judging;
    std::vector<std::optional<Row>> m_judged;
    QHash<QString, Grower*> m_growers;
    Runner m_runner{testFFmpeg(), jobsAtOnce()};
    /// The runners of the ffmpegs that leave out or hold back their counts, each with its own scheduler and folder.
    std::map<Setting, std::unique_ptr<Runner>> m_wrapped;
    std::set<Setting> m_started;
    QTimer m_watch;
};

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const QStringList shard = (argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString("0/1")).split('/');
    const int shards = std::max(1, shard.value(1).toInt());
    Sweep sweep(QRegularExpression(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()),
                shard.value(0).toInt() % shards, shards);
    return sweep.run(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
}
