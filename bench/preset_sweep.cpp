// Every built-in preset, and every codec of the video and audio menus in every container that offers it, encoded and
// copied, on recordings of the shapes that cameras, phones and sound recorders leave, and on such recordings joined,
// cut short and mislabelled. Each output is read back as a player reads it (tests/support/read_back.h): every stream on
// the file's one clock, its decoded length within one frame or 40 ms, plus the container's own block of sound, of what
// the source holds of it, its distinct pictures against the source's, each shown at its time in the order that they
// decode, and a decode from the middle after a seek. A refused job is held to the plain ffmpeg line of the same job,
// which names nothing but the codecs, the container, the trim, copied timestamps and the sound's bitrate that the job
// states: where that line writes a whole file, the refusal is wrong. Each row is counted as right and done, wrong but
// done, whole but failed, rightly failed, rightly refused or refused but possible.
//
// Beside the recordings as they are, a few of them, chosen so that every kind of source meets every setting, are
// converted with the settings that move the output's clock (copied timestamps, a sound of another file with an offset,
// a chosen rate), with every stream copied, with the sound alone copied, and by ffmpegs that print no counts, print
// everything only once they have ended, print the bytes that they wrote but no stream's counts, or are killed part of
// the way by a wrapper that ends well. Each codec of the menus is encoded from a camera's Ogg whose picture and sound
// clocks step back, cut from 2.0 to 6.5 s, and from a phone's recording of variable rate; each is copied into every
// container that offers it from every kind of file that the program writes it into: its whole clip of the codec in each
// container that offers it, encoded from a plain recording, or, where none was whole, a clip of it that the plain
// ffmpeg line writes. A copy row names the file that it copies: "MOV video copy H264 from AVI", "... from plain". A
// row is a recording, with "+" and its setting where it has one. A job whose line for a row is the line of another (the
// devices of one size, the copies into one container) is not run again: it is counted with that one's output and
// verdict. Not part of the tests, since it takes minutes; scripts/preset-sweep runs it in shards:
// [TOVICUT_TEST_FFMPEG=PATH] build/bench/preset_sweep [ROWS.tsv [ROWS [SHARD/SHARDS]]], where ROWS is a pattern of the
// names of the rows to try, such as "phone|takes|\\+", and SHARD/SHARDS takes every SHARDS-th of those rows from the
// SHARD-th (from 0) on. TOVICUT_SWEEP_PRESETS is a pattern of the presets and codec rows to try, TOVICUT_SWEEP_JOBS the
// number of jobs that run at once. TOVICUT_SWEEP_KEEP names a folder into which each output is copied beside what
// ffmpeg and the verdict said of it. TOVICUT_SWEEP_KILL is the moment at which the killed ffmpeg is killed: seconds
// after it starts (0.4 unless set), or "size:BYTES", once its output holds that many bytes.

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/choices.h"
#include "catalog/entries.h"
#include "catalog/menus.h"
#include "commandline/state/output_frame.h"
#include "commandline/state/trimming.h"
#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "model/stored_text.h"
#include "platform/private_folder.h"
#include "platform/special_folders.h"
#include "presets/built_in_presets.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ranges>
#include <set>
#include <stop_token>
#include <thread>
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
    Growing,       ///< Its first fifth, to which the rest is added as the sweep runs, as a recorder still writing it
    Looped         ///< Copied five times over into 8 s, as a phone's clip is looped by `-stream_loop`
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
    /// Cut where no header claims a length, as an Ogg, or looped: what it holds is what it decodes to, once it is made.
    bool holdsWhatIsLeft = false;
    /// Converted by every preset; the others, whose shape no preset treats otherwise, by one of each container.
    bool everyPreset = false;
    /// The silence with which the muxer that wrote it filled the last block of its sound, as GXF's does: none of the
    /// sound of what it was made of, which a player hears as the end.
    double soundFill = 0;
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
    CopiedSound,      ///< The sound copied as it is, the picture as the preset has it
    Trimmed           ///< From 2.0 to 6.5 s
};

constexpr std::array everySetting{Setting::None,      Setting::Trimmed,    Setting::CopiedTimestamps,
                                  Setting::LateSound, Setting::FarSound,   Setting::ChosenRate,
                                  Setting::NoCounts,  Setting::LateCounts, Setting::BytesOnly,
                                  Setting::Killed,    Setting::Copies,     Setting::CopiedSound};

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
    case Setting::Trimmed: return "trim";
    }
    return {};
}

/// The length of the sound of another file that `Setting::LateSound` and `FarSound` put beside the picture.
constexpr double externalSeconds = 3;
/// Where each puts it, after the picture's start.
constexpr double lateSeconds = 0.5;
constexpr double farSeconds = 99999;

/// The recordings that meet each setting beyond their presets as they stand: each kind of source (a picture with
/// sound, sound alone, one cut short, one whose clocks step back) meets every setting in one of them.
bool appliesTo(const Source& source, Setting setting)
{
    const auto isOneOf = [&](std::initializer_list<const char*> names) {
        return std::ranges::any_of(names, [&](const char* name) { return source.name == name; });
    };
    switch (setting) {
    case Setting::None: return true;
    case Setting::Copies: return true;
    case Setting::Trimmed:
        return isOneOf({"jumping.ogv", "early-sound.ogv", "camera.avi", "song.mp3", "granule.ogv", "granule-opus.ogv",
                        "granule-opus.ogg", "granule-flac.ogv", "granule-flac.ogg"});
    case Setting::CopiedSound:
        return source.soundSeconds > 0 && source.pictureSeconds > 0
               && isOneOf({"phone.mp4", "camera.avi", "commentary.mkv", "camera-h264.avi", "flac.mkv", "pcm16.avi",
                           "jumping.ogv", "early-sound.ogv", "lowrate.mp4", "camera.mpg"});
    case Setting::CopiedTimestamps: return isOneOf({"camera.mpg", "late.mp4", "jumping.ogv", "early-sound.ogv"});
    case Setting::LateSound:
    case Setting::FarSound: return isOneOf({"phone.mp4", "song.mp3"});
    case Setting::ChosenRate: return isOneOf({"camera.avi", "phone240.mp4"});
    case Setting::NoCounts:
    case Setting::LateCounts:
    case Setting::BytesOnly:
    case Setting::Killed: return isOneOf({"camera.avi", "clip70.mp4", "jumping.ogv", "song.mp3"});
    }
    return false;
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

std::vector<Source> madeRecordings()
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

        // Joined, cut and mislabelled. A transport stream keeps the AAC encoder's first frame, which a player plays:
        // each take's sound decodes to 6.037 s.
        {"takes.ts",
         lavfi(picture.arg("320x240", "25"), 6) + lavfi(stereo, 6) + QStringList{"-c:v", "libx264", "-c:a", "aac"}, 12,
         12.075, Shape::Twice},
        // The sound's timestamps step back 0.1 s every eighth packet, on pages of 80 ms, 45 times in all, and the
        // picture's 0.2 s every 40 frames, as a camera's do.
        {"jumping.ogv",
         lavfi(picture.arg("320x240", "30"), 8.3) + lavfi("sine=frequency=500:sample_rate=44100", 8.3)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis", "-bsf:a",
                           "setts=ts=PTS-floor(N/8)*4410", "-bsf:v", "setts=ts=PTS-floor(N/40)*6", "-page_duration",
                           "80000"},
         8.3, 8.3},
        // A camera's Ogg whose first page of sound a reader counts back from a granule 4.3 s short of it: its sound is
        // stamped from -4.3 s, while ffprobe states its start as 0, and steps back some fifty times from there.
        {"early-sound.ogv", clipArguments(cameraOgg()), 8.07, 8.24},
        // Oggs of a recorder that began writing its streams part of the way in: each page counts its granule from
        // 10 s on, Theora's from its 250th frame, and Opus's first page holds its encoder's pre-skip, which ffmpeg
        // counts into a length of 14 s.
        {"granule.ogv",
         lavfi(picture.arg("320x240", "25"), 4) + lavfi("sine=frequency=500:sample_rate=44100", 4)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "libvorbis", "-output_ts_offset", "10"},
         4, 4},
        {"granule-opus.ogv",
         lavfi(picture.arg("320x240", "25"), 4) + lavfi("sine=frequency=500:sample_rate=48000", 4)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "libopus", "-output_ts_offset", "10"},
         4, 4},
        {"granule-opus.ogg",
         lavfi("sine=frequency=500:sample_rate=48000", 4) + QStringList{"-c:a", "libopus", "-output_ts_offset", "10"},
         0, 4},
        // FLAC's first page is stamped from 0, and the rest from its granules on: ffmpeg tells its length as that of
        // its last granule, 14 s, and its packets leap 10 s after the first page.
        {"granule-flac.ogv",
         lavfi(picture.arg("320x240", "25"), 4) + lavfi("sine=frequency=500:sample_rate=44100", 4)
             + QStringList{"-c:v", "libtheora", "-q:v", "6", "-c:a", "flac", "-output_ts_offset", "10"},
         4, 4},
        {"granule-flac.ogg",
         lavfi("sine=frequency=500:sample_rate=44100", 4) + QStringList{"-c:a", "flac", "-output_ts_offset", "10"}, 0,
         4},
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

        // Shaped like what phones, cameras and recorders of other kinds write. A phone's clip whose frames lie on a
        // clock of 240 ticks a second at some 25.5 a second, looped into 8 s by copying, as ffmpeg's own
        // "-stream_loop" does: ffmpeg guesses 240 frames a second for it.
        {"phone240.mp4",
         lavfi(picture.arg("320x240", "30"), 1.6) + lavfi(stereo, 1.6)
             + QStringList{"-vf", "settb=1/240,setpts='floor(N*240/25.5+mod(N,3)*2)'", "-fps_mode", "passthrough",
                           "-c:v", "libx264", "-c:a", "aac", "-video_track_timescale", "240"},
         8,
         8,
         Shape::Looped,
         {},
         true},
        // Two of a phone's recordings as transport streams, joined with `cat`: their frames lie on a clock of 60 a
        // second at 30 a second, and the second one's clock begins again. A transport stream keeps the AAC encoder's
        // first frame, which a player plays: each part's sound decodes to 2.837 s.
        {"phones.ts",
         lavfi(picture.arg("320x240", "60") + R"(,select=lt(mod(n\,4)\,2))", 2.8) + lavfi(stereo, 2.8)
             + QStringList{"-fps_mode", "vfr", "-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"},
         5.533, 5.675, Shape::Chained,
         lavfi(picture.arg("320x240", "60") + R"(,hue=h=90,select=lt(mod(n\,4)\,2))", 2.8) + lavfi(stereo, 2.8)
             + QStringList{"-fps_mode", "vfr", "-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"}},
        {"flac.mkv",
         lavfi(picture.arg("320x240", "25"), 2) + lavfi(stereo, 2) + QStringList{"-c:v", "libx264", "-c:a", "flac"}, 2,
         2},
        {"pcm16.avi",
         lavfi(picture.arg("320x240", "25"), 3.5)
             + lavfi("sine=frequency=300:sample_rate=48000,aformat=channel_layouts=hexadecagonal", 3.5)
             + QStringList{"-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le"},
         3.5, 3.5},
        // A rate that the encoders of many containers replace by one of their own.
        {"rate22k.mp4",
         lavfi(picture.arg("320x240", "25"), 3) + lavfi("sine=frequency=300:sample_rate=22050", 3)
             + QStringList{"-c:v", "libx264", "-c:a", "aac"},
         3, 3},
        // A dictaphone's rate, which AC3 does not take.
        {"lowrate.mp4",
         lavfi(picture.arg("320x240", "25"), 3) + lavfi("sine=frequency=300:sample_rate=16000", 3)
             + QStringList{"-c:v", "libx264", "-c:a", "aac"},
         3, 3},
        // A camera's AVI of H.264 and AAC, whose sound ffmpeg's AVI muxer stamps four packets to a timestamp.
        {"camera-h264.avi",
         lavfi(picture.arg("320x240", "30"), 4) + lavfi(stereo, 4) + QStringList{"-c:v", "libx264", "-c:a", "aac"}, 4,
         4},
        {"raw.hevc", lavfi(picture.arg("320x240", "25"), 2) + QStringList{"-c:v", "libx265", "-f", "hevc"}, 2, 0},

        // Raw streams of sound, whose length ffmpeg guesses from their bitrate, as of raw.h264's picture.
        {"raw.aac", lavfi(stereo, 6) + QStringList{"-c:a", "aac", "-f", "adts"}, 0, 6},
        {"raw.ac3", lavfi(stereo, 6) + QStringList{"-c:a", "ac3"}, 0, 6},
    };
}

/// Whether the sweep tries the whole axis (TOVICUT_SWEEP_WHOLE), which takes hours, rather than a sample of it in which
/// each preset, each codec in each container and each kind of source still meets the others.
bool triesWholeAxis()
{
    return qEnvironmentVariableIsSet("TOVICUT_SWEEP_WHOLE");
}

/// The recordings, those that every preset converts marked.
std::vector<Source> recordings()
{
    // The shapes that the presets treat each in a way of their own: a picture with sound of each kind of camera and
    // phone, sound alone, takes joined, two sound tracks, streams of different lengths, a copy that stopped, clocks
    // that step back, sound of a rate or a count of channels that few formats take. A sample converts with every
    // preset a phone's clip, a camera's Ogg whose clocks step back and a song; every other recording meets a few
    // containers, others for each.
    const QStringList everyPreset =
        triesWholeAxis() ? QStringList{"phone.mp4",        "camera.avi",      "camera.mpg",       "jumping.ogv",
                                       "song.mp3",         "takes.ts",        "commentary.mkv",   "long-sound.mp4",
                                       "clip70.mp4",       "phone240.mp4",    "phones.ts",        "flac.mkv",
                                       "pcm16.avi",        "lowrate.mp4",     "camera-h264.avi",  "early-sound.ogv",
                                       "rate22k.mp4",      "granule.ogv",     "granule-opus.ogv", "granule-opus.ogg",
                                       "granule-flac.ogv", "granule-flac.ogg"}
                         : QStringList{"phone.mp4",        "jumping.ogv",     "early-sound.ogv",  "song.mp3",
                                       "rate22k.mp4",      "granule.ogv",     "granule-opus.ogv", "granule-opus.ogg",
                                       "granule-flac.ogv", "granule-flac.ogg"};
    std::vector<Source> sources = madeRecordings();
    for (Source& source : sources)
        source.everyPreset = everyPreset.contains(source.name);
    return sources;
}

/// The rows on which the codecs of the menus are encoded: a camera's Ogg whose clocks step back, cut and whole, a
/// phone's clip of variable rate, and a phone's recordings joined with `cat`. The whole axis encodes every codec on
/// each; a sample encodes each on one of them in turn.
const QStringList codecRowsOn{"jumping.ogv+trim", "jumping.ogv", "phone240.mp4", "phones.ts"};

/// Whether the reader's length of each of its streams is what a player plays of it: not where its clock steps back or
/// begins again, where it grows, or where a header claims more than is left, which a done output must hold.
bool readsAsItPlays(const Source& source)
{
    switch (source.shape) {
    // The Oggs of FLAC from a later granule hold what they were made of, every frame and sample, where the reader
    // times the picture's last frame on to the end of the sound and leaves out the first page of sound, stamped 10 s
    // before the rest.
    case Shape::AsMade:
        return !QStringList{"jumping.ogv", "early-sound.ogv", "granule-flac.ogv", "granule-flac.ogg"}.contains(
            source.name);
    case Shape::Looped:
    case Shape::HeadOfQuarter: return true;
    case Shape::CutTo70:
    case Shape::CutTo30: return source.holdsWhatIsLeft;
    default: return false;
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
    case Shape::Looped: {
        const QString once = path + ".once." + QFileInfo(path).suffix();
        QFile::remove(once);
        QFile::rename(path, once);
        runAndWait("/usr/bin/ffmpeg",
                   {"-v", "error", "-y", "-stream_loop", "4", "-i", once, "-t", "8", "-c", "copy", path});
        QFile::remove(once);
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
    // A clip of the tests' makers maps its inputs itself.
    const qsizetype unmapped = arguments.contains("-map") ? 0 : arguments.count("-i");
    for (qsizetype input = 0; input < unmapped; ++input)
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

/// The last line that a text holds, of any kind.
QString lastLine(const QString& text)
{
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

/// What ffmpeg said last of why it failed, past the lines that every failure ends with.
QString lastLinesOf(const QString& text)
{
    static const QRegularExpression every("Could not write header|Error initializing output stream|Conversion failed|"
                                          "Error while opening encoder|Nothing was written|Terminating thread|"
                                          "Error opening output files|^--");
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return every.match(line.trimmed()).hasMatch(); });
    return lines.isEmpty() ? lastLine(text) : lines.last().simplified().right(160);
}

void copyEveryStream(batchObject& job)
{
    if (job.EncodeVideoStreamsObjects)
        job.EncodeVideoStreamsObjects->codec = Stored::PassThru;
    for (AudioObject& sound : job.EncodeAudioStreamsObjects)
        sound.codec = Stored::PassThru;
}

/// What runs the killed ffmpeg and kills it at the moment that TOVICUT_SWEEP_KILL names: after a time, or once the
/// output, its last argument, holds a number of bytes. ffmpeg writes a file in pieces of up to 256 KB, so that a kill
/// by the size leaves it as a kill at any moment between two of them does.
QString killer()
{
    const QString moment = qEnvironmentVariable("TOVICUT_SWEEP_KILL", "0.4");
    if (!moment.startsWith("size:"))
        return "timeout --signal=KILL " + moment;
    const QString name = "sources/kill-by-size";
    makeFile(name, QString(R"(import os, signal, subprocess, sys, time
command = sys.argv[1:]
child = subprocess.Popen(command)
while child.poll() is None:
    try:
        if os.stat(command[-1]).st_size >= %1:
            child.send_signal(signal.SIGKILL)
            break
    except OSError:
        pass
    time.sleep(0.0003)
sys.exit(child.wait() & 0xFF)
)")
                       .arg(moment.mid(5).toLongLong())
                       .toUtf8());
    return "python3 \"" + scratchPath(name) + "\"";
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
                 + filtered(killer(), counts) + "exit 0\n";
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
    case Setting::Trimmed:
        job.EncodeTrimming = true;
        job.EncodeTrimmingStart = "00:00:02";
        job.EncodeTrimmingStartFrame = "0";
        job.EncodeTrimmingStop = "00:00:06";
        job.EncodeTrimmingStopFrame = "5";
        break;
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
            audio.AudioItOffset = numberText(setting == Setting::LateSound ? lateSeconds : farSeconds);
        }
        break;
    }
    }
}

/// Adds the rest of a growing recording bit by bit, as a recorder writes 12 KB every 0.3 s. It writes on a thread of
/// its own, as a recorder keeps writing whatever the sweep is busy with: a pause of seconds on the sweep's loop would
/// let the recording stand still long enough to pass for finished.
class Grower {
public:
    explicit Grower(const QString& path)
        : m_thread([path, whole = contentOf(path + ".whole")](const std::stop_token& stop) {
              std::mutex mutex;
              std::condition_variable_any tick;
              std::unique_lock lock(mutex);
              // The first write comes as the jobs begin: a recorder that had not written for seconds would have
              // finished.
              do {
                  QFile file(path);
                  if (file.size() >= whole.size() || !file.open(QIODevice::Append))
                      return;
                  constexpr qint64 step = 12 * 1024;
                  file.write(whole.mid(file.size(), step));
              } while (!tick.wait_for(lock, stop, std::chrono::milliseconds(300),
                                      [&stop] { return stop.stop_requested(); }));
          })
    {
    }

private:
    std::jthread m_thread;
};

/// How many ffmpegs the sweep runs at once, its jobs' and its judges' together: TOVICUT_SWEEP_JOBS, so that a shared
/// machine is not crowded.
int lanes()
{
    const int asked = qEnvironmentVariableIntValue("TOVICUT_SWEEP_JOBS");
    return asked > 0 ? asked : 3;
}

/// Of those, the jobs that run at once; a judge reads back one file at a time in each of the rest. Reading a file back
/// decodes each of its streams, and from the middle once more: it takes longer than writing a clip.
int jobsAtOnce()
{
    constexpr int judgesForEachJob = 2;
    return std::max(1, lanes() / (1 + judgesForEachJob));
}

int judgesAtOnce()
{
    return std::max(1, lanes() - jobsAtOnce());
}

/// Whether the sweep runs with the preferences that a user starts with, TOVICUT_SWEEP_DEFAULTS: a failed job's output
/// is then deleted, and held to the plain line. Otherwise it is kept, to be read back.
bool usersDefaults()
{
    static const bool set = qEnvironmentVariableIsSet("TOVICUT_SWEEP_DEFAULTS");
    return set;
}

/// One ffmpeg's batch and scheduler.
struct Runner {
    explicit Runner(const QString& ffmpeg, int threads)
    {
        preferences.SelectedFFmpegBinary = ffmpeg;
        preferences.PrefMaxBatchThreads = threads;
        if (!usersDefaults())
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

/// Whether the output's `index`-th sound is silent from `seconds` on, or ends before. Silence is what no one hears:
/// ADPCM's decoder settles a few steps off zero where the sound stops, and ADPCM_SWF's last frame of 4096 samples,
/// filled past the source's end, reads back as a level of -65 dB that does not change.
bool isSilentAfter(const QString& output, int index, double seconds)
{
    const ProgramOutput levels =
        runAndWait(testFFmpeg(), QStringList{"-nostdin", "-ss", numberText(seconds), "-i", output}
                                     + soundOnFileClock(index) + QStringList{"-af", "volumedetect", "-f", "null", "-"});
    static const QRegularExpression loudest(R"(max_volume: (-?[0-9.]+|-inf) dB)");
    const QRegularExpressionMatch found = loudest.match(levels.messages);
    constexpr double silence = -60;
    return !found.hasMatch() || found.captured(1) == "-inf" || found.captured(1).toDouble() < silence;
}

/// How long the last decoded frame of the output's `index`-th sound lasts, in seconds: an encoder whose frames are
/// long, as ADPCM_SWF's of 4096 samples, fills its last with silence past the source's end.
double lastSoundFrameSeconds(const QString& output, int index)
{
    const ProgramOutput listed = runAndWait(testFFmpeg(), {"-nostdin", "-v", "error", "-i", output, "-map",
                                                           QString("0:a:%1").arg(index), "-f", "framemd5", "-"});
    const QStringList lines = QString::fromUtf8(listed.data).split('\n', Qt::SkipEmptyParts);
    static const QRegularExpression base(R"(^#tb \d+: (\d+)/(\d+)$)");
    double tick = 0;
    QString last;
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch found = base.match(line); found.hasMatch())
            tick = found.captured(2).toDouble() > 0 ? found.captured(1).toDouble() / found.captured(2).toDouble() : 0;
        else if (!line.startsWith('#'))
            last = line;
    }
    return tick * last.section(',', 3, 3).trimmed().toDouble();
}

/// How long the file's `index`-th sound, which ends at `ends` s of the file, is silent up to its end, where that
/// silence lies within its last decoded frame: the fill of a muxer that writes its sound in blocks. 0 where the sound
/// is heard to its end, or is silent for longer than its last frame.
double silentFillSeconds(const QString& path, int index, double ends)
{
    const ProgramOutput found =
        runAndWait(testFFmpeg(), QStringList{"-nostdin", "-i", path} + soundOnFileClock(index)
                                     + QStringList{"-af", "silencedetect=n=-60dB:d=0.001", "-f", "null", "-"});
    static const QRegularExpression silence(R"(silence_end: (-?[0-9.]+) \| silence_duration: ([0-9.]+))");
    QRegularExpressionMatch last;
    for (auto each = silence.globalMatch(found.messages); each.hasNext();)
        last = each.next();
    constexpr double rounding = 0.002;
    if (!last.hasMatch() || std::abs(last.captured(1).toDouble() - ends) > rounding)
        return 0;
    const double fill = last.captured(2).toDouble();
    return fill <= lastSoundFrameSeconds(path, index) + rounding ? fill : 0;
}

/// How long the output's `index`-th sound is silent from its first sample on. An encoder that delays its sound, as
/// MP3's by 1105 samples, writes that many silent samples first; a container with no word for the delay, as a program
/// stream, plays them, before its picture begins.
double leadingSilenceSeconds(const QString& output, int index)
{
    const ProgramOutput found =
        runAndWait(testFFmpeg(), {"-nostdin", "-i", output, "-map", QString("0:a:%1").arg(index), "-t", "1", "-af",
                                  "asetpts=PTS-STARTPTS,silencedetect=noise=-70dB:duration=0.001", "-f", "null", "-"});
    // The end of the silence is told once the filter has seen it, which may come after ffmpeg's report of its output.
    static const QRegularExpression first(R"(silence_start: (-?[0-9.e-]+).*?silence_end: ([0-9.]+))",
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch silence = first.match(found.messages);
    return silence.hasMatch() && silence.captured(1).toDouble() <= 0 ? silence.captured(2).toDouble() : 0;
}

/// The longest time over which the file's first picture carries no presentation time, from its first packet to past
/// its last; the whole span where none of its packets carries one.
double longestUntimedSpan(const QString& path, double seconds)
{
    static const QString ffprobe = findProgram("ffprobe");
    const ProgramOutput listed = runAndWait(
        ffprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time", "-of", "csv=p=0", path});
    std::vector<double> times;
    for (const QString& line : QString::fromUtf8(listed.data).split('\n', Qt::SkipEmptyParts)) {
        bool isTime = false;
        const double time = line.section(',', 0, 0).trimmed().toDouble(&isTime);
        if (isTime)
            times.push_back(time);
    }
    if (times.empty())
        return seconds;
    std::ranges::sort(times);
    double longest = 0;
    for (std::size_t next = 1; next < times.size(); ++next)
        longest = std::max(longest, times[next] - times[next - 1]);
    return std::max(longest, seconds - (times.back() - times.front()));
}

/// The times that ffmpeg's reader gives two pictures of a program stream in a row, where the file gives them to one. A
/// PES's times belong to the first picture that begins in it; where a picture's start code is split between two PES,
/// the reader finds that picture only in the second, and gives it that PES's times as well as the picture that the
/// file gives them to. A transport stream begins a PES with each picture. Two packets in a row with one decoding time
/// are what tells it: no stream can decode two pictures at one time. One of those pictures has no time of its own in
/// the file, and a player keeps the order in which it decodes them.
QSet<qint64> timesGivenTwiceByTheReader(const QString& path)
{
    static const QString ffprobe = findProgram("ffprobe");
    const ProgramOutput listed = runAndWait(ffprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                      "packet=pts,dts:format=format_name", "-of", "csv=p=0", path});
    const QStringList lines = QString::fromUtf8(listed.data).split('\n', Qt::SkipEmptyParts);
    QSet<qint64> twice;
    if (lines.isEmpty() || lines.last().trimmed() != "mpeg")
        return twice;
    QString last;
    for (const QString& line : lines) {
        const QString times = line.trimmed();
        bool isTime = false;
        const qint64 shown = times.section(',', 0, 0).toLongLong(&isTime);
        if (isTime && times == last && !times.section(',', 1, 1).startsWith("N/A"))
            twice.insert(shown);
        last = times;
    }
    return twice;
}

/// How many pictures of the file's first picture a player that shows each at the time that the file stores for it
/// shows before one that comes out of the decoder ahead of it, or at that one's time, where the one that comes later
/// takes its place and the viewer never sees it. ffmpeg's own tools guess times of their own where the stored ones
/// step back or repeat, and show such a file in order: a copy of H.264 with B-frames out of AVI, which stores no such
/// times, into MP4 stamps each picture with the time at which it is decoded, and a copy of a program stream's picture
/// that the file leaves without a time, at its decoding time, may share the time of another.
int picturesShownBack(const QString& path)
{
    static const QString ffprobe = findProgram("ffprobe");
    const ProgramOutput listed = runAndWait(
        ffprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts", "-of", "csv=p=0", path});
    int back = 0;
    std::optional<qint64> last;
    std::optional<QSet<qint64>> givenTwice;
    for (const QString& line : QString::fromUtf8(listed.data).split('\n', Qt::SkipEmptyParts)) {
        bool isTime = false;
        const qint64 time = line.section(',', 0, 0).trimmed().toLongLong(&isTime);
        if (!isTime)
            continue;
        if (last && time <= *last) {
            if (!givenTwice)
                givenTwice = timesGivenTwiceByTheReader(path);
            // Of the two pictures that the reader gives one time, the one out of place is left out of the order.
            if (time < *last && givenTwice->contains(*last)) {
                last = time;
                continue;
            }
            if (givenTwice->contains(time))
                continue;
            ++back;
        }
        last = time;
    }
    return back;
}

/// What ffmpeg says as it decodes the stream `map` of `path` into showinfo, from its start or from a seek to `seconds`
/// for a second, with the timestamps of the file. One thread decodes, so that each complaint comes before the frames
/// that follow it.
QString shownFrames(const QString& path, const QString& map, bool isPicture, std::optional<double> seconds)
{
    QStringList arguments{"-nostdin",   "-hide_banner", "-nostats", "-loglevel",
                          "level+info", "-threads",     "1",        "-copyts"};
    if (seconds)
        arguments << "-ss" << QString::number(*seconds, 'f', 3) << "-to" << QString::number(*seconds + 1, 'f', 3);
    arguments << "-i" << path << "-map" << map << (isPicture ? "-vf" : "-af") << (isPicture ? "showinfo" : "ashowinfo")
              << "-f"
              << "null"
              << "-";
    return runAndWait(testFFmpeg(), arguments).messages;
}

/// A file read twice: as the reader stamps its frames, on the stream's average rate, and with each picture as long as a
/// player shows it, every frame that decodes at its own time.
struct ShownRead {
    ReadBack stamped;
    ReadBack shown;
    /// The first picture's frames rise in time, and some come closer than its average rate: the reader drops some of
    /// them and pushes the rest on, so that a phone's clip looped by a copy, whose 203 frames a player shows over
    /// 8.07 s, reads as 199 over 8.11 s, while its output at a constant rate reads as it plays.
    bool crowded = false;
};

/// How long the packet of the picture `index` that is shown at `start`, on the clock of `base` ("#tb 0: 1/15360"),
/// lasts as the file states it; nothing where it states no length, or no packet is shown then.
std::optional<qint64> packetLength(const QString& path, int index, const QString& base, qint64 start)
{
    const ProgramOutput listed =
        runAndWait(testFFmpeg(), {"-nostdin", "-v", "error", "-i", path, "-map", QString("0:%1").arg(index), "-c",
                                  "copy", "-f", "framemd5", "-"});
    std::optional<qint64> lasts;
    for (const QString& line : QString::fromUtf8(listed.data).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("#tb") && line != base)
            return std::nullopt;
        const QStringList fields = line.split(',');
        if (line.startsWith('#') || fields.size() < 6 || fields[2].trimmed().toLongLong() != start)
            continue;
        if (const qint64 length = fields[3].trimmed().toLongLong(); length > 0)
            lasts = length;
    }
    return lasts;
}

ShownRead readAsShown(const QString& path)
{
    ShownRead read{.stamped = readBack(path)};
    read.shown = read.stamped;
    static const QRegularExpression base(R"(^#tb \d+: (\d+)/(\d+)$)");
    bool firstPicture = true;
    for (ReadStream& stream : read.shown.streams) {
        if (stream.kind != "video" || stream.frames == 0)
            continue;
        const ProgramOutput listed =
            runAndWait(testFFmpeg(), {"-nostdin", "-v", "error", "-i", path, "-map", QString("0:%1").arg(stream.index),
                                      "-fps_mode", "passthrough", "-enc_time_base:v", "-1", "-f", "framemd5", "-"});
        double tick = 0;
        int frames = 0;
        std::optional<qint64> first;
        std::optional<qint64> previous;
        qint64 last = 0;
        QString baseLine;
        std::optional<qint64> lastShown; ///< Where the frame shown last begins
        qint64 lastLength = 0;
        bool rises = true;
        for (const QString& line : QString::fromUtf8(listed.data).split('\n', Qt::SkipEmptyParts)) {
            if (const QRegularExpressionMatch found = base.match(line); found.hasMatch()) {
                baseLine = line;
                tick =
                    found.captured(2).toDouble() > 0 ? found.captured(1).toDouble() / found.captured(2).toDouble() : 0;
                continue;
            }
            const QStringList fields = line.split(',');
            if (line.startsWith('#') || fields.size() < 6)
                continue;
            const qint64 stamped = fields[2].trimmed().toLongLong();
            const qint64 lasts = fields[3].trimmed().toLongLong();
            rises = rises && (!previous || stamped > *previous);
            // A frame that the decoder gives the time of the one before, as ffmpeg 5 the last of H.264 in a program
            // stream, is shown after it.
            const qint64 at = previous && stamped <= *previous && stamped <= last ? last : stamped;
            previous = stamped;
            first = std::min(first.value_or(at), at);
            if (!lastShown || at >= *lastShown) {
                lastShown = at;
                lastLength = lasts;
            }
            last = std::max(last, at + lasts);
            ++frames;
        }
        // The last picture is shown for as long as its packet lasts in the file. ffmpeg 7 gives the decoded frame that
        // length, and ffmpeg 5 one frame of the stream's average rate, so that one file read by the two would differ:
        // a phone's MP4 whose last frame lasts 33 ms, read as 8.067 s by one and 8.073 s by the other.
        if (lastShown && *lastShown + lastLength == last) {
            if (const std::optional<qint64> lasts = packetLength(path, stream.index, baseLine, *lastShown))
                last = *lastShown + *lasts;
        }
        if (frames > 0 && tick > 0) {
            if (firstPicture)
                read.crowded = rises && frames > stream.frames;
            stream.frames = frames;
            stream.seconds = std::round(static_cast<double>(last - *first) * tick * 1e4) / 1e4;
        }
        firstPicture = false;
    }
    return read;
}

/// What a player meets in the second after a seek to `seconds`, each stream decoded on its own: a decoder that lands
/// within a frame, as in a program stream, complains until it finds the next one, and a player shows nothing of that;
/// what it shows is each frame that comes out, and each picture from the first key frame on must be one that a decode
/// from the start shows. A decoder that lands between key frames may show pictures made of references that it never
/// had, with a complaint or none, to the next key frame or beyond. The reader counts every line that ffmpeg prints
/// there: ffmpeg's own null muxer, which the decoded frames go to, complains of frames that the rounding of a clock of
/// milliseconds, as ASF's, gives one timestamp, which tells nothing of the file, and ffmpeg repeats each complaint of a
/// decoder in a line of its own.
struct AfterSeek {
    int complaints = 0;   ///< Of the sound's decoders, once a stream's first frame has come out
    QString silentStream; ///< A stream of which no frame comes out, "0:1"; empty where each gives frames
    double silentAt = 0;  ///< Where it was sought
    QString brokenStream; ///< A picture of which frames come out that differ from those decoded from the start
    double brokenAt = 0;
    int broken = 0; ///< How many of them
    int shown = 0;  ///< Of how many that came out
};

/// The times of the key frames of the file's first picture, on the clock that a seek counts on, which begins where the
/// file's does.
std::vector<double> keyFramesOf(const QString& path)
{
    static const QString program = findProgram("ffprobe");
    const ProgramOutput probed = runAndWait(program, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                      "format=start_time:packet=pts_time,flags", "-of", "csv", path});
    double start = 0;
    std::vector<double> keys;
    for (const QString& line : QString::fromUtf8(probed.data).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.trimmed().split(',');
        if (fields.size() == 2 && fields[0] == "format")
            start = fields[1].toDouble();
        else if (fields.size() >= 3 && fields[0] == "packet" && fields[2].contains('K') && fields[1] != "N/A")
            keys.push_back(fields[1].toDouble());
    }
    for (double& key : keys)
        key -= start;
    return keys;
}

/// `copiedKeyFrames`: where the picture is copied, the key frames of its source, which are all that the copy can have.
/// `readerEnds`: how many complaints the file's reader makes of meeting its end, which tell nothing of the file.
AfterSeek afterSeek(const QString& path, const ReadBack& file, double seconds,
                    const std::optional<std::vector<double>>& copiedKeyFrames, int readerEnds)
{
    static const QRegularExpression shown(R"(^\[Parsed_a?showinfo_\d+ @ [^]]*\] \[info\] n:\s*\d+ pts:)");
    // showinfo writes each frame's line in pieces, and ffmpeg 7 decodes in a thread of its own, whose complaints may
    // come between them: a frame is its line's start, with whether it is a key frame, and the next checksum after it.
    static const QRegularExpression picture(
        R"((?m)^\[Parsed_showinfo_\d+ @ [^]]*\] \[info\] n:\s*\d+ pts:[^\n]*?\biskey:([01])\b(?s:.*?)\bchecksum:([0-9A-F]+))");
    static const QRegularExpression complaint(R"(^\[(?!null @)[^]]*\] \[(warning|error|fatal|panic)\] )");
    static const QRegularExpression repeated(R"(Last message repeated (\d+) times)");
    // ffmpeg 7 reads the file in a thread of its own, which reaches the end of a short file within the second after
    // the seek: its word of it comes before or after the first frame as the threads go, and a reader that ends every
    // file with a complaint, as GXF's does, says it there too.
    static const QRegularExpression readerEnd(R"(^\[in#\d+/[^]]*\] \[error\] Error during demuxing: )");
    // Each picture by its checksum: a seek may stamp the same pictures a frame apart from a decode from the start, as
    // AVI's index does, and a picture that a decoder makes up of references that it never had is none of the file's.
    const auto picturesIn = [](const QString& messages) {
        std::vector<std::pair<QString, bool>> pictures;
        for (const QRegularExpressionMatch& found : picture.globalMatch(messages))
            pictures.emplace_back(found.captured(2), found.captured(1) == "1");
        return pictures;
    };
    AfterSeek met;
    for (const ReadStream& stream : file.streams) {
        if (stream.kind != "video" && stream.kind != "audio")
            continue;
        const bool isPicture = stream.kind == "video";
        const QString map = QString("0:%1").arg(stream.index);
        // Each stream is sought within its own span: a picture of one second beside a sound of ten has ended before
        // the file's middle, where a player holds its last picture.
        constexpr double glimpse = 0.1;
        const bool spansTheSecond = stream.start + stream.seconds > seconds + glimpse && stream.start < seconds + 1;
        const double at = spansTheSecond || stream.seconds <= 0 ? seconds : stream.start + stream.seconds / 2;
        const QString decoded = shownFrames(path, map, isPicture, at);
        int frames = 0;
        bool lastCounted = false;
        int endsLeft = readerEnds;
        for (const QString& line : decoded.split('\n', Qt::SkipEmptyParts)) {
            if (endsLeft > 0 && readerEnd.match(line).hasMatch()) {
                --endsLeft;
                lastCounted = false;
                continue;
            }
            if (shown.match(line).hasMatch()) {
                ++frames;
                lastCounted = false;
                continue;
            }
            if (const QRegularExpressionMatch again = repeated.match(line); again.hasMatch()) {
                met.complaints += lastCounted ? again.captured(1).toInt() : 0;
                continue;
            }
            // A picture is judged by what it shows: ffmpeg 7 decodes in a thread of its own, whose complaints of the
            // frames before the first that it shows may come after it.
            lastCounted = !isPicture && frames > 0 && complaint.match(line).hasMatch();
            met.complaints += lastCounted ? 1 : 0;
        }
        // A copy holds its source's key frames and no more: where the source has none in the second, a player that
        // seeks the copy by its packets' times finds none there either, as it does in the plain line's copy, and shows
        // nothing or what its decoder makes up of references that the copy cannot hold.
        const bool keyFrameCopied =
            !isPicture || !copiedKeyFrames
            || std::ranges::any_of(*copiedKeyFrames, [&](double key) { return key >= at && key < at + 1; });
        if (frames == 0 && keyFrameCopied && met.silentStream.isEmpty()) {
            met.silentStream = map;
            met.silentAt = at;
        }
        if (!isPicture || frames == 0 || !keyFrameCopied || !met.brokenStream.isEmpty())
            continue;
        QSet<QString> fromStart;
        for (const auto& [checksum, isKey] : picturesIn(shownFrames(path, map, true, std::nullopt)))
            fromStart << checksum;
        auto afterTheSeek = picturesIn(decoded);
        // A decoder that lands between key frames may show what it makes of the frames before the next, as MPEG-4's
        // does, until it finds its start there: the pictures from that key frame on are what a player shows. One
        // that finds none in the second shows nothing else.
        if (const auto key = std::ranges::find_if(afterTheSeek, [](const auto& each) { return each.second; });
            key != afterTheSeek.end())
            afterTheSeek.erase(afterTheSeek.begin(), key);
        const auto broken =
            std::ranges::count_if(afterTheSeek, [&](const auto& each) { return !fromStart.contains(each.first); });
        if (broken > 0) {
            met.brokenStream = map;
            met.brokenAt = at;
            met.broken = static_cast<int>(broken);
            met.shown = static_cast<int>(afterTheSeek.size());
        }
    }
    return met;
}

/// The checksum of the samples that the file's `track`-th sound decodes to.
QByteArray decodedSoundOf(const QString& path, int track)
{
    return runAndWait(testFFmpeg(),
                      {"-nostdin", "-v", "quiet", "-i", path, "-map", QString("0:a:%1").arg(track), "-f", "md5", "-"})
        .data;
}

/// What a whole output of a job holds, worked out from its source and what the job asks, never from its line.
struct Expected {
    bool picture = false;
    double pictureSeconds = 0;
    double distinctPerSecond = 0; ///< Of the source's picture, as it decodes
    double pictureRate = 0;       ///< The source's, as its picture tells it
    int picturesShownBack = 0;    ///< Of the source's picture, whose clock may step back, as a camera's does
    double pictureLate = 0;       ///< How long after the source's start its picture begins, where the job is not cut
    std::vector<double> sounds;   ///< Each sound track's own length
    double soundStart = 0;        ///< From the picture's start, for a sound of another file with an offset
    double longest = 0;           ///< A stream may be held on its last picture, or in silence, up to this
    /// GXF writes its sound in blocks of 0.68 s, the last filled with silence.
    double soundBlock = 0;
    /// ffmpeg's GXF reader ends every file, those of its own muxer too, with "Operation not permitted" once it has read
    /// all of it: a complaint of each stream that tells nothing of the file.
    int complaintsOfEveryFile = 0;
    /// What the source itself lacks of what the job asks, as a copy that stopped whose header claims more than is
    /// left: an output as long as the claim holds the last picture or silence in the place of the rest, which is not
    /// the source's, the same in a format that pads its streams to the job's length as in any other.
    QString lacking;
    /// A copied stream holds what its source holds, its decoders' complaints too: those of the source's picture and
    /// of its sound, where the job copies them.
    int copiedPictureComplaints = 0;
    int copiedSoundComplaints = 0;
    /// Where the sound is copied, its source: a copy that decodes to the source's very samples plays as the source
    /// does, whatever its decoder says of packets that hold no sound.
    QString copiedSoundSource;
    /// Where the sound is copied, the silence with which the source's muxer filled its last block, which is counted in
    /// the source's length: a copy may leave it out, in part or whole, as MXF does where it ends the sound with the
    /// picture.
    double copiedSoundFill = 0;
    /// Where the picture is copied, the key frames of its source.
    std::optional<std::vector<double>> copiedKeyFrames;
    /// The muxer that the job writes with, whose own kind of file the output must be.
    QString muxer;
    /// The names that a reader may give the job's own codec of the picture, and of each sound track; empty where the
    /// job copies it or a target chooses it.
    QStringList pictureCodecs;
    std::vector<QStringList> soundCodecs;
    /// The frame that the job names, either way up, as a turned picture may be written upright; empty for none.
    QSize frame;
    /// Whether each sound track's source is heard: its output may not be silent.
    std::vector<bool> soundsHeard;
    /// The source's picture reads otherwise at its frames' own times than on its average rate: its output is read so
    /// too, as a player shows it.
    bool readsAtOwnTimes = false;
};

/// The file as the judge reads it for `expected`: at its frames' own times where the source is read so.
ReadBack readFor(const QString& path, const Expected& expected)
{
    return expected.readsAtOwnTimes ? readAsShown(path).shown : readBack(path);
}

/// Whether any channel of a sound is louder than silence over the seconds that the reader measures.
bool isHeard(const ReadStream& sound)
{
    constexpr double silence = -60;
    return std::ranges::any_of(sound.levelsDb, [](double level) { return level > silence; });
}

/// The names of the formats that the ffmpeg under test reads, each of a reader that reads several alone.
const QSet<QString>& readerNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> read;
        const QString listed = QString::fromUtf8(runAndWait(testFFmpeg(), {"-hide_banner", "-demuxers"}).data);
        for (const QString& line : listed.split('\n', Qt::SkipEmptyParts)) {
            const QStringList cells = line.simplified().split(' ');
            if (cells.size() >= 2 && cells[0].startsWith('D'))
                for (const QString& name : cells[1].split(','))
                    read << name;
        }
        return read;
    }();
    return names;
}

/// Why the file is no whole output of what is expected; empty where it is one. Each stream is held on its own, as a
/// player plays it: its decoded length within a frame (or 40 ms) of its source's, a picture of as many distinct
/// pictures as its source shows in that time, every packet decoding, and a decode from the middle after a seek.
QString faultOf(const QString& path, const ReadBack& file, const Expected& expected)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return "no file";
    if (!file.readable)
        return "unreadable: " + file.error.simplified().left(100);
    // A raw muxer writes whatever it is given, as AVS's writes H.264 on ffmpeg 5: a file that reads back as another
    // format than its muxer's, where ffmpeg has a reader of that name, is read by ffmpeg's probing of its content
    // alone, and a player of its own kind meets a stream that it cannot decode.
    if (readerNames().contains(expected.muxer) && !file.format.split(',').contains(expected.muxer))
        return QString("reads back as %1, not as %2").arg(file.format, expected.muxer);
    const auto pictures = file.ofKind("video");
    const auto sounds = file.ofKind("audio");
    if (expected.picture && pictures.empty())
        return "no picture";
    if (sounds.size() < expected.sounds.size())
        return QString("%1 of %2 sound tracks").arg(sounds.size()).arg(expected.sounds.size());
    if (expected.picture && !expected.pictureCodecs.isEmpty()
        && !expected.pictureCodecs.contains(pictures.front()->codec))
        return QString("picture: %1, not %2").arg(pictures.front()->codec, expected.pictureCodecs.join(" or "));
    if (expected.picture && !expected.frame.isEmpty()) {
        // An encoder may round a size to its blocks, by a pixel or two.
        constexpr int rounding = 2;
        const QSize read(pictures.front()->width, pictures.front()->height);
        const auto near = [&](const QSize& size) {
            return std::abs(size.width() - expected.frame.width()) <= rounding
                   && std::abs(size.height() - expected.frame.height()) <= rounding;
        };
        if (!near(read) && !near(read.transposed()))
            return QString("picture of %1x%2, not %3x%4")
                .arg(read.width())
                .arg(read.height())
                .arg(expected.frame.width())
                .arg(expected.frame.height());
    }
    for (std::size_t track = 0; track < expected.sounds.size(); ++track) {
        const ReadStream& sound = *sounds[track];
        if (track < expected.soundCodecs.size() && !expected.soundCodecs[track].isEmpty()
            && !expected.soundCodecs[track].contains(sound.codec))
            return QString("sound %1: %2, not %3")
                .arg(track)
                .arg(sound.codec, expected.soundCodecs[track].join(" or "));
        if (track < expected.soundsHeard.size() && expected.soundsHeard[track] && !isHeard(sound))
            return QString("sound %1 is silent where its source is heard").arg(track);
    }
    double frame = 0;
    double pictureStart = 0;
    if (expected.picture) {
        const ReadStream& picture = *pictures.front();
        // A frame as long as the frames decode, not as the stream's rate claims it: a phone's clip claims 240 a
        // second, GXF the rate of its fields.
        const double rate =
            picture.seconds > 0 && picture.frames > 0 ? picture.frames / picture.seconds : rateOf(picture.rate);
        frame = rate > 0 ? 1 / rate : 0;
        // A change of rate may end on a repeat of the last frame, past the source's end.
        const bool rateChanged = expected.pictureRate > 0 && rate > 0 && std::abs(rate - expected.pictureRate) > 0.5;
        constexpr double rounding = 0.001;
        const double tolerance = std::max(frame, 0.04) + (rateChanged ? frame : 0) + rounding;
        if (picture.errors > expected.complaintsOfEveryFile + expected.copiedPictureComplaints)
            return QString("picture: %1 decoding errors").arg(picture.errors);
        const double distinct = std::min(expected.distinctPerSecond * expected.pictureSeconds, 1.0 * picture.frames);
        // A lossy encoder may write repeats unalike, but a picture that stands still where its source moves is not
        // its source's.
        constexpr double distinctShare = 0.7;
        if (picture.distinct < distinctShare * distinct - 1)
            return QString("picture: %1 distinct of %2").arg(picture.distinct).arg(qRound(distinct));
        if (const int back = picturesShownBack(path); back > expected.picturesShownBack)
            return QString("picture: %1 of %2 pictures shown before or with one decoded ahead of them")
                .arg(back)
                .arg(picture.frames);
        // A picture shorter than the sound beside it may be held on its last frame until the sound ends.
        // A picture that its source shows only after its sound has begun, as B-frames out of AVI by the frames that
        // they hold back, may be written from the start at a constant rate, its first frame shown until then.
        const bool held =
            picture.seconds > expected.pictureSeconds
            && picture.seconds
                   <= std::max(expected.longest, expected.pictureSeconds + expected.pictureLate) + tolerance;
        if (std::abs(picture.seconds - expected.pictureSeconds) > tolerance && !held)
            return QString("picture of %1 s of %2")
                .arg(picture.seconds, 0, 'f', 2)
                .arg(expected.pictureSeconds, 0, 'f', 2);
        // A program or transport stream times each picture by its presentation stamp, at least every 0.7 s: a player
        // of one shows, keeps beside its sound and seeks its picture by those stamps alone.
        constexpr double stampedAtLeastEvery = 0.7;
        if (const QStringList names = file.format.split(','); names.contains("mpeg") || names.contains("mpegts")) {
            if (const double untimed = longestUntimedSpan(path, picture.seconds); untimed > stampedAtLeastEvery)
                return QString("picture: %1 s without a presentation time").arg(untimed, 0, 'f', 2);
        }
        pictureStart = picture.start;
    }
    for (std::size_t track = 0; track < expected.sounds.size(); ++track) {
        const ReadStream& sound = *sounds[track];
        // A codec's frame of sound, up to 2048 samples with the encoder's delay, or a frame of the picture beside it.
        const double tolerance =
            std::max({0.04, frame, sound.sampleRate > 0 ? 2048.0 / sound.sampleRate : 0.0}) + expected.soundBlock;
        if (sound.errors > expected.complaintsOfEveryFile + expected.copiedSoundComplaints
            && (expected.copiedSoundSource.isEmpty()
                || decodedSoundOf(path, static_cast<int>(track))
                       != decodedSoundOf(expected.copiedSoundSource, static_cast<int>(track))))
            return QString("sound %1: %2 decoding errors").arg(track).arg(sound.errors);
        const double own = expected.sounds[track];
        double offset = expected.picture ? sound.start - pictureStart : 0;
        const auto near = [&](double heard, double wanted) { return std::abs(heard - wanted) <= tolerance; };
        // An encoder's delay may start the sound a little after the picture, as WMA's of 50 ms, which no one notices:
        // sound later than a tenth of a second is out of step.
        const auto inStep = [&](double at, double wanted) { return std::abs(at - wanted) <= std::max(tolerance, 0.1); };
        // Whether the sound holds its source's, read from `offset` on, where it is first heard `silentLead` after
        // its first sample.
        const auto holdsFrom = [&](double offset, double silentLead) {
            const double seconds = sound.seconds - silentLead;
            // A sound of another file begins at its offset: as a stream that begins there, or one that is silent
            // until.
            if ((near(seconds, own) && inStep(offset, expected.soundStart))
                || (expected.soundStart > 0 && inStep(offset, 0) && near(seconds, own + expected.soundStart)))
                return true;
            // A copy that leaves out the silence that filled its source's last block of sound holds all of the sound
            // that the source is heard for, and nothing is heard after it.
            const double heard = own - expected.copiedSoundFill;
            if (expected.copiedSoundFill > 0 && seconds < own && seconds >= heard - tolerance
                && inStep(offset, expected.soundStart))
                return isSilentAfter(path, static_cast<int>(track),
                                     (silentLead > 0 ? sound.start + silentLead : expected.soundStart) + heard
                                         + tolerance);
            // A format that carries sound in every frame of its picture, or in blocks of its own, fills the rest with
            // silence, which must not outlast the job; so does an encoder the rest of its last frame, however long
            // its frames are.
            // Where the sound is to begin after the picture, its tail is held so only where it begins there.
            const bool beginsAsAsked = expected.soundStart <= 0 || inStep(offset, expected.soundStart);
            if (seconds <= own || !beginsAsAsked)
                return false;
            // An encoder's delay, which a container with no word for it plays as silence first, is held so too,
            // where the silence ahead was not already taken off.
            const double lastFrame = lastSoundFrameSeconds(path, static_cast<int>(track));
            const double filled = std::max(tolerance, lastFrame + expected.soundBlock);
            const double delay = expected.soundStart > 0 || silentLead > 0
                                     ? 0
                                     : std::min(tolerance, leadingSilenceSeconds(path, static_cast<int>(track)));
            // Heard from a silent lead on, the sound ends its own length after it is first heard.
            const double ends =
                silentLead > 0 ? sound.start + silentLead + own : silentLead + expected.soundStart + own + delay;
            return seconds <= std::max(expected.longest, own + expected.soundStart) + filled + delay
                   && isSilentAfter(path, static_cast<int>(track), ends + tolerance);
        };
        const auto silentLeadFrom = [&](double offset) {
            const double heard = firstHeard(path, static_cast<int>(track), sound.start);
            return heard > sound.start && inStep(offset + heard - sound.start, 0) ? heard - sound.start : 0.0;
        };
        // A sound that begins before the picture and is silent until it appears is heard from there, as the sync on
        // the start pads a sound from the file's start, which in a file of WMA lies a frame or two ahead of what
        // decodes.
        double silentLead = 0;
        if (expected.picture && expected.soundStart <= 0 && !inStep(offset, 0) && offset < 0)
            silentLead = silentLeadFrom(offset);
        bool holds = holdsFrom(offset + silentLead, silentLead);
        // So is one that begins less ahead of it, and is silent until it is heard in step with the picture: a copy of
        // a file of WMA, which plays nothing of its first two frames, is padded with silence from that file's start.
        if (!holds && silentLead == 0 && expected.picture && expected.soundStart <= 0 && offset < 0) {
            if (const double lead = silentLeadFrom(offset); lead > 0 && holdsFrom(offset + lead, lead)) {
                silentLead = lead;
                holds = true;
            }
        }
        const double seconds = sound.seconds - silentLead;
        offset += silentLead;
        if (!holds)
            return QString("sound %1: %2 s of %3%4")
                .arg(track)
                .arg(seconds, 0, 'f', 2)
                .arg(own, 0, 'f', 2)
                .arg(inStep(offset, expected.soundStart) ? QString() : QString(" at %1 s").arg(offset, 0, 'f', 2));
    }
    if (!expected.lacking.isEmpty())
        return expected.lacking;
    // A seek into a program stream lands inside a frame, and its decoder finds the next one with a complaint or more,
    // which a player shows nothing of; a file whose middle does not decode complains of every frame, or shows none, and
    // one whose picture has too few key frames shows what its decoder makes up until the next.
    constexpr int resyncComplaints = 3;
    const int allowed = resyncComplaints * static_cast<int>(file.streams.size());
    if (file.seekExit != 0)
        return QString("%1 errors after a seek to %2 s").arg(file.errorsAfterSeek).arg(file.seekAt, 0, 'f', 2);
    // A file that states no length was sought at its start by the reader; a player seeks it by its packets' times,
    // and one whose packets carry none shows nothing after a seek.
    double decodes = 0;
    for (const ReadStream& stream : file.streams)
        decodes = std::max(decodes, stream.seconds);
    const bool statesNoLength = std::isnan(file.statedSeconds) && decodes > 0;
    if (file.errorsAfterSeek > allowed || statesNoLength || !pictures.empty()) {
        const double at = statesNoLength ? decodes / 2 : file.seekAt;
        const AfterSeek met = afterSeek(path, file, at, expected.copiedKeyFrames, expected.complaintsOfEveryFile);
        if (!met.silentStream.isEmpty())
            return QString("stream %1: no frame in the second after a seek to %2 s")
                .arg(met.silentStream)
                .arg(met.silentAt, 0, 'f', 2);
        if (!met.brokenStream.isEmpty())
            return QString("stream %1: %2 of the %3 pictures after a seek to %4 s are not those of the file")
                .arg(met.brokenStream)
                .arg(met.broken)
                .arg(met.shown)
                .arg(met.brokenAt, 0, 'f', 2);
        if (met.complaints > 0)
            return QString("%1 errors after a seek to %2 s, once frames came out")
                .arg(met.complaints)
                .arg(at, 0, 'f', 2);
    }
    return {};
}

enum class Verdict {
    RightAndDone,
    WrongButDone,
    WholeButFailed,
    RightlyFailed,
    RightlyRefused,
    RefusedButPossible,
    Other
};

constexpr std::array verdictNames{"right and done", "wrong but done",  "whole but failed",
                                  "rightly failed", "rightly refused", "refused but possible",
                                  "other"};

bool isWrong(Verdict verdict)
{
    return verdict == Verdict::WrongButDone || verdict == Verdict::WholeButFailed
           || verdict == Verdict::RefusedButPossible;
}

struct Row {
    QString source;
    QString task; ///< A preset's name, or a codec in a container
    bool isPreset = true;
    Verdict verdict = Verdict::Other;
    QString why; ///< What the read-back found wrong, with what the program said
};

/// How a job's run ended, as the scheduler told it.
struct Ended {
    Outcome outcome;
    QString output;
    QString terminal;
};

/// The first built-in preset of the container, of sound alone or not.
const BuiltInPreset* presetOfContainer(const QString& container, bool audioOnly)
{
    const auto presets = builtInPresets();
    const auto found = std::ranges::find_if(presets, [&](const BuiltInPreset& preset) {
        return preset.settings.EncodeContainer == container && (preset.group == PresetGroup::AudioFormats) == audioOnly;
    });
    return found == presets.end() ? nullptr : &*found;
}

/// The encoder that a plain line names for each codec of the menus, as anyone who knows ffmpeg would write it: the
/// judge's own table, never the program's choice. A codec of which the ffmpeg in use has no such encoder fails the
/// plain line, and its refusal stands.
struct PlainCodec {
    const char* codec;
    const char* encoder;
    const char* reads; ///< The names that a reader gives what it writes, apart by spaces: PCM is a DVD's or a disc's
    bool takesBitrate = true;  ///< false where the bitrate follows from the samples, or the codec is lossless
    bool experimental = false; ///< ffmpeg takes the encoder with "-strict -2" alone, and says so
};
constexpr PlainCodec plainCodecs[] = {
    {"H264", "libx264", "h264"},
    {"H265", "libx265", "hevc"},
    {"MPEG1VIDEO", "mpeg1video", "mpeg1video"},
    {"MPEG2VIDEO", "mpeg2video", "mpeg2video"},
    {"MPEG4", "mpeg4", "mpeg4"},
    {"XVID", "libxvid", "mpeg4"},
    {"DX50", "mpeg4", "mpeg4"},
    {"MSMPEG4", "msmpeg4", "msmpeg4v3"},
    {"DVVIDEO", "dvvideo", "dvvideo"},
    {"PRORES", "prores", "prores"},
    {"DNXHD", "dnxhd", "dnxhd"},
    {"FFV1", "ffv1", "ffv1"},
    {"HUFFYUV", "huffyuv", "huffyuv"},
    {"JPEG2000", "jpeg2000", "jpeg2000"},
    {"MJPEG", "mjpeg", "mjpeg"},
    {"RAWVIDEO", "rawvideo", "rawvideo"},
    {"RV10", "rv10", "rv10"},
    {"RV20", "rv20", "rv20"},
    {"SCREEN VIDEO", "flashsv", "flashsv"},
    {"SCREEN VIDEO 2", "flashsv2", "flashsv2"},
    {"SORENSON", "flv", "flv1"},
    {"SVQ1", "svq1", "svq1"},
    {"THEORA", "libtheora", "theora"},
    {"UTVIDEO", "utvideo", "utvideo"},
    {"VP8", "libvpx", "vp8"},
    {"VP9", "libvpx-vp9", "vp9"},
    {"WMV1", "wmv1", "wmv1"},
    {"WMV2", "wmv2", "wmv2"},
    {"AMV", "amv", "amv"},
    {"AVS", "libxavs", "cavs"},
    {"DIRAC", "vc2", "dirac"},
    {"QUICKTIME RLE", "qtrle", "qtrle"},
    {"AAC", "aac", "aac"},
    {"AC3", "ac3", "ac3"},
    {"EAC3", "eac3", "eac3"},
    {"DTS", "dca", "dts", true, true},
    // MP4 and MOV name every layer of MPEG sound by one object type, which ffmpeg reads back as MP3: the frames that
    // it copies out of such an MP4 are Layer II's.
    {"MP2", "mp2", "mp2 mp3"},
    {"MP3", "libmp3lame", "mp3"},
    {"OGG", "libvorbis", "vorbis"},
    {"VORBIS", "libvorbis", "vorbis"},
    {"OPUS", "libopus", "opus"},
    {"SPEEX", "libspeex", "speex"},
    {"WMAV1", "wmav1", "wmav1"},
    {"WMAV2", "wmav2", "wmav2"},
    {"RA_144", "real_144", "ra_144"},
    {"ADPCM_SWF", "adpcm_swf", "adpcm_swf"},
    {"ALAC", "alac", "alac", false},
    {"FLAC", "flac", "flac", false},
    {"PCM_S16LE", "pcm_s16le", "pcm_s16le pcm_s16be pcm_dvd pcm_bluray s302m", false},
    {"PCM_S24LE", "pcm_s24le", "pcm_s24le pcm_s24be pcm_s32le pcm_dvd pcm_bluray s302m", false},
    {"SMPTE 302M", "s302m", "s302m", false, true},
};

struct PlainEncoder {
    QString name;
    bool takesBitrate = true;
    bool experimental = false;
    QStringList reads; ///< empty where a copy or the table tells nothing of it
};

/// The plain line's encoder of a codec: a copy for a copy, and ffmpeg's own name of the codec where the table has none,
/// as "V210" is v210.
PlainEncoder plainEncoderOf(const QString& codec)
{
    if (codec == Stored::PassThru)
        return {"copy", false};
    const auto* row = std::ranges::find_if(plainCodecs, [&](const PlainCodec& each) { return codec == each.codec; });
    return row == std::end(plainCodecs)
               ? PlainEncoder{codec.toLower()}
               : PlainEncoder{row->encoder, row->takesBitrate, row->experimental, QString(row->reads).split(' ')};
}

/// The muxer that a plain line names for each container and sound format.
constexpr std::pair<const char*, const char*> plainMuxers[] = {
    {"3GP", "3gp"},  {"ASF", "asf"},   {"AVCHD", "mpegts"}, {"AVI", "avi"},        {"AVS", "cavsvideo"},
    {"FLV", "flv"},  {"GIF", "gif"},   {"GXF", "gxf"},      {"MKV", "matroska"},   {"MOV", "mov"},
    {"MP4", "mp4"},  {"MPEG", "mpeg"}, {"MPEG PS", "vob"},  {"MPEG TS", "mpegts"}, {"MXF", "mxf"},
    {"OGG", "ogg"},  {"VOB", "vob"},   {"RealMedia", "rm"}, {"WEBM", "webm"},      {"MP3", "mp3"},
    {"AAC", "adts"}, {"AC3", "ac3"},   {"WAV", "wav"},      {"FLAC", "flac"},      {"ALAC", "ipod"},
};

/// The extensions of a container that name a muxer of their own: a MOV job written as ".dv" is a DV file.
constexpr std::pair<const char*, const char*> plainMuxersOfExtensions[] = {
    {".dv", "dv"},
    {".h264", "h264"},
    {".m2v", "mpeg2video"},
};

QString plainMuxerOf(const batchObject& job)
{
    const auto* own = std::ranges::find_if(plainMuxersOfExtensions,
                                           [&](const auto& each) { return job.EncodeFileExtension == each.first; });
    if (own != std::end(plainMuxersOfExtensions))
        return own->second;
    const auto* row =
        std::ranges::find_if(plainMuxers, [&](const auto& each) { return job.EncodeContainer == each.first; });
    return row == std::end(plainMuxers) ? QString() : QString(row->second);
}

/// The channels that a row of the channels menu names: "Mono" 1, "5.1" 6, "7" 7; 0 for "Original".
int plainChannelsOf(const QString& row)
{
    if (row == "Mono")
        return 1;
    if (row == "Stereo" || row == "Dolby Surround")
        return 2;
    static const QRegularExpression count(R"(^(\d+)(?:\.(\d))?$)");
    const QRegularExpressionMatch found = count.match(row);
    return found.hasMatch() ? found.captured(1).toInt() + found.captured(2).toInt() : 0;
}

/// The frame that the job names: "640x480 (VGA)", or a custom one; nothing for "Original".
QSize plainSizeOf(const VideoObject& picture)
{
    if (picture.resolution == "Custom")
        return {picture.resolutionX.toInt(), picture.resolutionY.toInt()};
    static const QRegularExpression size(R"((\d+)x(\d+))");
    const QRegularExpressionMatch found = size.match(picture.resolution);
    return found.hasMatch() ? QSize(found.captured(1).toInt(), found.captured(2).toInt()) : QSize();
}

/// Whether a plain line writes the sound at the bitrate that the job states, or at its encoder's own.
enum class SoundBitrate {
    Stated,   ///< A refusal is held to the job as it stands
    Encoders, ///< A clip to copy from needs its codec alone, at whatever bitrate its encoder takes
};

/// The line of ffmpeg for the same job that names nothing of ours: its codecs, its container, its target, its trim,
/// its frame, rates and channels, whether it keeps the source's timestamps and the sound's bitrate that it states,
/// each put into ffmpeg's words by the tables above alone. Where ffmpeg asks for "-strict -2" to use an encoder, the
/// line gives it to that encoder, as anyone who read ffmpeg's refusal would.
QStringList plainLine(const batchObject& job, const QString& source, Setting setting, const QString& output,
                      SoundBitrate bitrate = SoundBitrate::Stated)
{
    QStringList line{"-nostdin", "-v", "error", "-y"};
    // A target chooses the codecs and the muxer, save in a VOB, whose codecs the job chooses.
    const QString target = job.EncodeGeneralObject.EncodeOption_TargetType.toLower();
    const bool codecsOwn = target.isEmpty() || job.EncodeContainer == "VOB";
    // A job that keeps the source's timestamps asks for them: the plain line without them writes another file.
    if (setting == Setting::CopiedTimestamps)
        line << "-copyts";
    const std::optional<TimeRange> range = trimmingRangeOf(job);
    if (range)
        line << "-ss" << numberText(range->start);
    line << "-i" << source;
    const bool beside =
        (setting == Setting::LateSound || setting == Setting::FarSound) && !job.EncodeAudioStreamsObjects.empty();
    if (beside)
        line << "-itsoffset" << numberText(setting == Setting::LateSound ? lateSeconds : farSeconds) << "-i"
             << job.EncodeAudioStreamsObjects.front().ExternalFile;
    if (range)
        line << "-t" << numberText(range->length);
    // Before the codecs: ffmpeg takes the last of each option, and a VOB's own codecs stand within its target.
    if (!target.isEmpty())
        line << "-target" << target;
    if (const std::optional<VideoObject>& picture = job.EncodeVideoStreamsObjects) {
        line << "-map"
             << "0:v:0?";
        if (codecsOwn)
            line << "-c:v" << plainEncoderOf(picture->codec).name;
        // The frame and the rate that the job names are the job's own, as a PAL size is GXF's: without them a muxer
        // that takes a few sizes alone refuses a line that the job never asked for.
        if (picture->codec != Stored::PassThru) {
            const QSize size = plainSizeOf(*picture);
            if (size.isValid() && !size.isEmpty())
                line << "-s" << QString("%1x%2").arg(size.width()).arg(size.height());
            if (const double rate = leadingNumber(picture->fps); rate > 0)
                line << "-r" << numberText(rate);
        }
    } else
        line << "-vn";
    if (job.EncodeAudioStreamsObjects.empty()) {
        line << "-an";
    } else {
        line << "-map" << (beside ? QString("1:a:0") : job.EncodeAudioStreamsObjects.size() > 1 ? "0:a?" : "0:a:0?");
        const AudioObject& sound = job.EncodeAudioStreamsObjects.front();
        const PlainEncoder encoder = plainEncoderOf(sound.codec);
        if (codecsOwn)
            line << "-c:a" << encoder.name;
        if (codecsOwn && encoder.experimental)
            line << "-strict"
                 << "-2";
        if (sound.codec != Stored::PassThru) {
            if (const double rate = leadingNumber(sound.sampelrate); rate > 0)
                line << "-ar" << numberText(rate);
            if (const int channels = plainChannelsOf(sound.channels); channels > 0)
                line << "-ac" << QString::number(channels);
            // A bitrate that the job states is the user's or its preset's, not ours: the same job is written at it, so
            // that a refusal of a bitrate that the encoder cannot take in the source's channels is held to ffmpeg's
            // own failure to open it. Without a number it follows the source, and so names nothing.
            const double kilobits = typedKilobits(sound.bitrate).value_or(0);
            if (bitrate == SoundBitrate::Stated && kilobits > 0 && encoder.takesBitrate)
                line << "-b:a" << numberText(kilobits) + 'k';
        }
    }
    line << "-sn";
    if (const QString muxer = plainMuxerOf(job); target.isEmpty() && !muxer.isEmpty())
        line << "-f" << muxer;
    return line << output;
}

/// Clips of each codec that the program wrote whole into a container, or that the plain line wrote where it wrote none,
/// from which the copy rows copy: "video H264 from AVI", "sound FLAC from plain".
class CopySources {
public:
    void offer(const QString& key, const QString& output)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_paths.contains(key))
            return;
        const QString kept = scratchPath("copy-sources/" + QString(key).replace(QRegularExpression("[^\\w.+-]+"), "-")
                                         + "." + QFileInfo(output).suffix());
        QDir().mkpath(QFileInfo(kept).path());
        if (QFile::copy(output, kept))
            m_paths[key] = kept;
    }

    [[nodiscard]] QString of(const QString& key) const
    {
        const std::scoped_lock lock(m_mutex);
        return m_paths.value(key);
    }

private:
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_paths;
};

/// A codec row of the menus: a container, and the video or audio codec that it tries, encoded or copied.
struct CodecRow {
    QString container;
    bool audioOnly = false;
    QString videoCodec; ///< The codec of the picture, which a sound row keeps at the first that offers its sound
    QString audioCodec; ///< Empty for a picture's row, whose sound is the default of its codec
    bool copies = false;

    [[nodiscard]] QString name() const
    {
        const QString kind = audioCodec.isEmpty() ? "video" : "sound";
        return QString("%1%2 %3 %4%5")
            .arg(container, audioOnly ? " audio" : "", kind, copies ? "copy " : "",
                 audioCodec.isEmpty() ? videoCodec : audioCodec);
    }
    /// The key of its clips among the copy sources.
    [[nodiscard]] QString codecKey() const
    {
        return audioCodec.isEmpty() ? "video " + videoCodec : "sound " + audioCodec;
    }
    /// The container, as a copy row names the kind of file that it copies from: "AVI", "MP3 audio".
    [[nodiscard]] QString place() const { return container + (audioOnly ? " audio" : ""); }
};

/// Every codec of the menus in every container that offers it: each picture's codec with its default sound, and each
/// sound's codec beside the first picture's codec that offers it.
std::vector<CodecRow> codecRows(const QString& anySource, const SourceInfo& probed)
{
    std::vector<CodecRow> rows;
    for (const catalog::Container& container : catalog::containers()) {
        const BuiltInPreset* preset = presetOfContainer(container.name, false);
        if (!preset) {
            std::fprintf(stderr, "No preset of %s: its codecs are not tried\n", qPrintable(container.name));
            continue;
        }
        const JobPtr start = makeJob(anySource, probed, preset->name);
        QSet<QString> sounds;
        for (const QString& videoCodec : menusFor(*start).videoCodecs.mid(1)) {
            rows.push_back({container.name, false, videoCodec, {}});
            batchObject job = *start;
            chooseVideoCodec(job, videoCodec);
            for (const QString& audioCodec : menusFor(job).audioCodecs.mid(1)) {
                if (!sounds.contains(audioCodec))
                    rows.push_back({container.name, false, videoCodec, audioCodec});
                sounds << audioCodec;
            }
        }
    }
    for (const catalog::AudioFormat& format : catalog::audioFormats()) {
        const BuiltInPreset* preset = presetOfContainer(format.name, true);
        if (!preset) {
            std::fprintf(stderr, "No preset of %s: its codecs are not tried\n", qPrintable(format.name));
            continue;
        }
        for (const QString& audioCodec : SelectAudioContainer(format.name).audioCodecs.mid(1))
            rows.push_back({format.name, true, {}, audioCodec});
    }
    return rows;
}

/// The job of a codec row for a source.
JobPtr jobOf(const CodecRow& row, const QString& source, const SourceInfo& probed)
{
    const JobPtr job = makeJob(source, probed, presetOfContainer(row.container, row.audioOnly)->name);
    if (!row.videoCodec.isEmpty() && job->EncodeVideoStreamsObjects) {
        chooseVideoCodec(*job, row.videoCodec);
        if (row.copies && row.audioCodec.isEmpty())
            job->EncodeVideoStreamsObjects->codec = Stored::PassThru;
    }
    if (!row.audioCodec.isEmpty()) {
        for (AudioObject& sound : job->EncodeAudioStreamsObjects)
            sound.codec = row.copies ? QString(Stored::PassThru) : row.audioCodec;
    }
    return job;
}

class Sweep : public QObject {
public:
    /// The rows whose names `names` matches, and of those every `shards`-th from the `shard`-th on.
    Sweep(const QRegularExpression& names, int shard, int shards) : m_names(names), m_shard(shard), m_shards(shards)
    {
        m_tasks = QRegularExpression(qEnvironmentVariable("TOVICUT_SWEEP_PRESETS"));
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
        // Of a recording that not every preset converts, one preset of each container; in a sample, a few of those,
        // others for each row.
        QSet<QString> containersSeen;
        QStringList representatives;
        for (const BuiltInPreset& preset : builtInPresets()) {
            const QString container =
                preset.settings.EncodeContainer + (preset.group == PresetGroup::AudioFormats ? " audio" : "");
            if (!containersSeen.contains(container))
                representatives << preset.name;
            containersSeen << container;
        }
        constexpr int containersOfARow = 2;
        const qsizetype stride =
            triesWholeAxis() ? 1 : std::max<qsizetype>(1, representatives.size() / containersOfARow);
        int rowNumber = 0;
        QHash<std::size_t, QString> made;
        for (const auto& [source, setting] : rows) {
            const QString label = sources[source].name + (setting == Setting::None ? "" : "+" + nameOf(setting));
            // Numbered among all rows, so that a row meets the same containers in a narrowed run or a shard as in the
            // whole sample, and a run after a change tries the same jobs as one before it.
            ++rowNumber;
            if (!isOwnRow(label))
                continue;
            if (!made.contains(source)) {
                made[source] = make(sources[source]);
                learn(made[source], sources[source]);
                // A source is held to what the reader makes of it, as its output is, where that is what a player
                // plays of it: the encoder's delay and a last frame's length are then the same on both sides.
                if (readsAsItPlays(sources[source])) {
                    Source& read = sources[source];
                    const ReadBack& file = m_sourcesRead[made[source]];
                    const auto pictures = file.ofKind("video");
                    const auto sounds = file.ofKind("audio");
                    if (read.pictureSeconds > 0 && !pictures.empty())
                        read.pictureSeconds = pictures.front()->seconds;
                    if (read.soundSeconds > 0 && !sounds.empty())
                        read.soundSeconds = sounds.front()->seconds;
                }
            }
            const QString& path = made[source];
            if (sources[source].shape == Shape::Growing)
                m_growers.try_emplace(path);
            if (isWrapped(setting) && !m_wrapped.contains(setting))
                m_wrapped[setting] = std::make_unique<Runner>(wrappedFFmpeg(setting), jobsAtOnce());
            Runner& runner = isWrapped(setting) ? *m_wrapped[setting] : m_runner;
            QHash<QString, std::size_t>& lines = m_lines[label];
            const bool everyPreset =
                sources[source].everyPreset
                && (setting == Setting::None || (setting == Setting::Trimmed && sources[source].name.endsWith(".ogv")));
            for (const BuiltInPreset& preset : builtInPresets()) {
                if (!m_tasks.match(preset.name).hasMatch())
                    continue;
                const qsizetype container = representatives.indexOf(preset.name);
                if (!everyPreset && (container < 0 || (container + rowNumber) % stride != 0))
                    continue;
                // A growing recording is probed as each of its jobs is added, as a user adds it.
                const JobPtr job = sources[source].shape == Shape::Growing ? makeJob(path, preset.name)
                                                                           : makeJob(path, m_probed[path], preset.name);
                if (!appliesTo(*job, setting))
                    continue;
                setUp(*job, setting);
                add(&runner, lines, Entry{job, label, path, sources[source], setting, preset.name, true});
            }
            // Each codec of the menus, encoded from the recordings shaped as cameras and phones write them.
            if (const qsizetype turn = codecRowsOn.indexOf(label); turn >= 0) {
                int codecRow = 0;
                for (const CodecRow& row : codecRows(path, m_probed[path])) {
                    if (!triesWholeAxis() && codecRow++ % codecRowsOn.size() != turn)
                        continue;
                    if (!m_tasks.match(row.name()).hasMatch())
                        continue;
                    const JobPtr job = jobOf(row, path, m_probed[path]);
                    setUp(*job, setting);
                    add(&runner, lines, Entry{job, label, path, sources[source], setting, row.name(), false});
                }
            }
        }
        // The copies, one row for each kind of file that they copy from, so that shards share them.
        for (const QString& place : copyPlaces()) {
            if (isOwnRow(copiesLabelOf(place)))
                m_copyPlaces << place;
        }
        m_copiesWanted = !m_copyPlaces.isEmpty();
        if (m_copiesWanted)
            addCopySources();
        for (const auto& [setting, wrapped] : m_wrapped)
            m_phases.push_back(wrapped.get());
        // A refused job is held to the plain line of ffmpeg at once, while the others run.
        for (std::size_t index = 0; index < m_jobs.size(); ++index) {
            if (!m_jobs[index].twin && planOf(*m_jobs[index].job).refusal)
                wait(index, std::nullopt);
        }
        connect(&m_runner.scheduler, &Scheduler::runEnded, this, [this](const RunEnd& end) { ended(end); });
        for (const auto& wrapped : m_wrapped | std::views::values)
            connect(&wrapped->scheduler, &Scheduler::runEnded, this, [this](const RunEnd& end) { ended(end); });
        // The jobs of each ffmpeg of its own, and the copies of what the encoded rows wrote, run once those before them
        // have, so that no more run at once than were asked for.
        connect(&m_watch, &QTimer::timeout, this, [this] { step(); });
    }

    /// How many jobs each row holds, and how many of them run, without running any.
    void count() const
    {
        std::map<QString, std::pair<int, int>> rows;
        for (const Entry& entry : m_jobs) {
            auto& [jobs, runs] = rows[entry.label
                                      + (entry.isPreset           ? ""
                                         : entry.keepAs.isEmpty() ? " (codecs)"
                                                                  : " (clips)")];
            ++jobs;
            runs += entry.twin ? 0 : 1;
        }
        int runs = 0;
        for (const auto& [label, count] : rows) {
            std::printf("%-40s %5d jobs, %5d run\n", qPrintable(label), count.first, count.second);
            runs += count.second;
        }
        std::printf("%zu jobs, %d run, and the copies of the codecs beside\n", m_jobs.size(), runs);
    }

    int run(const QString& rowsFile)
    {
        for (auto& [path, grower] : m_growers)
            grower = std::make_unique<Grower>(path);
        m_runner.scheduler.convertOrStop();
        m_watch.start(500);
        QCoreApplication::exec();
        return report(rowsFile);
    }

private:
    static constexpr const char* copiesLabel = "encoded outputs+copy";
    /// The kinds of file that the copies copy from: every container and sound format whose codecs are tried, and the
    /// plain line's clips.
    [[nodiscard]] static QStringList copyPlaces()
    {
        QStringList places;
        for (const catalog::Container& container : catalog::containers())
            places << container.name;
        for (const catalog::AudioFormat& format : catalog::audioFormats())
            places << format.name + " audio";
        return places << "plain";
    }
    /// The row of the copies from a kind of file: "encoded outputs+copy from AVI".
    [[nodiscard]] static QString copiesLabelOf(const QString& place) { return QString(copiesLabel) + " from " + place; }
    /// The recording of the plain clips of the codecs that no encoded row wrote whole.
    inline static const Source plainSource{.name = "plain.mkv", .pictureSeconds = 4, .soundSeconds = 4};

    struct Entry {
        JobPtr job;
        QString label;
        QString sourcePath;
        Source source;
        Setting setting;
        QString task;
        bool isPreset = true;
        /// The job of the same row whose line is this one's, and whose output and verdict stand for it.
        std::optional<std::size_t> twin;
        /// For a clip that the copies copy from, the copy sources that its whole output becomes: "video H264 from
        /// AVI". Such a job is no row of its own: the encoded rows of the recordings hold its codec in its container.
        QStringList keepAs;
    };

    /// What the sweep learns of a source by running ffmpeg on it, which may be done in a thread of its own.
    struct Learnt {
        SourceInfo probed;
        ShownRead twice;
        std::vector<double> keyFrames;
        int picturesShownBack = 0;
    };

    [[nodiscard]] static Learnt learnt(const QString& path)
    {
        Learnt learnt{.probed = probedForJob(path), .twice = readAsShown(path)};
        const ReadBack& read = learnt.twice.crowded ? learnt.twice.shown : learnt.twice.stamped;
        if (!read.ofKind("video").empty()) {
            learnt.keyFrames = keyFramesOf(path);
            learnt.picturesShownBack = picturesShownBack(path);
        }
        return learnt;
    }

    /// What the sweep knows of a source: how the program probes it, and what its picture shows in a second.
    void learn(const QString& path, const Source& source) { remember(path, source, learnt(path)); }

    void remember(const QString& path, const Source& source, Learnt learnt)
    {
        m_probed[path] = std::move(learnt.probed);
        // Read at its frames' own times where its frames come closer than its average rate, and so its outputs: every
        // other source, and its outputs, are read as the reader stamps them.
        ShownRead& twice = learnt.twice;
        if (twice.crowded) {
            m_readAtOwnTimes.insert(path);
            std::fprintf(stderr, "%s: read at its frames' own times\n", qPrintable(QFileInfo(path).fileName()));
        }
        const ReadBack& read = m_sourcesRead[path] = twice.crowded ? std::move(twice.shown) : std::move(twice.stamped);
        const auto pictures = read.ofKind("video");
        if (pictures.empty())
            return;
        m_keyFrames[path] = std::move(learnt.keyFrames);
        // A recording as it was made plays as long as it was made, even where its clock steps back and the span of
        // its timestamps is shorter.
        const ReadStream& picture = *pictures.front();
        const double seconds =
            source.shape == Shape::AsMade && source.pictureSeconds > 0 ? source.pictureSeconds : picture.seconds;
        if (seconds > 0) {
            m_distinctPerSecond[path] = picture.distinct / seconds;
            m_pictureRate[path] = picture.frames / seconds;
        }
        m_pictureStart[path] = picture.start;
        m_picturesShownBack[path] = learnt.picturesShownBack;
    }

    /// Learns each of the sources at once, as many at a time as the sweep runs judges and jobs.
    void learnAll(const QStringList& paths)
    {
        for (qsizetype first = 0; first < paths.size(); first += lanes()) {
            std::vector<std::pair<QString, std::future<Learnt>>> learning;
            for (const QString& path : paths.mid(first, lanes()))
                learning.emplace_back(path, std::async(std::launch::async, [path] { return learnt(path); }));
            for (auto& [path, future] : learning)
                remember(path, {}, future.get());
        }
    }

    [[nodiscard]] bool isOwnRow(const QString& label)
    {
        if (!m_names.match(label).hasMatch())
            return false;
        const int index = m_rowIndex.contains(label) ? m_rowIndex[label] : (m_rowIndex[label] = m_nextRow++);
        return index % m_shards == m_shard;
    }

    /// Adds the entry's job to the runner's batch; without a runner, to the copies that wait for one (`feedCopies`).
    void add(Runner* runner, QHash<QString, std::size_t>& lines, Entry entry)
    {
        // A growing source is another file by the time that a twin's line would run.
        const QString line = entry.source.shape == Shape::Growing ? QString() : lineOf(*entry.job);
        if (const auto twin = lines.constFind(line); !line.isEmpty() && twin != lines.cend()) {
            // A clip that another clip's line writes is that one's output too.
            if (!entry.keepAs.isEmpty()) {
                m_jobs[*twin].keepAs += entry.keepAs;
                return;
            }
            entry.twin = *twin;
            m_jobs.push_back(entry);
            return;
        }
        if (!line.isEmpty())
            lines[line] = m_jobs.size();
        if (runner)
            addTo(*runner, m_jobs.size(), entry.job);
        else if (!planOf(*entry.job).refusal)
            m_waitingCopies.push_back(m_jobs.size());
        m_jobs.push_back(entry);
    }

    void addTo(Runner& runner, std::size_t index, const JobPtr& job)
    {
        // Each scheduler hands out names of its own, so no two may write into one folder.
        if (&runner != &m_runner)
            job->destinationPath = QFileInfo(scratchPath(QString("out-%1/file").arg(m_folders++))).absolutePath();
        m_indexOf[job.get()] = index;
        runner.batch.add(job);
    }

    /// Hands the next few copies to a scheduler of their own, once the outputs before them are judged: a copy takes
    /// less time than reading its output back, and the outputs that wait for a judge would fill the disk.
    void feedCopies()
    {
        const std::size_t few = 4 * static_cast<std::size_t>(jobsAtOnce());
        Runner& runner = *m_copyRunners.emplace_back(std::make_unique<Runner>(testFFmpeg(), jobsAtOnce()));
        connect(&runner.scheduler, &Scheduler::runEnded, this, [this](const RunEnd& end) { ended(end); });
        for (std::size_t fed = 0; fed < few && !m_waitingCopies.empty(); ++fed) {
            const std::size_t index = m_waitingCopies.front();
            m_waitingCopies.pop_front();
            addTo(runner, index, m_jobs[index].job);
        }
        runner.scheduler.convertOrStop();
    }

    [[nodiscard]] bool copiesRun() const { return !m_copyRunners.empty() && !m_copyRunners.back()->scheduler.isIdle(); }

    void ended(const RunEnd& end)
    {
        const auto index = m_indexOf.constFind(end.job.get());
        if (index == m_indexOf.cend())
            return;
        // A failed job leaves its name free, and the next job may write a file of that name before this one is
        // judged: each output is judged under a name of its own, taken as its job ends.
        QString output = end.output;
        if (const QFileInfo written(output); written.isFile()) {
            const QString own =
                written.absolutePath() + QString("/judged-%1.%2").arg(QString::number(*index), written.suffix());
            if (QFile::rename(output, own))
                output = own;
        } else {
            output.clear();
        }
        wait(*index, Ended{end.outcome, output, end.job->EncodeTerminalOutput});
    }

    /// Queues the judging of an ended job, or of a refused one where nothing ended. What it needs of the job is read
    /// now: the scheduler may change the job while the judge runs.
    void wait(std::size_t index, std::optional<Ended> ended)
    {
        const Entry& entry = m_jobs[index];
        const Expected expected = expectedOf(entry);
        if (ended && ended->outcome == Outcome::Failed && ended->output.isEmpty() && usersDefaults()) {
            // The program deleted what the failed run wrote: the plain line tells whether there was a whole file.
            const QString output =
                scratchPath(QString("plain/deleted-%1.%2").arg(index).arg(QFileInfo(entry.job->outputFile).suffix()));
            const QStringList line = plainLine(*entry.job, entry.sourcePath, entry.setting, output);
            m_waiting.emplace_back(index, [this, index, ended = *ended, line, output, expected] {
                return deletedAfterFailure(m_jobs[index], ended, line, output, expected);
            });
        } else if (ended) {
            m_waiting.emplace_back(
                index, [this, index, ended = *ended, expected] { return judge(m_jobs[index], ended, expected); });
        } else {
            const RunPlan plan = planOf(*entry.job);
            QString suffix = QFileInfo(plan.outputFile).suffix();
            if (suffix.isEmpty())
                suffix = entry.job->EncodeFileExtension.mid(1);
            const QString output = scratchPath(QString("plain/%1.%2").arg(index).arg(suffix));
            const QStringList line = plainLine(*entry.job, entry.sourcePath, entry.setting, output);
            const QString reason = plan.refusal ? plan.refusal->text : QString();
            m_waiting.emplace_back(index, [this, index, reason, line, output, expected] {
                return refused(m_jobs[index], reason, line, output, expected);
            });
        }
        judgeWaiting();
    }

    /// Starts what comes next once the runs before it have ended: the copies, then each ffmpeg of its own.
    void step()
    {
        judgeWaiting();
        if (!m_runner.scheduler.isIdle() || copiesRun())
            return;
        if (m_copiesWanted && !m_copiesStarted) {
            // The copies copy the clips that the rows wrote whole, once all of those are judged.
            if (!m_waiting.empty() || !m_judging.empty())
                return;
            m_copiesStarted = true;
            addCopies();
        }
        if (!m_waitingCopies.empty()) {
            if (m_waiting.size() + m_judging.size() <= static_cast<std::size_t>(judgesAtOnce()))
                feedCopies();
            return;
        }
        for (Runner* phase : m_phases) {
            if (m_started.contains(phase) && phase->scheduler.isIdle())
                continue;
            if (!m_started.contains(phase)) {
                m_started.insert(phase);
                phase->scheduler.convertOrStop();
            }
            return;
        }
        if (m_waiting.empty() && m_judging.empty())
            QCoreApplication::quit();
    }

    /// The name of a copy row: the codec copied into its container, and the kind of file that it is copied from.
    [[nodiscard]] static QString copyNameOf(const CodecRow& copy, const QString& from)
    {
        return copy.name() + " from " + from;
    }

    /// The clips that the copies copy from: each codec of the menus encoded by the program from the plain recording
    /// into every container of the copy rows that offers it, where a copy row of the pattern copies from that
    /// container. They run with the rows, on the same ffmpeg; which clips there are depends on the copy rows alone, not
    /// on the rows beside them or the shard.
    void addCopySources()
    {
        const QString recording = plainRecording();
        const std::vector<CodecRow> rows = codecRows(recording, m_probed[recording]);
        for (const CodecRow& from : rows) {
            if (!m_copyPlaces.contains(from.place()))
                continue;
            const bool named = std::ranges::any_of(rows, [&](CodecRow copy) {
                copy.copies = true;
                return copy.codecKey() == from.codecKey() && m_tasks.match(copyNameOf(copy, from.place())).hasMatch();
            });
            if (!named)
                continue;
            const JobPtr job = jobOf(from, recording, m_probed[recording]);
            if (const auto refusal = planOf(*job).refusal) {
                std::fprintf(stderr, "%s: no clip of it to copy (refused: %s)\n", qPrintable(from.name()),
                             qPrintable(refusal->text));
                continue;
            }
            const QString label = copiesLabelOf(from.place());
            Entry entry{job, label, recording, plainSource, Setting::None, from.name(), false};
            entry.keepAs = QStringList{from.codecKey() + " from " + from.place()};
            add(&m_runner, m_lines[label + " (clips)"], entry);
        }
    }

    /// Every codec of the menus copied into every container that offers it, from each whole clip of that codec that
    /// the program wrote into a container of the copy rows, and from the plain line's clip of it.
    void addCopies()
    {
        const QString recording = plainRecording();
        struct Copy {
            CodecRow row;
            QString name;
            QString place;
            QString source;
        };
        std::vector<Copy> copies;
        QStringList unlearnt;
        for (CodecRow row : codecRows(recording, m_probed[recording])) {
            row.copies = true;
            for (const QString& place : std::as_const(m_copyPlaces)) {
                const QString name = copyNameOf(row, place);
                if (!m_tasks.match(name).hasMatch())
                    continue;
                const QString source =
                    place == "plain" ? plainClipOf(row) : m_copySources.of(row.codecKey() + " from " + place);
                if (source.isEmpty())
                    continue;
                copies.push_back({row, name, place, source});
                // Each clip is read back once, however many containers copy it.
                if (!m_probed.contains(source) && !unlearnt.contains(source))
                    unlearnt << source;
            }
        }
        learnAll(unlearnt);
        QHash<QString, double> fills;
        for (const auto& [row, name, place, source] : copies) {
            const ReadBack& read = m_sourcesRead[source];
            Source made{.name = QFileInfo(source).fileName()};
            for (const ReadStream& stream : read.streams) {
                if (stream.kind == "video" && made.pictureSeconds == 0)
                    made.pictureSeconds = stream.seconds;
                if (stream.kind == "audio" && made.soundSeconds == 0)
                    made.soundSeconds = stream.seconds;
            }
            // GXF writes its sound in blocks and fills the last with silence, which its length counts.
            if (const auto sounds = read.ofKind("audio"); read.format.split(',').contains("gxf") && !sounds.empty()) {
                if (!fills.contains(source))
                    fills[source] = silentFillSeconds(source, 0, sounds.front()->start + sounds.front()->seconds);
                made.soundFill = fills[source];
            }
            const JobPtr job = jobOf(row, source, m_probed[source]);
            const QString label = copiesLabelOf(place);
            add(nullptr, m_lines[label], Entry{job, label, source, made, Setting::Copies, name, false});
            if (!m_jobs.back().twin && planOf(*job).refusal)
                wait(m_jobs.size() - 1, std::nullopt);
        }
    }

    /// A recording that every encoder of the menus takes: a picture of PAL's size and rate, sound of 48 kHz in stereo.
    QString plainRecording()
    {
        const QString path = scratchPath("sources/plain.mkv");
        if (!m_probed.contains(path)) {
            const auto lavfi = [](const QString& source, double seconds) {
                return QStringList{"-f", "lavfi", "-t", numberText(seconds), "-i", source};
            };
            runAndWait(
                "/usr/bin/ffmpeg",
                QStringList{"-v", "error", "-y"}
                    + lavfi("testsrc2=size=720x576:rate=25,format=yuv420p", plainSource.pictureSeconds)
                    + lavfi("sine=frequency=440:sample_rate=48000,pan=stereo|c0=c0|c1=c0", plainSource.soundSeconds)
                    + QStringList{"-c:v", "libx264", "-crf", "12", "-c:a", "pcm_s16le", path});
            learn(path, plainSource);
        }
        return path;
    }

    /// A clip of the row's codec, where no encoded row of the sweep wrote one whole: what the plain ffmpeg line of its
    /// encoded row writes from the plain recording, held to the read-back that an output is. The system's ffmpeg makes
    /// it, as it makes the recordings, so that every ffmpeg under test copies the same file. Empty, with a word why,
    /// where that line writes no whole clip.
    QString plainClipOf(CodecRow row)
    {
        if (std::exchange(m_plainClipsTried[row.codecKey()], true))
            return m_copySources.of(row.codecKey() + " from plain");
        row.copies = false;
        const QString recording = plainRecording();
        const JobPtr job = jobOf(row, recording, m_probed[recording]);
        QString suffix = QFileInfo(planOf(*job).outputFile).suffix();
        if (suffix.isEmpty())
            suffix = job->EncodeFileExtension.mid(1);
        QString clip = scratchPath("copy-sources/plain-" + QString(row.codecKey()).replace(' ', '-') + "." + suffix);
        QDir().mkpath(QFileInfo(clip).path());
        QStringList line = plainLine(*job, recording, Setting::None, clip, SoundBitrate::Encoders);
        ProgramOutput made = runAndWait("/usr/bin/ffmpeg", line);
        // A codec that its own container's muxer cannot write, as Dirac in Ogg, is copied into it from Matroska, which
        // holds every codec of the menus: the copy then tells whether the program offers what ffmpeg cannot.
        if (made.exitCode != 0) {
            QFile::remove(clip);
            clip = QFileInfo(clip).path() + "/" + QFileInfo(clip).completeBaseName() + ".mkv";
            if (const qsizetype muxer = line.lastIndexOf("-f"); muxer > line.lastIndexOf("-sn"))
                line.remove(muxer, 2);
            line.last() = clip;
            made = runAndWait("/usr/bin/ffmpeg", line);
        }
        const Entry entry{job, copiesLabelOf("plain"), recording, plainSource, Setting::None, row.name(), false};
        const Expected expected = expectedOf(entry);
        const QString fault = made.exitCode != 0 ? "ffmpeg: " + lastLinesOf(made.messages)
                                                 : faultOf(clip, readFor(clip, expected), expected);
        if (!fault.isEmpty()) {
            std::fprintf(stderr, "%s: no whole clip of %s to copy (%s)\n", qPrintable(row.name()),
                         qPrintable(row.codecKey()), qPrintable(fault));
            QFile::remove(clip);
            return {};
        }
        m_copySources.offer(row.codecKey() + " from plain", clip);
        QFile::remove(clip);
        return m_copySources.of(row.codecKey() + " from plain");
    }

    /// Judges the outputs that wait, as many at a time as jobs run, and collects the judged ones.
    void judgeWaiting()
    {
        std::erase_if(m_judging, [this](auto& judging) {
            if (judging.second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return false;
            const Row& row = m_judged[judging.first] = judging.second.get();
            // A wrong row is told at once, for a look at it while the sweep runs on.
            if (isWrong(row.verdict) && m_jobs[judging.first].keepAs.isEmpty())
                std::fprintf(stderr, "wrong: %s\t%s\t%s\t%s\n", qPrintable(row.source), qPrintable(row.task),
                             verdictNames[static_cast<std::size_t>(row.verdict)], qPrintable(row.why));
            // A sweep takes many minutes: it tells how far it has come.
            constexpr std::size_t every = 50;
            if (m_judged.size() % every == 0)
                std::fprintf(stderr, "%zu judged, %zu jobs so far\n", m_judged.size(), m_jobs.size());
            return true;
        });
        while (!m_waiting.empty() && std::cmp_less(m_judging.size(), judgesAtOnce())) {
            auto [index, work] = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_judging.emplace_back(index, std::async(std::launch::async, std::move(work)));
        }
    }

    /// What a whole output of the entry's job holds.
    [[nodiscard]] Expected expectedOf(const Entry& entry) const
    {
        const Source& source = entry.source;
        const batchObject& job = *entry.job;
        Expected expected;
        const bool targeted = !job.EncodeGeneralObject.EncodeOption_TargetType.isEmpty();
        expected.muxer = targeted ? QString() : plainMuxerOf(job);
        const bool codecsOwn = !targeted || job.EncodeContainer == "VOB";
        if (const std::optional<VideoObject>& picture = job.EncodeVideoStreamsObjects; picture && codecsOwn) {
            expected.pictureCodecs = plainEncoderOf(picture->codec).reads;
            if (picture->codec != Stored::PassThru && !picture->DoNotScaleUpResolution)
                expected.frame = plainSizeOf(*picture);
        }
        const ReadBack& sourceRead = m_sourcesRead.value(entry.sourcePath);
        const auto sourceSounds = sourceRead.ofKind("audio");
        for (std::size_t track = 0; track < job.EncodeAudioStreamsObjects.size(); ++track) {
            expected.soundCodecs.push_back(codecsOwn ? plainEncoderOf(job.EncodeAudioStreamsObjects[track].codec).reads
                                                     : QStringList());
            const bool external = entry.setting == Setting::LateSound || entry.setting == Setting::FarSound;
            expected.soundsHeard.push_back(!external && !sourceSounds.empty()
                                           && isHeard(*sourceSounds[std::min(track, sourceSounds.size() - 1)]));
        }
        const std::optional<TimeRange> range = trimmingRangeOf(job);
        const auto within = [&](double seconds) { return range ? secondsWithin(range, seconds) : seconds; };
        expected.picture = source.pictureSeconds > 0 && job.EncodeVideoStreamsObjects.has_value();
        expected.pictureSeconds = expected.picture ? within(source.pictureSeconds) : 0;
        expected.distinctPerSecond = m_distinctPerSecond.value(entry.sourcePath);
        expected.pictureRate = m_pictureRate.value(entry.sourcePath);
        expected.picturesShownBack = m_picturesShownBack.value(entry.sourcePath);
        expected.pictureLate = range ? 0 : m_pictureStart.value(entry.sourcePath);
        expected.readsAtOwnTimes = m_readAtOwnTimes.contains(entry.sourcePath);
        const bool beside = entry.setting == Setting::LateSound || entry.setting == Setting::FarSound;
        if (source.soundSeconds > 0 || beside) {
            for (std::size_t track = 0; track < job.EncodeAudioStreamsObjects.size(); ++track)
                expected.sounds.push_back(beside ? externalSeconds : within(source.soundSeconds));
        }
        // A file that holds a sound long after its picture has ended, and plays it there, holds what the job asks: one
        // that plays it elsewhere, as a clock that wraps round or a file that keeps no times of its sound, does not.
        if (expected.picture && beside)
            expected.soundStart = entry.setting == Setting::LateSound ? lateSeconds : farSeconds;
        expected.longest = expected.pictureSeconds;
        for (const double sound : expected.sounds)
            expected.longest = std::max(expected.longest, sound + expected.soundStart);
        if (job.EncodeContainer == "GXF") {
            expected.soundBlock = 0.68;
            expected.complaintsOfEveryFile = 1;
        }
        const bool stopped = source.shape == Shape::CutTo70 || source.shape == Shape::CutTo30;
        if (const auto read = m_sourcesRead.constFind(entry.sourcePath);
            stopped && !source.holdsWhatIsLeft && read != m_sourcesRead.cend()) {
            // More than a frame or two short, where the header is to be believed.
            constexpr double lacks = 0.1;
            const auto held = [&](const QString& kind) {
                const auto streams = read->ofKind(kind);
                return streams.empty() ? 0.0 : within(streams.front()->seconds);
            };
            if (expected.picture && held("video") < expected.pictureSeconds - lacks)
                expected.lacking = QString("the source's picture holds %1 s of the %2 that it claims")
                                       .arg(held("video"), 0, 'f', 2)
                                       .arg(expected.pictureSeconds, 0, 'f', 2);
            else if (!expected.sounds.empty() && held("audio") < expected.sounds.front() - lacks)
                expected.lacking = QString("the source's sound holds %1 s of the %2 that it claims")
                                       .arg(held("audio"), 0, 'f', 2)
                                       .arg(expected.sounds.front(), 0, 'f', 2);
        }
        const ReadBack& read = m_sourcesRead.value(entry.sourcePath);
        if (expected.picture && job.EncodeVideoStreamsObjects->codec == Stored::PassThru) {
            if (const auto pictures = read.ofKind("video"); !pictures.empty())
                expected.copiedPictureComplaints = pictures.front()->errors;
            expected.copiedKeyFrames = m_keyFrames.value(entry.sourcePath);
        }
        for (const AudioObject& sound : job.EncodeAudioStreamsObjects) {
            if (sound.codec != Stored::PassThru)
                continue;
            expected.copiedSoundSource = entry.sourcePath;
            expected.copiedSoundFill = source.soundFill;
            for (const ReadStream* own : read.ofKind("audio"))
                expected.copiedSoundComplaints = std::max(expected.copiedSoundComplaints, own->errors);
        }
        return expected;
    }

    /// Runs in a thread of its own: reads nothing of the job that the scheduler may still change.
    [[nodiscard]] Row judge(const Entry& entry, const Ended& ended, const Expected& expected) const
    {
        Row row{entry.label, entry.task, entry.isPreset};
        const QString& output = ended.output;
        const QString fault =
            output.isEmpty() ? QString("no file") : faultOf(output, readFor(output, expected), expected);
        const bool isRight = fault.isEmpty();
        switch (ended.outcome) {
        case Outcome::Ready: row.verdict = isRight ? Verdict::RightAndDone : Verdict::WrongButDone; break;
        // A recording still being written when its job was made is no longer the file that the job was made of,
        // whatever the output holds: only a failure is sure to be right.
        case Outcome::Failed:
            row.verdict =
                isRight && entry.source.shape != Shape::Growing ? Verdict::WholeButFailed : Verdict::RightlyFailed;
            break;
        default: row.verdict = Verdict::Other;
        }
        row.why =
            ended.outcome == Outcome::Failed ? fault + (fault.isEmpty() ? "" : "; ") + lastLine(ended.terminal) : fault;
        if (!entry.keepAs.isEmpty()) {
            if (isRight && ended.outcome == Outcome::Ready) {
                for (const QString& key : entry.keepAs)
                    m_copySources.offer(key, output);
            } else {
                std::fprintf(stderr, "%s: no whole clip of it to copy (%s)\n", qPrintable(entry.task),
                             qPrintable(row.why.isEmpty() ? verdictNames[static_cast<std::size_t>(row.verdict)]
                                                          : row.why.section('\t', 0, 0)));
            }
        }
        // The line that wrote the output, for a look at why.
        if (qEnvironmentVariableIsSet("TOVICUT_SWEEP_LINES"))
            row.why += "\t" + ended.terminal.section('\n', 0, 0);
        // The output and all that ffmpeg and the verdict said of it, kept past the sweep's scratch folder.
        if (const QString kept = qEnvironmentVariable("TOVICUT_SWEEP_KEEP"); !kept.isEmpty()) {
            const QString stem = QString(entry.label + " " + entry.task).replace(QRegularExpression("[^\\w.+-]+"), "_");
            QDir().mkpath(kept);
            if (!output.isEmpty())
                QFile::copy(output, kept + "/" + stem + "." + QFileInfo(output).suffix());
            QFile log(kept + "/" + stem + ".log");
            if (log.open(QIODevice::WriteOnly))
                log.write(ended.terminal.toUtf8());
        }
        // The whole axis writes some GB of outputs a version; each is gone once it is judged.
        if (!output.isEmpty())
            QFile::remove(output);
        return row;
    }

    /// What is wrong with the file that the plain line of ffmpeg writes for a job; empty where it writes it whole.
    [[nodiscard]] static QString plainFault(const QStringList& line, const QString& output, const Expected& expected)
    {
        QDir().mkpath(QFileInfo(output).path());
        const ProgramOutput ran = runAndWait(testFFmpeg(), line);
        const QString fault = ran.exitCode != 0 ? QString("ffmpeg: ") + lastLinesOf(ran.messages)
                                                : faultOf(output, readFor(output, expected), expected);
        QFile::remove(output);
        return fault;
    }

    /// A job whose run failed and whose output the program deleted, held to the plain line of ffmpeg for the same job:
    /// where that writes it whole, a whole file may have been lost.
    [[nodiscard]] static Row deletedAfterFailure(const Entry& entry, const Ended& ended, const QStringList& line,
                                                 const QString& output, const Expected& expected)
    {
        Row row{entry.label, entry.task, entry.isPreset};
        const QString fault = plainFault(line, output, expected);
        row.verdict =
            fault.isEmpty() && entry.source.shape != Shape::Growing ? Verdict::WholeButFailed : Verdict::RightlyFailed;
        row.why =
            lastLine(ended.terminal)
            + (fault.isEmpty() ? QString(" | deleted, where the plain line writes it whole") : " | plain: " + fault);
        return row;
    }

    /// A job refused before the run, held to the plain line of ffmpeg for the same job.
    [[nodiscard]] static Row refused(const Entry& entry, const QString& reason, const QStringList& line,
                                     const QString& output, const Expected& expected)
    {
        Row row{entry.label, entry.task, entry.isPreset};
        const QString fault = plainFault(line, output, expected);
        row.verdict = fault.isEmpty() ? Verdict::RefusedButPossible : Verdict::RightlyRefused;
        row.why = reason + (fault.isEmpty() ? QString(" | the plain line writes it whole") : " | plain: " + fault);
        return row;
    }

    int report(const QString& rowsFile) const
    {
        QFile rows(rowsFile);
        const bool writesRows = !rowsFile.isEmpty() && rows.open(QIODevice::WriteOnly | QIODevice::Text);
        std::vector<Row> judged(m_jobs.size());
        std::size_t ran = 0;
        for (std::size_t index = 0; index < m_jobs.size(); ++index) {
            if (m_jobs[index].twin || !m_jobs[index].keepAs.isEmpty())
                continue;
            ++ran;
            judged[index] = m_judged.contains(index) ? m_judged.at(index)
                                                     : Row{m_jobs[index].label, m_jobs[index].task,
                                                           m_jobs[index].isPreset, Verdict::Other, "never judged"};
        }
        for (std::size_t index = 0; index < m_jobs.size(); ++index) {
            if (const auto twin = m_jobs[index].twin) {
                judged[index] = judged[*twin];
                judged[index].task = m_jobs[index].task;
                judged[index].isPreset = m_jobs[index].isPreset;
            }
        }
        std::map<QString, std::array<int, verdictNames.size()>> counts;
        QStringList order;
        for (std::size_t index = 0; index < m_jobs.size(); ++index) {
            // The clips that the copies copy are no rows.
            if (!m_jobs[index].keepAs.isEmpty())
                continue;
            const Row& row = judged[index];
            if (!counts.contains(row.source))
                order.push_back(row.source);
            ++counts[row.source][static_cast<std::size_t>(row.verdict)];
            ++counts["all"][static_cast<std::size_t>(row.verdict)];
            if (writesRows) {
                rows.write(QString("%1\t%2\t%3\t%4\t%5\n")
                               .arg(row.source, row.task, row.isPreset ? "preset" : "codec",
                                    verdictNames[static_cast<std::size_t>(row.verdict)], row.why)
                               .toUtf8());
            }
        }
        const auto clips = std::ranges::count_if(m_jobs, [](const Entry& entry) { return !entry.keepAs.isEmpty(); });
        std::printf("%s, %zu presets, %zu jobs of which %zu ran\n%-28s", qPrintable(testFFmpeg()),
                    builtInPresets().size(), m_jobs.size() - static_cast<std::size_t>(clips), ran, "");
        for (const char* name : verdictNames)
            std::printf(" | %s", name);
        std::printf("\n");
        order.push_back("all");
        for (const QString& source : order) {
            const auto& row = counts[source];
            std::printf("%-28s", qPrintable(source));
            for (std::size_t column = 0; column < verdictNames.size(); ++column)
                std::printf(" | %*d", static_cast<int>(qstrlen(verdictNames[column])), row[column]);
            std::printf("\n");
        }
        const auto& all = counts["all"];
        for (std::size_t column = 0; column < verdictNames.size(); ++column) {
            if (isWrong(static_cast<Verdict>(column)) && all[column] > 0)
                return 1;
        }
        return 0;
    }

    QRegularExpression m_names;
    QRegularExpression m_tasks;
    int m_shard = 0;
    int m_shards = 1;
    QHash<QString, int> m_rowIndex;
    int m_nextRow = 0;
    std::vector<Entry> m_jobs;
    QHash<QString, QHash<QString, std::size_t>> m_lines;
    QHash<QString, SourceInfo> m_probed;
    QHash<QString, ReadBack> m_sourcesRead;
    QSet<QString> m_readAtOwnTimes; ///< The sources whose picture reads otherwise at its frames' own times
    QHash<QString, double> m_distinctPerSecond;
    QHash<QString, int> m_picturesShownBack;
    QHash<QString, double> m_pictureStart;
    QHash<QString, double> m_pictureRate;
    QHash<QString, std::vector<double>> m_keyFrames; ///< Of each source's picture: `keyFramesOf`
    QHash<const batchObject*, std::size_t> m_indexOf;
    std::deque<std::pair<std::size_t, std::function<Row()>>> m_waiting;
    std::vector<std::pair<std::size_t, std::future<Row>>> m_judging;
    std::map<std::size_t, Row> m_judged;
    std::map<QString, std::unique_ptr<Grower>> m_growers;
    mutable CopySources m_copySources;
    QStringList m_copyPlaces; ///< The kinds of file that this run's copy rows copy from
    QHash<QString, bool> m_plainClipsTried;
    Runner m_runner{testFFmpeg(), jobsAtOnce()};
    std::vector<std::unique_ptr<Runner>> m_copyRunners; ///< One for each few copies, in turn
    std::deque<std::size_t> m_waitingCopies;            ///< The copies not yet handed to a runner
    bool m_copiesWanted = false;
    bool m_copiesStarted = false;
    int m_folders = 0;
    /// The runners of the ffmpegs that leave out or hold back their counts, each with its own scheduler and folder.
    std::map<Setting, std::unique_ptr<Runner>> m_wrapped;
    std::vector<Runner*> m_phases;
    std::set<Runner*> m_started;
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
    if (qEnvironmentVariableIsSet("TOVICUT_SWEEP_COUNT")) {
        sweep.count();
        return 0;
    }
    return sweep.run(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
}
