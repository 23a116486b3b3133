// Merges, DVD images and movies of photographs made of clips of real shapes (turned phone clips, anamorphic DV,
// HDV, variable rates, five rates, other time bases and containers, sound of every layout or none, sound or picture
// alone), with every filter of the settings window, trimmed, faded and at another tempo, prepared as the panels prepare
// them and run through the scheduler as they start them. A join that the panel refuses, or whose copy it greys, counts
// as refused with the panel's reason. Each row tells the file's length against the sum that the job asks; for each
// part, whether a frame from its middle (away from the fades) is upright and is that part's, whether its sound is heard
// there and sets in when its picture says, each part's sound beginning with a fifth of a second of silence; a copy's
// pictures, counted against its files'; and the program's verdict. A disc's parts are each read from their own file,
// and where the job crops the top, the share of the picture that the crop leaves is held to each part's own. A movie of
// stills is held to its frame count and square pixels. The middle frames are kept as PNGs, one sheet for each row, to
// be looked at. Not part of the tests, since it takes minutes: [TOVICUT_TEST_FFMPEG=PATH] [TOVICUT_SWEEP_NO_COUNTS=1]
// build/bench/join_sweep [FOLDER_FOR_THE_FRAMES [PATTERN_OF_NAMES [K/N]]] where K/N runs every Nth mix from the Kth, so
// that N runs side by side share the sweep: scripts/join-sweep. With TOVICUT_SWEEP_KEEP set to a folder, each output is
// copied there beside what ffmpeg and the verdict said of it.

#include "base/numbers.h"
#include "base/time_text.h"
#include "catalog/choices.h"
#include "commandline/state/output_names.h"
#include "commandline/state/trimming.h"
#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "model/filter_kind.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"
#include "support/testing.h"
#include "tools/dvd/dvd_job.h"
#include "tools/merge/batch_summary.h"
#include "tools/merge/merge_container.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

using namespace tovicut;

namespace {

/// A clip whose lower half has a colour of its own, so that a frame tells which part it is from, and whether it is
/// upright: the upper half is blue.
struct Part {
    QString name;
    Clip clip;
    QColor colour;
    bool turned = false; ///< Stored on its side, with a display matrix that turns it upright
    int orientation = 1; ///< Of a photograph: the EXIF orientation that shows it upright
    /// Options of a copy of the clip, made as `baseName` first, into the file of the part's name: another time base.
    QStringList remux = {};
    QString baseName = {};
    /// A still picture of the part's colours in place of a clip.
    bool still = false;
    /// Of a folder of photographs: a number that the folder lacks, which the movie passes over.
    bool gap = false;
    /// The share of its bytes that is left, as of a copy that stopped: 1 for all of it.
    double bytesLeft = 1;
    /// How long its picture and its sound last from its start, where that is not the clip's length; 0 where it is.
    double pictureSeconds = 0;
    double soundSeconds = 0;
    /// How long a right join holds of it, where that is not the length that the probe tells, as of a raw stream, which
    /// tells none; below 0 for as far as its packets reach, as of a clock that begins late, which some containers count
    /// into the length. 0 where it is the probe's.
    double holds = 0;
};

/// Each part's sound begins this long after its picture, so that the join shows where it sets in.
constexpr double soundLead = 0.2;

QStringList ledSounds(const QStringList& sounds)
{
    QStringList led;
    for (const QString& sound : sounds)
        led << sound + ",afade=t=in:st=" + numberText(soundLead) + ":d=0.01";
    return led;
}

Part part(const QString& name, const QString& colour, Clip clip, bool turned = false)
{
    clip.picture = "color=" + colour + ",drawbox=x=0:y=0:w=iw:h=ih/2:color=blue:t=fill";
    clip.sounds = ledSounds(clip.sounds);
    return {name, clip, QColor(colour), turned};
}

Part silent(Part part)
{
    part.name = "silent-" + part.name;
    part.clip.sounds.clear();
    return part;
}

enum class Way { Copy, Encode, Dvd, Images };

struct Mix {
    QString name;
    Way way = Way::Encode;
    std::vector<Part> parts;
    QString preset = "MP4 Container [.mp4]";
    std::function<void(batchObject&)> settings = [](batchObject&) {};
    /// The seconds of the first part that the first job's trimming keeps, for the sum asked; below 0 for all of it.
    double firstSeconds = -1;
    /// The job's filters change colours or turns, so that a frame cannot tell its part.
    bool changesPictures = false;
    /// The merge panel's "Same Format as Source.", which it ticks when it opens.
    bool sameFormat = false;
    /// The share of each picture's height that the job crops at the top; the part of it that is left is blue.
    double topCrop = 0;
    /// The sound tracks that a right file holds, each as long as the join: those that every source has.
    int tracks = 1;
    /// The picture that a right file holds, "720x480@29.97", where the sources' standard decides it.
    QString standard = {};
};

// The clips, 1.2 s each unless they say otherwise. Sizes are small, shapes are those of real recordings.
Part landscape(const QString& c = "red")
{
    return part("landscape-" + c + ".mp4", c,
                {.seconds = 1.2, .size = "320x180", .rate = "30", .options = {"-ac", "2"}});
}
Part phonePortrait(const QString& c = "green")
{
    return part("portrait-" + c + ".mp4", c,
                {.seconds = 1.2,
                 .size = "180x320",
                 .rate = "30",
                 .sounds = {"sine=sample_rate=44100"},
                 .options = {"-ac", "2"}},
                true);
}
Part upsideDown(const QString& c = "yellow")
{
    Part turned =
        part("upside-" + c + ".mp4", c, {.seconds = 1.2, .size = "320x180", .rate = "30", .options = {"-ac", "2"}});
    turned.turned = true;
    return turned;
}
Part palDv(const QString& c = "magenta")
{
    return part("pal-" + c + ".dv", c,
                {.seconds = 1.2,
                 .size = "720x576",
                 .rate = "25",
                 .sounds = {"sine=sample_rate=48000"},
                 .options = {"-target", "pal-dv", "-aspect", "16:9", "-ac", "2"}});
}
Part ntscDv(const QString& c = "cyan")
{
    return part("ntsc-" + c + ".dv", c,
                {.seconds = 1.2,
                 .size = "720x480",
                 .rate = "30000/1001",
                 .sounds = {"sine=sample_rate=48000"},
                 .options = {"-target", "ntsc-dv", "-aspect", "4:3", "-ac", "2"}});
}
Part hdv(const QString& c = "white")
{
    return part("hdv-" + c + ".m2t", c,
                {.seconds = 1.2,
                 .size = "1440x1080",
                 .rate = "25",
                 .sounds = {"sine=sample_rate=48000"},
                 .options = {"-c:v", "mpeg2video", "-b:v", "8M", "-aspect", "16:9", "-c:a", "mp2", "-ac", "2", "-f",
                             "mpegts"}});
}
Part variableRate(const QString& c = "orange")
{
    Clip clip = tovicut::variableRate(1.5);
    clip.size = "320x180";
    clip.options = {"-ac", "2"};
    return part("vfr-" + c + ".mp4", c, clip);
}
Part rate(const QString& r, const QString& c)
{
    return part("rate" + QString(r).replace('/', '_') + '-' + c + ".mov", c,
                {.seconds = 1.2, .size = "320x180", .rate = r, .options = {"-ac", "2"}});
}
Part surround(int channels, const QString& c)
{
    const QString layout = channels == 6 ? "5.1" : "7.1";
    // AC-3 holds no more than 5.1.
    return part("sound" + layout + '-' + c + ".mkv", c,
                {.seconds = 1.2,
                 .size = "320x180",
                 .rate = "25",
                 .sounds = {"sine=sample_rate=48000"},
                 .options = {"-ac", QString::number(channels), "-c:a", channels == 6 ? "ac3" : "aac"}});
}
Part lateSound(const QString& c = "purple")
{
    return part("late-" + c + ".mp4", c,
                {.seconds = 1.5, .size = "320x180", .rate = "25", .options = {"-ac", "2"}, .soundStart = 0.5});
}
Part songOnly(const QString& name = "song.wav", double seconds = 1.5, int rate = 48000)
{
    return {name,
            {.seconds = seconds,
             .picture = "",
             .sounds = ledSounds({QString("sine=frequency=440:sample_rate=%1").arg(rate)}),
             .options = {"-ac", "2"}},
            {}};
}
/// H.264 and AAC at 25 fps in the container of the extension.
Part h264(const QString& name, const QString& c, double seconds = 1.2)
{
    return part(QFileInfo(name).completeBaseName() + '-' + c + '.' + QFileInfo(name).suffix(), c,
                {.seconds = seconds,
                 .size = "320x180",
                 .rate = "25",
                 .options = {"-c:v", "libx264", "-c:a", "aac", "-ac", "2"}});
}
/// The same, copied into an MP4 whose track counts in 90 kHz, as cameras and editors write it.
Part ninetyKilohertz(const QString& c)
{
    Part remuxed = h264("90k.mp4", c);
    remuxed.baseName = "for-" + remuxed.name;
    remuxed.remux = {"-video_track_timescale", "90000"};
    return remuxed;
}
Part eightKilohertzMono(const QString& c = "red", double seconds = 1.2)
{
    return part(QString("8k-mono-%1-%2s.mp4").arg(c).arg(seconds), c,
                {.seconds = seconds,
                 .size = "320x180",
                 .rate = "25",
                 .sounds = {"sine=frequency=440:sample_rate=8000"},
                 .options = {"-ac", "1"}});
}
/// A picture of the size and length, for the sources of a disc.
Part sized(const QString& size, double seconds, const QString& c, const QString& rate = "25")
{
    return part(QString("%1-%2s-%3.mp4").arg(size).arg(seconds).arg(c), c,
                {.seconds = seconds, .size = size, .rate = rate, .options = {"-ac", "2"}});
}
Part x264(const QString& profile, const QString& c)
{
    return part(profile + '-' + c + ".mp4", c,
                {.seconds = 1.2,
                 .size = "320x180",
                 .rate = "25",
                 .options = {"-c:v", "libx264", "-profile:v", profile, "-ac", "2"}});
}

/// The first share of the part's bytes, as a copy or a download that stopped. An MP4 keeps its index in front, where
/// a camera's that stopped would have none, and could not be read at all.
Part cutShort(Part whole, double share)
{
    whole.name = QString("cut%1-").arg(std::lround(share * 100)) + whole.name;
    whole.bytesLeft = share;
    if (whole.name.endsWith(".mp4"))
        whole.clip.options << "-movflags"
                           << "+faststart";
    return whole;
}
/// A clip whose clock stands at 11.4 s at its start, as a cut of a broadcast or a camera's long recording.
Part lateClock(const QString& c)
{
    Part late = h264("late-clock.mp4", c);
    late.clip.options << "-output_ts_offset"
                      << "11.4";
    late.holds = -1;
    return late;
}
/// Sound that goes on for 1.5 s after the picture's end, or ends 1.5 s before it.
Part soundOutlasting(const QString& c, bool soundLonger)
{
    Part part = h264(soundLonger ? "long-sound.mp4" : "long-picture.mp4", c, soundLonger ? 1 : 2.5);
    part.clip.soundEndsEarly = soundLonger ? -1.5 : 1.5;
    part.pictureSeconds = soundLonger ? 1 : 0;
    part.soundSeconds = soundLonger ? 0 : 1;
    return part;
}
/// A camera's Ogg, whose sound's timestamps step back 0.1 s every eighth packet.
Part jumpingOgg(const QString& c)
{
    Clip clip = jumpingSound(2.4);
    clip.size = "320x180";
    clip.options << "-ac"
                 << "2";
    // Its timestamps tell less than its samples hold, by how much depends on the ffmpeg that wrote it.
    Part jumping = part("jumping-" + c + ".ogv", c, clip);
    jumping.holds = clip.seconds;
    // A camera's picture changes in every frame. Theora leaves out the frames that repeat the one before, and the
    // last frame of a still picture may then come long before the end of its sound.
    jumping.clip.picture += ",noise=alls=12:allf=t";
    return jumping;
}
/// A camera's Ogg whose sound a reader stamps from 4.3 s before its clock begins, as its first page tells, and which
/// steps back some fifty times from there.
Part earlySoundOgg(const QString& c)
{
    Clip clip = cameraOgg("320x180");
    Part early = part("early-" + c + ".ogv", c, clip);
    early.clip.picture += ",noise=alls=12:allf=t";
    // Its picture is held to the end of its sound, 0.17 s longer.
    early.soundSeconds = clip.seconds - clip.soundEndsEarly;
    early.holds = early.soundSeconds;
    return early;
}
/// An Ogg of a recorder that began writing its streams part of the way in: each page counts its granule from 10 s on,
/// Theora's from its 250th frame; Opus's first page holds its encoder's pre-skip, and FLAC's is stamped from 0.
Part granuleOgg(const QString& c, const QString& sound)
{
    const bool opus = sound == "libopus";
    Part granule = part(QString("granule-%1-%2.ogv").arg(sound, c), c,
                        {.seconds = 1.2,
                         .size = "320x180",
                         .rate = "25",
                         .sounds = {QString("sine=sample_rate=%1").arg(opus ? 48000 : 44100)},
                         .options = {"-c:v", "libtheora", "-c:a", sound, "-ac", "2", "-output_ts_offset", "10"}});
    // A recorder's picture changes in every frame, and Theora keeps each.
    granule.clip.picture += ",noise=alls=12:allf=t";
    // ffmpeg tells the length of Opus and FLAC as the time of the last granule, from 0.
    granule.holds = granule.clip.seconds;
    return granule;
}
/// A film whose sound has a rate of 22.05 kHz, which the encoders of many containers replace by one of their own.
Part rate22k(const QString& c)
{
    return part("rate22k-" + c + ".mp4", c,
                {.seconds = 1.2,
                 .size = "320x180",
                 .rate = "25",
                 .sounds = {"sine=sample_rate=22050"},
                 .options = {"-c:v", "libx264", "-c:a", "aac"}});
}
/// A film with a commentary of 44.1 kHz beside its sound of 48 kHz.
Part commentary(const QString& c)
{
    return part("commentary-" + c + ".mkv", c,
                {.seconds = 1.2,
                 .size = "320x180",
                 .rate = "25",
                 .sounds = {"sine=sample_rate=48000", "sine=frequency=700:sample_rate=44100"},
                 .options = {"-c:v", "libx264", "-c:a", "aac", "-ac", "2"}});
}
/// A raw H.264 stream of 36 frames at 30 fps, which carries no times of its own.
Part rawStream(const QString& c)
{
    Part raw = part("raw-" + c + ".h264", c,
                    {.seconds = 1.2, .size = "320x180", .rate = "30", .sounds = {}, .options = {"-c:v", "libx264"}});
    raw.holds = raw.clip.seconds;
    return raw;
}

/// Two DV of one standard, as a camera's tape gives them, in a container of its own: the DV target alone writes a raw
/// DV stream whatever the name.
Part ntscDvOf(const QString& c, const QString& container)
{
    Part dv = ntscDv(c);
    dv.name = "ntsc-" + c + '.' + container;
    dv.clip.options += {"-f", container, "-c:v", "dvvideo", "-pix_fmt", "yuv411p", "-c:a", "pcm_s16le"};
    return dv;
}
/// A recorder's FLAC of 96 kHz in 5.1.
Part flacSurround(const QString& name)
{
    return {name,
            {.seconds = 1.5,
             .picture = "",
             .sounds = ledSounds({"sine=frequency=440:sample_rate=96000"}),
             .options = {"-ac", "6", "-c:a", "flac"}},
            {}};
}
/// A camera's Theora and Vorbis in Ogg.
Part theora(const QString& c)
{
    Part recording = part("theora-" + c + ".ogv", c,
                          {.seconds = 1.2,
                           .size = "320x180",
                           .rate = "25",
                           .sounds = {"sine=sample_rate=44100"},
                           .options = {"-c:v", "libtheora", "-c:a", "libvorbis", "-ac", "2"}});
    // A camera's grain: Theora writes no packet for a picture that stands still, which no recording does.
    recording.clip.picture += ",noise=alls=12:allf=t";
    return recording;
}
/// An MP4 whose clock begins at 1.5 s, as an editor's cut leaves it: an edit list holds the start.
Part editList(const QString& c)
{
    Part edited = h264("edit-list.mp4", c, 1.5);
    edited.clip.options << "-output_ts_offset"
                        << "1.5";
    edited.holds = -1;
    return edited;
}
/// A camera's AVI of H.264 and AAC.
Part cameraAvi(const QString& c)
{
    return h264("camera.avi", c, 2);
}
/// PCM in AVI of the layout, as recorders write it.
Part pcmAvi(const QString& layout, const QString& c)
{
    return part(QString("pcm-%1-%2.avi").arg(QString(layout).replace('.', '_'), c), c,
                {.seconds = 1.2,
                 .size = "320x180",
                 .rate = "25",
                 .sounds = {"sine=sample_rate=48000,aformat=channel_layouts=" + layout},
                 .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}});
}
/// A clip with two sound tracks: 48 kHz stereo and a commentary of 44.1 kHz in mono.
Part twoTracks(const QString& c, const QString& extension = "mp4")
{
    return part("two-tracks-" + c + '.' + extension, c,
                {.seconds = 1.2,
                 .size = "320x180",
                 .rate = "25",
                 .sounds = {"sine=sample_rate=48000,aformat=channel_layouts=stereo",
                            "sine=frequency=700:sample_rate=44100,aformat=channel_layouts=mono"},
                 .options = {"-c:v", "libx264", "-c:a", "aac"}});
}
/// A photograph in a merge.
Part still(const QString& c, const QString& extension = "jpg")
{
    Part picture = part("still-" + c + '.' + extension, c, {.size = "320x180"});
    picture.still = true;
    picture.clip.sounds.clear();
    // A photograph is there to be seen: a right join shows it for a second, as a movie of photographs does, not for
    // the one frame that its file holds.
    picture.holds = 1;
    return picture;
}

/// A number that a folder of photographs lacks.
Part gap()
{
    Part missing;
    missing.name = "gap";
    missing.gap = true;
    return missing;
}

/// "00:00:00.05" to "00:00:01.00"
/// A photograph of a camera or phone, stored as the camera was held, with the EXIF orientation that shows it upright.
Part photo(const QString& size, const QString& colour, int orientation = 1)
{
    Part photograph = part({}, colour, {.size = size});
    photograph.orientation = orientation;
    return photograph;
}

void makePhotograph(const Part& photograph, const QString& path)
{
    const QString turn = photograph.orientation == 3   ? ",hflip,vflip"
                         : photograph.orientation == 6 ? ",transpose=cclock"
                         : photograph.orientation == 8 ? ",transpose=clock"
                                                       : "";
    const QString stored = path + ".stored.jpg";
    const QString& picture = photograph.clip.picture;
    runFFmpeg({"-f", "lavfi", "-i",
               picture.section(',', 0, 0) + ":size=" + photograph.clip.size + ',' + picture.section(',', 1) + turn,
               "-frames:v", "1", "-q:v", "2", stored});
    QByteArray jpeg = contentOf(stored);
    QFile::remove(stored);
    if (photograph.orientation != 1) {
        QByteArray tiff("MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18);
        tiff += char(0);
        tiff += char(photograph.orientation);
        tiff += QByteArray(6, '\0');
        const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
        const int length = static_cast<int>(body.size()) + 2;
        jpeg.insert(2, QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + body);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(jpeg);
}

void trimFirst(batchObject& job, const QString& from, const QString& to)
{
    job.EncodeTrimming = true;
    job.EncodeTrimmingStart = from.section('.', 0, 0);
    job.EncodeTrimmingStartFrame = from.section('.', 1);
    job.EncodeTrimmingStop = to.section('.', 0, 0);
    job.EncodeTrimmingStopFrame = to.section('.', 1);
}

void crop(batchObject& job, int top, int bottom)
{
    FilterObject filter = newFilter(FilterKind::Cropping);
    filter.CropCustom = true;
    filter.CropTop = top;
    filter.CropBottom = bottom;
    job.EncodeFilterObjects.push_back(filter);
}

void cropTop(batchObject& job, int top)
{
    FilterObject filter = newFilter(FilterKind::Cropping);
    filter.CropCustom = true;
    filter.CropTop = top;
    job.EncodeFilterObjects.push_back(filter);
}

void fades(batchObject& job, double in, double out)
{
    FilterObject video = newFilter(FilterKind::VideoFade);
    video.FadeIn = in;
    video.FadeOut = out;
    FilterObject sound = newFilter(FilterKind::AudioFade);
    sound.AudioFadeIn = in;
    sound.AudioFadeOut = out;
    job.EncodeFilterObjects.push_back(video);
    job.EncodeFilterObjects.push_back(sound);
}

/// A filter of the settings window as a user sets it: one that does something.
FilterObject working(FilterKind kind)
{
    FilterObject filter = newFilter(kind);
    switch (kind) {
    case FilterKind::Cropping:
        filter.CropCustom = true;
        filter.CropTop = 20;
        break;
    case FilterKind::Padding: filter.PadAutoto196 = true; break;
    case FilterKind::VideoFade:
        filter.FadeIn = 0.3;
        filter.FadeOut = 0.4;
        break;
    case FilterKind::AudioFade:
        filter.AudioFadeIn = 0.3;
        filter.AudioFadeOut = 0.4;
        break;
    case FilterKind::AudioTempo: filter.Atempo = 150; break;
    case FilterKind::Volume: filter.Volume = -6; break;
    case FilterKind::Scale:
        filter.ScaleWidth = 256;
        filter.ScaleHeight = 144;
        break;
    case FilterKind::Rotate: filter.RotateTurn = 1; break;
    case FilterKind::Watermark: filter.WatermarkFile = makePicture("mark.png", "white", 32, 16); break;
    default: break;
    }
    return filter;
}

/// Those that change colours, or turn or flip the picture.
bool changesPictures(FilterKind kind)
{
    using enum FilterKind;
    static constexpr std::array changing{Rotate,     ColorBalance, ColorCurves, ColorMatrix, HistogramEq,   EnhancedLbg,
                                         EdgeDetect, Vignette,     Watermark,   Boxblur,     RenderTimecode};
    return std::ranges::find(changing, kind) != changing.end();
}

void volume(batchObject& job, int decibels)
{
    FilterObject filter = newFilter(FilterKind::Volume);
    filter.Volume = decibels;
    job.EncodeFilterObjects.push_back(filter);
}

std::vector<Mix> mixes()
{
    const auto trim = [](const QString& from, const QString& to) {
        return [=](batchObject& job) { trimFirst(job, from, to); };
    };
    std::vector<Mix> all{
        {"two equal clips, copied", Way::Copy, {landscape("red"), landscape("green")}},
        // What the panel no longer offers: a copy of clips whose decoders differ.
        {"three x264 profiles, copied",
         Way::Copy,
         {x264("high", "red"), x264("baseline", "green"), x264("main", "yellow")}},
        {"three x264 profiles, copied into TS",
         Way::Copy,
         {x264("high", "red"), x264("baseline", "green"), x264("main", "yellow")},
         "MPEG TS Container [.ts]"},
        {"three x264 profiles, encoded",
         Way::Encode,
         {x264("high", "red"), x264("baseline", "green"), x264("main", "yellow")}},
        {"landscape, portrait, upside down", Way::Encode, {landscape(), phonePortrait(), upsideDown()}},
        {"portrait first", Way::Encode, {phonePortrait(), landscape(), upsideDown()}},
        {"PAL DV, NTSC DV, HDV", Way::Encode, {palDv(), ntscDv(), hdv()}},
        {"HDV first, then a phone", Way::Encode, {hdv(), phonePortrait(), landscape()}},
        {"five rates",
         Way::Encode,
         {rate("24000/1001", "red"), rate("25", "green"), rate("30000/1001", "yellow"), rate("50", "magenta"),
          rate("60", "cyan")}},
        {"variable rate among constant", Way::Encode, {landscape(), variableRate(), ntscDv()}},
        {"6 clips of every kind",
         Way::Encode,
         {landscape(), phonePortrait(), palDv(), hdv(), variableRate(), surround(6, "cyan")}},
        {"5.1 first, then stereo", Way::Encode, {surround(6, "red"), landscape("green")}},
        {"7.1 first, then 5.1 and stereo",
         Way::Encode,
         {surround(8, "red"), surround(6, "green"), landscape("yellow")}},
        {"stereo first, then 7.1", Way::Encode, {landscape("red"), surround(8, "green")}},
        {"a clip without sound in the middle",
         Way::Encode,
         {landscape("red"), silent(landscape("green")), landscape("yellow")}},
        {"first without sound", Way::Encode, {silent(landscape("red")), landscape("green")}},
        {"sound that begins late", Way::Encode, {lateSound(), landscape("green"), lateSound("yellow")}},
        {"first trimmed 0.05 to 1",
         Way::Encode,
         {landscape("red"), landscape("green"), landscape("yellow")},
         "MP4 Container [.mp4]",
         trim("00:00:00.05", "00:00:01.00"),
         0.95},
        // A copy seeks in the joined clips and begins at a key frame: the panel offers only re-encoding for these.
        {"first trimmed, copied",
         Way::Copy,
         {landscape("red"), landscape("green"), landscape("yellow")},
         "MP4 Container [.mp4]",
         trim("00:00:00.20", "00:00:01.20"),
         1.0},
        {"first trimmed, portrait first",
         Way::Encode,
         {phonePortrait(), palDv()},
         "MP4 Container [.mp4]",
         trim("00:00:00.10", "00:00:00.80"),
         0.7},
        {"cropped 20 top and bottom",
         Way::Encode,
         {landscape("red"), palDv(), phonePortrait()},
         "MP4 Container [.mp4]",
         [](batchObject& job) { crop(job, 20, 20); }},
        {"cropped and trimmed, quieter",
         Way::Encode,
         {landscape("red"), hdv(), landscape("yellow")},
         "MP4 Container [.mp4]",
         [](batchObject& job) {
             crop(job, 10, 10);
             volume(job, -6);
             trimFirst(job, "00:00:00.10", "00:00:00.90");
         },
         0.8},
        {"chosen size 1280x720",
         Way::Encode,
         {landscape("red"), phonePortrait(), hdv()},
         "MP4 Container [.mp4]",
         [](batchObject& job) { chooseSize(job, "1280x720"); }},
        {"two passes",
         Way::Encode,
         {landscape("red"), palDv(), phonePortrait()},
         "MP4 Container [.mp4]",
         [](batchObject& job) {
             job.EncodeVideoStreamsObjects->CRF = -1;
             job.EncodeGeneralObject.EncodeOption_XPassEncoding = 1;
         }},
        {"iPhone6 preset", Way::Encode, {phonePortrait(), landscape(), palDv()}, "iPhone6 [.mp4]"},
        {"Apple TV3 preset", Way::Encode, {hdv(), phonePortrait()}, "Apple TV3 [.mp4]"},
        {"DV PAL preset", Way::Encode, {landscape("red"), ntscDv(), phonePortrait()}, "DV PAL [.dv]"},
        {"Matroska H.265", Way::Encode, {palDv(), landscape()}, "H265 Main Profile [.mp4]"},
        {"MOV ProRes", Way::Encode, {landscape("red"), phonePortrait()}, "PRORES Standard Profile [.mov]"},
        {"sound only, MP3", Way::Encode, {landscape("red"), surround(6, "green")}, "MP3 [.mp3]"},
        {"sound only, FLAC of 7.1 and stereo", Way::Encode, {surround(8, "red"), landscape("green")}, "FLAC [.flac]"},
        {"sound only, AAC with a song", Way::Encode, {songOnly(), landscape("green")}, "AAC [.m4a]"},
        {"a song after a movie", Way::Encode, {landscape("red"), songOnly()}},
        {"DVD of phone, DV and HDV", Way::Dvd, {phonePortrait(), palDv(), hdv()}, "VOB Container [.vob]"},
        {"DVD of a camera's Ogg whose sound is stamped before its clock",
         Way::Dvd,
         {earlySoundOgg("red")},
         "VOB Container [.vob]"},
        {"DVD of 7.1, stereo and silence",
         Way::Dvd,
         {surround(8, "red"), landscape("green"), silent(upsideDown())},
         "VOB Container [.vob]"},
        {"photographs of three sizes",
         Way::Images,
         {photo("640x480", "red"), photo("480x640", "green"), photo("1280x720", "yellow")}},
        {"photographs turned 3 and 6 among upright",
         Way::Images,
         {photo("640x480", "red"), photo("640x480", "green", 3), photo("640x480", "yellow"),
          photo("480x640", "magenta", 6), photo("640x480", "cyan")}},
        {"a small first photograph, at 1280x720",
         Way::Images,
         {photo("64x36", "red"), photo("1280x720", "green"), photo("1920x1080", "yellow")},
         "MP4 Container [.mp4]",
         [](batchObject& job) { chooseSize(job, "1280x720"); }},
        {"DVD, first trimmed",
         Way::Dvd,
         {landscape("red"), ntscDv(), variableRate()},
         "VOB Container [.vob]",
         trim("00:00:00.10", "00:00:00.90"),
         0.8},

        // Time bases and containers, copied as the panel offers it with the source's format.
        {"two MP4, the second at 90 kHz, copied",
         Way::Copy,
         {h264("plain.mp4", "red"), ninetyKilohertz("green")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"MP4 then MKV, copied",
         Way::Copy,
         {h264("a.mp4", "red"), h264("b.mkv", "green")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"MKV then MP4, copied",
         Way::Copy,
         {h264("a.mkv", "red"), h264("b.mp4", "green")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"two MKV, copied",
         Way::Copy,
         {h264("a.mkv", "red"), h264("b.mkv", "green")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"MOV then MP4, copied",
         Way::Copy,
         {h264("a.mov", "red"), h264("b.mp4", "green")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"two TS, copied",
         Way::Copy,
         {h264("a.ts", "red"), h264("b.ts", "green")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"two DV, copied", Way::Copy, {palDv("magenta"), palDv("cyan")}, "MP4 Container [.mp4]", {}, -1, false, true},
        {"two WAV, copied",
         Way::Copy,
         {songOnly("song-a.wav"), songOnly("song-b.wav")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"two MP4, the second at 90 kHz, encoded", Way::Encode, {h264("plain.mp4", "red"), ninetyKilohertz("green")}},

        // Sound alone and picture alone, first and later.
        {"a song, then a movie", Way::Encode, {songOnly(), landscape("green")}},
        {"a song, then a movie, the format of the song",
         Way::Encode,
         {songOnly(), landscape("green")},
         "MP4 Container [.mp4]",
         {},
         -1,
         false,
         true},
        {"two songs", Way::Encode, {songOnly("song-a.wav"), songOnly("song-b.wav")}, "AAC [.m4a]"},
        {"a silent movie, then a song", Way::Encode, {silent(landscape("red")), songOnly()}},
        {"a movie, a silent one, a song", Way::Encode, {landscape("red"), silent(landscape("green")), songOnly()}},
        {"8 kHz mono first, then stereo", Way::Encode, {eightKilohertzMono(), landscape("green"), landscape("yellow")}},

        // Discs of sources of other sizes and lengths, each its own title.
        {"DVD of three sizes and lengths, faded",
         Way::Dvd,
         {sized("640x360", 1.2, "red"), palDv(), sized("1280x720", 2.4, "yellow")},
         "VOB Container [.vob]",
         [](batchObject& job) { fades(job, 0.3, 0.4); }},
        {"DVD, first trimmed, faded",
         Way::Dvd,
         {sized("640x360", 2.4, "red"), sized("640x360", 2.4, "green")},
         "VOB Container [.vob]",
         [](batchObject& job) {
             trimFirst(job, "00:00:00.10", "00:00:01.10");
             fades(job, 0.3, 0.4);
         },
         1.0},
        {"DVD of 1920x1080 then PAL DV, top cropped by a fifth",
         Way::Dvd,
         {sized("1920x1080", 1.2, "red"), palDv(), sized("640x480", 1.2, "yellow")},
         "VOB Container [.vob]",
         [](batchObject& job) { cropTop(job, 216); },
         -1,
         false,
         false,
         0.2},
        {"DVD, a fade longer than the second source",
         Way::Dvd,
         {sized("640x360", 2.4, "red"), palDv()},
         "VOB Container [.vob]",
         [](batchObject& job) { fades(job, 0, 1.5); }},
        {"DVD of an 8 kHz mono source and stereo",
         Way::Dvd,
         {eightKilohertzMono(), landscape("green")},
         "VOB Container [.vob]"},

        {"seven photographs",
         Way::Images,
         {photo("640x480", "red"), photo("640x480", "green"), photo("640x480", "yellow"), photo("640x480", "magenta"),
          photo("640x480", "cyan"), photo("640x480", "white"), photo("640x480", "orange")}},
        {"photographs 1, 2, 4 and 5 of a folder that lacks 3",
         Way::Images,
         {photo("640x480", "red"), photo("640x480", "green"), gap(), photo("640x480", "yellow"),
          photo("640x480", "cyan")}},
        {"photographs 4:3, at 1280x720",
         Way::Images,
         {photo("640x480", "red"), photo("640x480", "green"), photo("480x640", "yellow")},
         "MP4 Container [.mp4]",
         [](batchObject& job) { chooseSize(job, "1280x720"); }},
    };

    // Every filter of the settings window, on a trimmed first clip before clips of other shapes.
    for (const FilterType& type : filterTypes()) {
        if (!type.inAddMenu)
            continue;
        const FilterKind kind = type.kind;
        all.push_back({QString("filter %1, first trimmed").arg(type.text),
                       Way::Encode,
                       {landscape("red"), palDv(), phonePortrait()},
                       "MP4 Container [.mp4]",
                       [kind](batchObject& job) {
                           trimFirst(job, "00:00:00.05", "00:00:01.05");
                           job.EncodeFilterObjects.push_back(working(kind));
                       },
                       1.0,
                       changesPictures(kind)});
    }
    all.push_back({"audio fade, trimmed first, then two 2.4 s clips",
                   Way::Encode,
                   {sized("320x180", 2.4, "red"), sized("320x180", 2.4, "green"), sized("320x180", 2.4, "yellow")},
                   "MP4 Container [.mp4]",
                   [](batchObject& job) {
                       trimFirst(job, "00:00:00.05", "00:00:01.05");
                       fades(job, 0.5, 0.5);
                   },
                   1.0});
    all.push_back({"tempo 75 %, three clips",
                   Way::Encode,
                   {landscape("red"), landscape("green"), landscape("yellow")},
                   "MP4 Container [.mp4]",
                   [](batchObject& job) {
                       FilterObject tempo = newFilter(FilterKind::AudioTempo);
                       tempo.Atempo = 75;
                       job.EncodeFilterObjects.push_back(tempo);
                   }});
    // The pages' settings that touch a join's clock.
    const std::vector<Part> three{landscape("red"), palDv(), phonePortrait()};
    const std::pair<const char*, std::function<void(batchObject&)>> pages[] = {
        {"page setting: frame rate 50", [](batchObject& job) { chooseFrameRate(job, "50"); }},
        {"page setting: sound at 22050 Hz",
         [](batchObject& job) { job.EncodeAudioStreamsObjects.front().sampelrate = "22050"; }},
        {"page setting: sound synchronised on every timestamp", [](batchObject& job) { job.EncodeAudioSyncType = 3; }},
        {"page setting: sound synchronised on its start", [](batchObject& job) { job.EncodeAudioSyncType = 1; }},
        {"page setting: normalised", [](batchObject& job) { job.EncodeAudioNormalisation = true; }},
    };
    for (const auto& [name, setting] : pages) {
        all.push_back({name, Way::Encode, three, "MP4 Container [.mp4]", setting});
        all.push_back({QString(name) + ", on a DVD", Way::Dvd, three, "VOB Container [.vob]", setting});
    }
    all.push_back({"8 kHz mono first, then stereo, 4 s each",
                   Way::Encode,
                   {eightKilohertzMono("red", 4), sized("320x180", 4, "green"), sized("320x180", 4, "yellow")}});

    // Recordings as the preset sweep has them: cut short, a late clock, streams of other lengths and rates, sound that
    // steps back, a raw stream; joined after a whole clip, before one, copied where the panel offers it, and on a disc.
    const auto copied = [&](const QString& name, std::vector<Part> parts, const QString& preset) {
        all.push_back({name + ", copied", Way::Copy, std::move(parts), preset, {}, -1, false, true});
    };
    for (const double share : {0.7, 0.3}) {
        const QString cut = QString("cut to %1 %").arg(std::lround(share * 100));
        all.push_back({"MP4 " + cut + " second",
                       Way::Encode,
                       {h264("a.mp4", "red"), cutShort(h264("b.mp4", "green", 2), share)}});
        all.push_back({"MKV " + cut + " second",
                       Way::Encode,
                       {h264("a.mkv", "red"), cutShort(h264("b.mkv", "green", 2), share)}});
        all.push_back({"MP3 " + cut + " second",
                       Way::Encode,
                       {songOnly("a.mp3"), cutShort(songOnly("b.mp3", 3), share)},
                       "MP3 [.mp3]"});
        all.push_back({"WAV " + cut + " second",
                       Way::Encode,
                       {songOnly("a.wav"), cutShort(songOnly("b.wav", 3), share)},
                       "AAC [.m4a]"});
        all.push_back(
            {"MP4 " + cut + " first", Way::Encode, {cutShort(h264("b.mp4", "green", 2), share), h264("a.mp4", "red")}});
        copied("MP4 " + cut + " second", {h264("a.mp4", "red"), cutShort(h264("b.mp4", "green", 2), share)},
               "MP4 Container [.mp4]");
        copied("MKV " + cut + " second", {h264("a.mkv", "red"), cutShort(h264("b.mkv", "green", 2), share)},
               "MP4 Container [.mp4]");
        copied("MP3 " + cut + " second", {songOnly("a.mp3"), cutShort(songOnly("b.mp3", 3), share)}, "MP3 [.mp3]");
        copied("WAV " + cut + " second", {songOnly("a.wav"), cutShort(songOnly("b.wav", 3), share)}, "WAV [.wav]");
        all.push_back({"DVD, MKV " + cut + " second",
                       Way::Dvd,
                       {h264("a.mkv", "red"), cutShort(h264("b.mkv", "green", 2), share)},
                       "VOB Container [.vob]"});
    }
    const std::pair<const char*, std::function<Part(const QString&)>> odd[] = {
        {"a late clock", lateClock},
        {"sound outlasting the picture", [](const QString& c) { return soundOutlasting(c, true); }},
        {"a picture outlasting the sound", [](const QString& c) { return soundOutlasting(c, false); }},
        {"sound that steps back", jumpingOgg},
        {"sound stamped before its clock", earlySoundOgg},
        {"sound of 22.05 kHz", rate22k},
        {"an Ogg from a later granule", [](const QString& c) { return granuleOgg(c, "libvorbis"); }},
        {"an Ogg of Opus from a later granule", [](const QString& c) { return granuleOgg(c, "libopus"); }},
        {"an Ogg of FLAC from a later granule", [](const QString& c) { return granuleOgg(c, "flac"); }},
        {"a commentary of 44.1 kHz", commentary},
        {"a raw stream", rawStream},
    };
    for (const auto& [name, oddPart] : odd) {
        const QString kind(name);
        all.push_back(
            {kind + " in the middle", Way::Encode, {h264("a.mp4", "red"), oddPart("green"), h264("c.mp4", "yellow")}});
        all.push_back({kind + " first", Way::Encode, {oddPart("green"), h264("a.mp4", "red")}});
        all.push_back({kind + " in the middle, into MKV",
                       Way::Encode,
                       {h264("a.mp4", "red"), oddPart("green"), h264("c.mp4", "yellow")},
                       "Matroska Container [.mkv]"});
        all.push_back(
            {kind + " second, on a DVD", Way::Dvd, {h264("a.mp4", "red"), oddPart("green")}, "VOB Container [.vob]"});
        copied(kind + " second", {h264("a.mp4", "red"), oddPart("green")}, "MP4 Container [.mp4]");
        all.push_back(
            {kind + " second, sound only", Way::Encode, {h264("a.mp4", "red"), oddPart("green")}, "MP3 [.mp3]"});
    }
    // The camera's Ogg cut from 2 to 6 s: its clock, begun before 0, has to be cut where a player hears it.
    for (const auto& [way, preset] :
         {std::pair{Way::Encode, "MP4 Container [.mp4]"}, std::pair{Way::Encode, "Matroska Container [.mkv]"},
          std::pair{Way::Encode, "MP3 [.mp3]"}, std::pair{Way::Dvd, "VOB Container [.vob]"}})
        all.push_back({QString("sound stamped before its clock, trimmed 2 to 6 s, first, into %1").arg(preset),
                       way,
                       {earlySoundOgg("green"), h264("a.mp4", "red")},
                       preset,
                       trim("00:00:02.00", "00:00:06.00"),
                       4.0});
    copied("two of sound that steps back", {jumpingOgg("red"), jumpingOgg("green")}, "OGG Container [.ogg]");
    copied("two of sound stamped before its clock", {earlySoundOgg("red"), earlySoundOgg("green")},
           "OGG Container [.ogg]");
    copied("two raw streams", {rawStream("red"), rawStream("green")}, "MP4 Container [.mp4]");
    copied("two songs of 48 and 44.1 kHz", {songOnly("a.m4a", 1.5), songOnly("b.m4a", 1.5, 44100)}, "AAC [.m4a]");
    copied("two films with sound of 48 and 44.1 kHz", {landscape("red"), phonePortrait("green")},
           "MP4 Container [.mp4]");
    copied("two films with sound of 48 and 44.1 kHz, the same way up",
           {h264("a.mp4", "red"), part("b44-green.mp4", "green",
                                       {.seconds = 1.2,
                                        .size = "320x180",
                                        .rate = "25",
                                        .sounds = {"sine=sample_rate=44100"},
                                        .options = {"-c:v", "libx264", "-c:a", "aac", "-ac", "2"}})},
           "MP4 Container [.mp4]");
    all.push_back({"two songs of 48 and 44.1 kHz",
                   Way::Encode,
                   {songOnly("a.m4a", 1.5), songOnly("b.m4a", 1.5, 44100)},
                   "AAC [.m4a]"});

    // Sources that each version of ffmpeg reads in its own way, and copies that a container may not take, with the
    // format of the source as the panel offers it.
    const auto ntsc = [](Mix mix) {
        mix.standard = "720x480@29.97";
        return mix;
    };
    const auto pal = [](Mix mix) {
        mix.standard = "720x576@25";
        return mix;
    };
    const auto sameFormat = [&](const QString& name, Way way, std::vector<Part> parts) {
        return Mix{name, way, std::move(parts), "MP4 Container [.mp4]", {}, -1, false, true};
    };
    all.push_back(ntsc(sameFormat("two NTSC DV, copied", Way::Copy, {ntscDv("red"), ntscDv("green")})));
    all.push_back(ntsc(sameFormat("two NTSC DV, encoded", Way::Encode, {ntscDv("red"), ntscDv("green")})));
    all.push_back(pal(sameFormat("two PAL DV, encoded", Way::Encode, {palDv("red"), palDv("green")})));
    all.push_back(
        ntsc(sameFormat("two NTSC DV in AVI, copied", Way::Copy, {ntscDvOf("red", "avi"), ntscDvOf("green", "avi")})));
    all.push_back(ntsc(
        sameFormat("two NTSC DV in AVI, encoded", Way::Encode, {ntscDvOf("red", "avi"), ntscDvOf("green", "avi")})));
    all.push_back(
        ntsc(sameFormat("two NTSC DV in MOV, copied", Way::Copy, {ntscDvOf("red", "mov"), ntscDvOf("green", "mov")})));
    all.push_back(
        ntsc({"two NTSC DV, copied into AVI", Way::Copy, {ntscDv("red"), ntscDv("green")}, "AVI Container [.avi]"}));
    all.push_back(ntsc({"DVD of two NTSC DV", Way::Dvd, {ntscDv("red"), ntscDv("green")}, "VOB Container [.vob]"}));
    all.push_back(pal({"DVD of two PAL DV", Way::Dvd, {palDv("red"), palDv("green")}, "VOB Container [.vob]"}));
    all.push_back(
        sameFormat("two FLAC of 96 kHz 5.1, copied", Way::Copy, {flacSurround("a.flac"), flacSurround("b.flac")}));
    all.push_back(
        sameFormat("two FLAC of 96 kHz 5.1, encoded", Way::Encode, {flacSurround("a.flac"), flacSurround("b.flac")}));
    all.push_back(sameFormat("two Theora Oggs, copied", Way::Copy, {theora("red"), theora("green")}));
    all.push_back(sameFormat("two Theora Oggs, encoded", Way::Encode, {theora("red"), theora("green")}));
    all.push_back(sameFormat("two MP4 with an edit list, copied", Way::Copy, {editList("red"), editList("green")}));
    all.push_back(sameFormat("two MP4 with an edit list, encoded", Way::Encode, {editList("red"), editList("green")}));
    all.push_back(
        sameFormat("two camera AVIs of H.264 and AAC, copied", Way::Copy, {cameraAvi("red"), cameraAvi("green")}));
    all.push_back(
        sameFormat("two camera AVIs of H.264 and AAC, encoded", Way::Encode, {cameraAvi("red"), cameraAvi("green")}));
    for (const char* layout : {"7.1", "mono", "2.1", "stereo"}) {
        all.push_back(sameFormat(QString("two AVIs of %1 PCM, copied").arg(layout), Way::Copy,
                                 {pcmAvi(layout, "red"), pcmAvi(layout, "green")}));
        all.push_back(sameFormat(QString("two AVIs of %1 PCM, encoded").arg(layout), Way::Encode,
                                 {pcmAvi(layout, "red"), pcmAvi(layout, "green")}));
    }
    all.push_back(sameFormat("AVIs of 7.1, mono and 2.1 PCM, copied", Way::Copy,
                             {pcmAvi("7.1", "red"), pcmAvi("mono", "green"), pcmAvi("2.1", "yellow")}));
    for (const char* extension : {"mp4", "mkv"}) {
        Mix tracks = sameFormat(QString("two %1 of two tracks, copied").arg(extension), Way::Copy,
                                {twoTracks("red", extension), twoTracks("green", extension)});
        tracks.tracks = 2;
        all.push_back(tracks);
    }
    all.push_back({"two of two tracks, encoded", Way::Encode, {twoTracks("red"), twoTracks("green")}});
    all.push_back(
        {"a still first, then two clips", Way::Encode, {still("red"), landscape("green"), landscape("yellow")}});
    all.push_back(
        {"a clip, a still, a clip", Way::Encode, {landscape("red"), still("green", "png"), landscape("yellow")}});
    all.push_back({"DVD of a clip and a still", Way::Dvd, {landscape("red"), still("green")}, "VOB Container [.vob]"});
    return all;
}

QString madeWhole(const Part& part);

QString made(const Part& part)
{
    const QString path = scratchPath("clips/" + part.name);
    if (QFileInfo::exists(path))
        return path;
    madeWhole(part);
    if (part.bytesLeft < 1) {
        QFile file(path);
        file.resize(static_cast<qint64>(static_cast<double>(file.size()) * part.bytesLeft));
    }
    return path;
}

QString madeWhole(const Part& part)
{
    const QString path = scratchPath("clips/" + part.name);
    if (!part.remux.isEmpty()) {
        const QString base = makeClip("clips/" + part.baseName, part.clip);
        runFFmpeg(QStringList{"-i", base, "-map", "0", "-c", "copy"} + part.remux + QStringList{path});
        return path;
    }
    if (part.still) {
        const QString& picture = part.clip.picture;
        runFFmpeg({"-f", "lavfi", "-i",
                   picture.section(',', 0, 0) + ":size=" + part.clip.size + ',' + picture.section(',', 1), "-frames:v",
                   "1", path});
        return path;
    }
    if (!part.turned)
        return makeClip("clips/" + part.name, part.clip);
    // Stored on its side for a portrait clip, upside down for the other, and turned upright by its display matrix.
    Clip stored = part.clip;
    const bool portrait = stored.size.section('x', 0, 0).toInt() < stored.size.section('x', 1).toInt();
    stored.size = portrait ? stored.size.section('x', 1) + 'x' + stored.size.section('x', 0, 0) : stored.size;
    if (portrait)
        return makeTurnedClip("clips/" + part.name, Clip(part.clip));
    stored.picture += ",hflip,vflip";
    const QString plain = makeClip("clips/stored-" + part.name, stored);
    const QStringList input{"-i", plain, "-c", "copy"};
    runFFmpeg(testFFmpegMajorVersion() >= 6 ? QStringList{"-display_rotation", "180"} + input + QStringList{path}
                                            : input + QStringList{"-metadata:s:v", "rotate=180", path});
    return path;
}

struct Row {
    QString verdict;
    double seconds = 0;
    double asked = 0;
    QString frame;
    int partsRight = 0;
    int partsLooked = 0;
    int soundsRight = 0;
    int soundsHeard = 0;
    double worstSync = 0;  ///< Seconds, the most that a part's sound sets in apart from its picture
    double worstStart = 0; ///< Seconds, the most that a part's picture begins apart from the sum of those before it
    QString faults;        ///< What was wrong, part by part
    bool refusedInPanel = false;
    bool ready = false;
    bool failed = false;
    bool judged = false; ///< Its file was looked at, done or failed
    /// Refused, where the plain ffmpeg line of the same join writes a whole file.
    bool wronglyRefused = false;
};

bool near(const QColor& a, const QColor& b);

/// Whether the frame is from that part, and upright: blue above, the part's colour below.
bool showsPart(const QImage& frame, const Part& part)
{
    const QRect picture = pictureIn(frame);
    if (picture.isEmpty())
        return false;
    const QColor top = frame.pixelColor(picture.center().x(), picture.top() + picture.height() / 6);
    const QColor bottom = frame.pixelColor(picture.center().x(), picture.bottom() - picture.height() / 6);
    return near(top, QColor("blue")) && near(bottom, part.colour);
}

/// The share of the picture's height that is blue, down its middle.
double blueShare(const QImage& frame)
{
    const QRect picture = pictureIn(frame);
    if (picture.isEmpty())
        return 0;
    int blue = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y) {
        const QColor colour = frame.pixelColor(picture.center().x(), y);
        blue += colour.blue() > 160 && colour.red() < 90 && colour.green() < 90 ? 1 : 0;
    }
    return static_cast<double>(blue) / picture.height();
}

struct Silence {
    double start = 0;
    double end = 1e9;
};

/// The stretches of the first audio stream that are silent for a tenth of a second or more, in seconds of the file.
std::vector<Silence> silencesOf(const QString& path)
{
    const ProgramOutput output =
        runAndWait(testFFmpeg(), QStringList{"-i", path} + soundOnFileClock(0)
                                     + QStringList{"-af", "silencedetect=d=0.1", "-f", "null", "-"});
    static const QRegularExpression mark(R"(silence_(start|end): (-?[\d.]+))");
    std::vector<Silence> silences;
    for (const QRegularExpressionMatch& match : mark.globalMatch(output.messages)) {
        const double at = match.captured(2).toDouble();
        if (match.captured(1) == "start")
            silences.push_back({at});
        else if (!silences.empty())
            silences.back().end = at;
    }
    return silences;
}

bool isSilentAt(const std::vector<Silence>& silences, double at)
{
    return std::ranges::any_of(silences, [at](const Silence& s) { return s.start <= at && at <= s.end; });
}

struct ShownColour {
    double at = 0;
    QColor colour;
};

/// The colour of each frame of the first video stream, a little below the middle, where each part shows its own.
std::vector<ShownColour> coloursOf(const QString& path)
{
    const ProgramOutput output =
        runAndWait(testFFmpeg(), {"-i", path, "-map", "0:v:0", "-vf",
                                  "crop=iw/8:ih/20:iw*7/16:ih*53/100,scale=1:1:flags=area,format=rgb24,showinfo",
                                  "-vsync", "passthrough", "-f", "rawvideo", "-"});
    static const QRegularExpression time(R"(pts_time:\s*(-?[\d.]+))");
    std::vector<ShownColour> colours;
    for (const QRegularExpressionMatch& match : time.globalMatch(output.messages))
        colours.push_back({match.captured(1).toDouble()});
    colours.resize(std::min<std::size_t>(colours.size(), output.data.size() / 3));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto byte = [&](std::size_t at) {
            return static_cast<unsigned char>(output.data[static_cast<qsizetype>(at)]);
        };
        colours[i].colour = QColor(byte(3 * i), byte(3 * i + 1), byte(3 * i + 2));
    }
    return colours;
}

bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 150;
}

/// The fades of the job's filters, in seconds, in and out.
std::pair<double, double> fadesOf(const batchObject& job, FilterKind kind)
{
    std::pair<double, double> fades;
    for (const FilterObject& filter : job.EncodeFilterObjects) {
        if (kindOf(filter) != kind)
            continue;
        fades.first = std::max(fades.first, kind == FilterKind::VideoFade ? filter.FadeIn : filter.AudioFadeIn);
        fades.second = std::max(fades.second, kind == FilterKind::VideoFade ? filter.FadeOut : filter.AudioFadeOut);
    }
    return fades;
}

class Sweep {
public:
    Sweep(QString frames, QString only, int shard, int shards)
        : m_frames(std::move(frames)), m_only(std::move(only)), m_shard(shard), m_shards(shards)
    {
        // TOVICUT_SWEEP_NO_COUNTS runs every join by an ffmpeg that prints none of its counts at the end of a run.
        m_preferences.SelectedFFmpegBinary =
            qEnvironmentVariableIsSet("TOVICUT_SWEEP_NO_COUNTS") ? ffmpegWithoutCounts() : testFFmpeg();
        m_preferences.PrefDeleteTargetFileafterError = false;
        QDir().mkpath(m_frames);
    }

    int run()
    {
        std::printf("%s\n%3s %-52s | %-6s | %5s | %5s | %-22s | %-5s | %-5s | %5s | %5s | %s\n",
                    qPrintable(m_preferences.SelectedFFmpegBinary), "#", "mix", "way", "file", "asked", "frame", "pic",
                    "sound", "start", "sync", "verdict");
        int wrong = 0;
        int right = 0;
        int refused = 0;
        int whole = 0;
        int failed = 0;
        int wronglyRefused = 0;
        int number = 0;
        for (const Mix& mix : mixes()) {
            ++number;
            if (!QRegularExpression(m_only).match(mix.name).hasMatch() || number % m_shards != m_shard)
                continue;
            const Row row = runMix(mix, number);
            // A disc's files are each a title of its own, whose container may claim a frame or two more.
            const double files = mix.way == Way::Dvd ? static_cast<double>(mix.parts.size()) : 1;
            const bool lengthRight = row.asked <= 0 || std::abs(row.seconds - row.asked) <= 0.15 * files;
            const char* way = mix.way == Way::Copy     ? "copy"
                              : mix.way == Way::Dvd    ? "DVD"
                              : mix.way == Way::Images ? "images"
                                                       : "encode";
            const bool isRight = row.judged && lengthRight && row.partsRight == row.partsLooked
                                 && row.soundsRight == row.soundsHeard && row.faults.isEmpty();
            const bool isWrong = row.ready && !isRight;
            const bool isWhole = row.failed && isRight;
            const char* judged = isWrong              ? "WRONG"
                                 : row.wronglyRefused ? "REFUSED WRONGLY"
                                 : isWhole            ? "WHOLE"
                                 : row.ready          ? "right"
                                 : row.failed         ? "FAILED"
                                                      : "refused";
            std::printf("%3d %-52s | %-6s | %5.2f | %5.2f | %-22s | %d/%d   | %d/%d   | %5.0f | %5.0f | %s: %s%s%s\n",
                        number, qPrintable(mix.name), way, row.seconds, row.asked, qPrintable(row.frame),
                        row.partsRight, row.partsLooked, row.soundsRight, row.soundsHeard, row.worstStart * 1000,
                        row.worstSync * 1000, judged, qPrintable(row.verdict), lengthRight ? "" : "  (length differs)",
                        row.faults.isEmpty() ? "" : qPrintable("  " + row.faults));
            std::fflush(stdout);
            (isWrong ? wrong : isWhole ? whole : row.ready ? right : row.failed ? failed : refused) += 1;
            wronglyRefused += row.wronglyRefused ? 1 : 0;
        }
        std::printf(
            "right %d, wrong but done %d, whole but failed %d, rightly failed %d, refused %d, refused where the "
            "plain line writes it %d\n",
            right, wrong, whole, failed, refused, wronglyRefused);
        return wrong == 0 && whole == 0 && wronglyRefused == 0 ? 0 : 1;
    }

private:
    /// What the panel does as it opens, and what it says. Empty where it lets the run start.
    static QString preparedAsThePanel(const Mix& mix, Batch& batch, BatchSummary& summary)
    {
        const JobPtr first = batch.jobAt(0);
        if (mix.way == Way::Images)
            return {};
        if (mix.sameFormat)
            SelectMergeContainer(*first, batch.defaults());
        summary = CheckMergeCompatibility(batch.BatchList(), testFFmpegMajorVersion());
        if (mix.way == Way::Dvd) {
            applyDvdFormat(*first, dvdFormatFor(summary.frameRate).value_or(DvdFormat::Pal));
            BorderFilter().apply(first, DvdBorders::Padding, DvdShape::Wide);
            return {};
        }
        if (!summary.refusal.isEmpty())
            return "The files cannot be merged: " + summary.refusal;
        if (mix.way == Way::Copy && !summary.copyUnfitBecause.isEmpty())
            return "Re-encode only: " + summary.copyUnfitBecause;
        return {};
    }

    Row runMix(const Mix& mix, int number)
    {
        Batch batch;
        RecordingDesktop desktop;
        FFmpegInUse ffmpeg{m_preferences};
        Scheduler scheduler{batch, m_preferences, ffmpeg, desktop};
        std::optional<RunEnd> end;
        QObject::connect(&scheduler, &Scheduler::runEnded, [&](const RunEnd& ended) { end = ended; });

        const QString folder = scratchPath(QString("out/%1").arg(number));
        QDir().mkpath(folder);
        double asked = 0;
        std::vector<double> holds; // Of each part
        if (mix.way == Way::Images) {
            for (std::size_t i = 0; i < mix.parts.size(); ++i) {
                if (!mix.parts[i].gap)
                    makePhotograph(mix.parts[i], QString("%1/p%2.jpg").arg(folder).arg(i + 1));
            }
            batch.add(makeJob(folder + "/p1.jpg", mix.preset));
            asked = static_cast<double>(std::ranges::count_if(mix.parts, [](const Part& p) { return !p.gap; }));
        }
        for (std::size_t i = 0; mix.way != Way::Images && i < mix.parts.size(); ++i) {
            const Part& part = mix.parts[i];
            QString source = made(part);
            // A disc's intermediate files lie beside its first source.
            if (mix.way == Way::Dvd && i == 0) {
                const QString copy = folder + '/' + QFileInfo(source).fileName();
                QFile::copy(source, copy);
                source = copy;
            }
            const JobPtr job = makeJob(source, mix.preset);
            batch.add(job);
            // A join of sound alone holds each part's sound as long as it is.
            const bool soundAlone =
                QRegularExpression(R"(\[\.(mp3|m4a|flac|wav|ac3|ogg|wma)\]$)").match(mix.preset).hasMatch();
            holds.push_back(soundAlone && part.soundSeconds > 0 ? part.soundSeconds
                            : part.holds > 0                    ? part.holds
                            : part.holds < 0                    ? packetSeconds(source)
                                                                : secondsOf(job->PlayTime));
            asked += holds.back();
        }
        batchObject& first = *batch.jobAt(0);
        if (mix.settings)
            mix.settings(first);
        if (mix.firstSeconds >= 0)
            asked += mix.firstSeconds - secondsOf(first.PlayTime);
        first.outputFile = folder + "/joined";

        Row row;
        BatchSummary summary;
        if (const QString refusal = preparedAsThePanel(mix, batch, summary); !refusal.isEmpty()) {
            row.verdict = "panel: " + refusal.left(170);
            row.refusedInPanel = true;
            if (mix.way == Way::Copy)
                holdToThePlainCopy(mix, batch, holds, asked, folder, row);
            return row;
        }
        switch (mix.way) {
        case Way::Copy: scheduler.StartConcatMerge(); break;
        case Way::Encode: scheduler.StartComplexFilterMerge(); break;
        case Way::Dvd:
            scheduler.StartMakeISO({.ISOOutputFile = folder + "/disc.iso", .RemoveVOBFilesAfterISO = false});
            break;
        case Way::Images:
            scheduler.StartITMJob({.pathBeforeCounter = folder + "/p",
                                   .counterFormat = "%01d",
                                   .extension = ".jpg",
                                   .firstNumber = 1,
                                   .lastNumber = static_cast<int>(mix.parts.size()),
                                   .frameDuration = "1 seconds"});
            break;
        }
        if (!waitUntil([&] { return end.has_value(); }, std::chrono::minutes(5))) {
            row.verdict = "no end";
            return row;
        }
        row.verdict = end->outcome == Outcome::Ready ? "Ready" : end->outcome == Outcome::Failed ? "Failed" : "refused";
        row.failed = end->outcome == Outcome::Failed;
        if (end->outcome == Outcome::Abandoned && first.plan && first.plan->refusal)
            row.verdict += ": " + (first.plan->refusal->text + ' ' + first.plan->refusal->explanation).left(140);
        else if (end->outcome == Outcome::Abandoned && mix.way != Way::Images) {
            // The scheduler tells the refusal to the desktop; the plan says it again.
            const BuildRequest request =
                mix.way == Way::Dvd
                    ? BuildRequest{DvdRequest{.ISOOutputFile = folder + "/disc.iso", .RemoveVOBFilesAfterISO = false}}
                : mix.way == Way::Copy ? BuildRequest{ConcatMergeRequest{}}
                                       : BuildRequest{ComplexFilterMergeRequest{}};
            const RunPlan plan = planOf(batch.BatchList(), request);
            if (plan.refusal)
                row.verdict += ": " + (plan.refusal->text + ' ' + plan.refusal->explanation).left(140);
        } else if (end->outcome == Outcome::Failed || end->outcome == Outcome::Abandoned) {
            const QString log = first.EncodeTerminalOutput.trimmed();
            row.verdict += ": " + log.section('\n', -1).left(90);
        }
        keep(first, end->output, number);
        row.ready = end->outcome == Outcome::Ready;
        // A failed run's file is left where it was written, and judged as a done one is: whole, it should not have
        // failed.
        const QString written = mix.way == Way::Dvd ? folder + "/makeisotemp0.vob" : end->output;
        if (!row.ready && (end->outcome != Outcome::Failed || !QFileInfo(written).isFile()))
            return row;
        row.judged = true;
        // Of a sound format, by the preset's choice; a movie's container takes the picture of any part.
        static const QStringList soundFormats{".mp3", ".flac", ".m4a", ".wav", ".ac3", ".ogg", ".wma"};
        const bool writesPicture = !soundFormats.contains(QFileInfo(end->output).suffix().prepend('.').toLower());
        const bool writesSound = !first.EncodeAudioStreamsObjects.empty();

        // A disc's parts are files of their own; a merge's are stretches of one file.
        QStringList files;
        if (mix.way == Way::Dvd) {
            for (std::size_t i = 0; i < mix.parts.size(); ++i)
                files << QString("%1/makeisotemp%2.vob").arg(folder).arg(i);
        } else
            files = {end->output};
        row.asked = asked;
        std::vector<QImage> middles;
        judgeParts(mix, files, holds, asked, first, writesPicture, writesSound, summary, row, middles);
        if (mix.way == Way::Copy && writesPicture)
            row.faults += picturesLost(batch, end->output);
        if (!summary.note.isEmpty())
            row.verdict += " (said: " + summary.note + ')';
        saveSheet(middles, QString("%1/%2.png").arg(m_frames).arg(number, 2, 10, QChar('0')));
        return row;
    }

    /// Each part of the file as a player shows it: its picture in its middle, its sound there and where it sets in on
    /// the file's clock, each stream whole, and the file's length and frame.
    void judgeParts(const Mix& mix, const QStringList& files, const std::vector<double>& holds, double asked,
                    const batchObject& first, bool writesPicture, bool writesSound, const BatchSummary& summary,
                    Row& row, std::vector<QImage>& middles) const
    {
        const std::optional<TimeRange> trimmed = trimmingRangeOf(first);
        const bool eachOwn = mix.way == Way::Dvd;
        const auto [pictureIn, pictureOut] = fadesOf(first, FilterKind::VideoFade);
        const auto [soundIn, soundOut] = fadesOf(first, FilterKind::AudioFade);
        std::map<QString, std::vector<Silence>> silences;
        std::map<QString, std::vector<ShownColour>> shown;
        std::size_t searchedTo = 0; // Of the frames of a join, those that earlier parts showed
        double at = 0;
        const std::size_t count = mix.parts.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Part& part = mix.parts[i];
            if (part.gap)
                continue;
            double length = mix.way == Way::Images ? 1 : holds[i];
            if (i == 0 && trimmed)
                length = trimmed->length;
            else if (i == 0 && mix.firstSeconds >= 0)
                length = mix.firstSeconds;
            const QString file = eachOwn ? files.value(static_cast<qsizetype>(i)) : files.front();
            double begins = eachOwn ? 0 : at;
            // Where the part's picture really begins, which the sound is held to.
            if (!eachOwn && !mix.changesPictures && !part.clip.picture.isEmpty() && i > 0) {
                if (!shown.contains(file))
                    shown[file] = coloursOf(file);
                const std::vector<ShownColour>& colours = shown[file];
                for (std::size_t f = searchedTo; f < colours.size(); ++f) {
                    if (near(colours[f].colour, part.colour) && colours[f].at > begins - 0.5) {
                        const double off = std::abs(colours[f].at - begins);
                        row.worstStart = std::max(row.worstStart, off);
                        // A frame of the slowest rate late, and then some.
                        if (off > 0.06)
                            row.faults += QString("part %1 begins %2 ms off; ").arg(i + 1).arg(off * 1000, 0, 'f', 0);
                        begins = colours[f].at;
                        searchedTo = f;
                        break;
                    }
                }
            }
            at += length;
            const ProbedFile probed = ffprobe(file);
            const QString which = QString("part %1").arg(i + 1);
            // Away from the fades: the whole join's, or each part's own on a disc.
            const auto cleanMiddle = [&](double in, double out, double lasts) {
                const double from = begins + (eachOwn || i == 0 ? in : 0);
                const double to = begins + std::min(lasts, length) - (eachOwn || i + 1 == count ? out : 0);
                return to > from ? (from + to) / 2 : begins + lasts / 2;
            };

            if (!part.clip.picture.isEmpty()) {
                if (probed.video.empty()) {
                    if (summary.note.isEmpty() && writesPicture)
                        row.faults += which + " has no picture; ";
                } else if (mix.way == Way::Images || !mix.changesPictures) {
                    const double middle = mix.way == Way::Images
                                              ? begins + 0.5
                                              : cleanMiddle(pictureIn, pictureOut,
                                                            part.pictureSeconds > 0 ? part.pictureSeconds : length);
                    const QImage frame = frameAt(file, middle);
                    middles.push_back(frame);
                    ++row.partsLooked;
                    const bool shown = showsPart(frame, part);
                    row.partsRight += shown ? 1 : 0;
                    if (!shown)
                        row.faults += which + QString(" not shown at %1 s; ").arg(middle, 0, 'f', 2);
                    if (mix.topCrop > 0) {
                        const double expected = (0.5 - mix.topCrop) / (1 - mix.topCrop);
                        if (const double share = blueShare(frame); std::abs(share - expected) > 0.04)
                            row.faults +=
                                which + QString(" %1 blue, not %2; ").arg(share, 0, 'f', 2).arg(expected, 0, 'f', 2);
                    }
                }
            }
            if (mix.way == Way::Images)
                continue;

            const bool hasSound = !part.clip.sounds.isEmpty();
            if (probed.audio.empty()) {
                if (hasSound && summary.note.isEmpty() && writesSound)
                    row.faults += which + " has no sound; ";
                continue;
            }
            if (!silences.contains(file))
                silences[file] = silencesOf(file);
            const std::vector<Silence>& quiet = silences[file];
            // A sound that ends before its picture is heard in the middle of its own length.
            const double middle = cleanMiddle(soundIn, soundOut, part.soundSeconds > 0 ? part.soundSeconds : length);
            if (!hasSound) {
                if (!isSilentAt(quiet, middle))
                    row.faults += which + " is not silent; ";
                continue;
            }
            ++row.soundsHeard;
            bool soundRight = !isSilentAt(quiet, middle);
            if (!soundRight)
                row.faults += which + QString(" silent at %1 s; ").arg(middle, 0, 'f', 2);
            // The sound sets in after its lead of silence, less what the trimming takes of the first part.
            const double lead = soundLead + part.clip.soundStart - (i == 0 && trimmed ? trimmed->start : 0);
            if (lead >= 0.12) {
                const double expected = begins + lead;
                double nearest = 1e9;
                for (const Silence& silence : quiet) {
                    if (std::abs(silence.end - expected) < std::abs(nearest - expected))
                        nearest = silence.end;
                }
                const double off = std::abs(nearest - expected);
                row.worstSync = std::max(row.worstSync, std::min(off, 9.999));
                if (off > 0.045) {
                    soundRight = false;
                    row.faults += which + QString(" sets in %1 ms off; ").arg(std::min(off, 9.999) * 1000, 0, 'f', 0);
                }
            }
            row.soundsRight += soundRight ? 1 : 0;
        }
        for (const QString& file : files)
            row.seconds += ffprobe(file).seconds;
        const ProbedFile probed = ffprobe(files.value(0));
        row.frame =
            probed.video.empty() ? probed.codecs() : probed.size() + ' ' + probed.video[0]["sample_aspect_ratio"];
        if (!probed.audio.empty())
            row.frame += ' ' + probed.audio[0]["channel_layout"];
        judgeStreams(mix, files, holds, writesPicture, writesSound, summary, row);
        if (mix.way == Way::Images && !probed.video.empty()) {
            const auto frames = static_cast<qsizetype>(frameTimes(files.front()).size());
            const qsizetype expected = std::lround(asked * 25);
            if (frames != expected)
                row.faults += QString("%1 frames, not %2; ").arg(frames).arg(expected);
            if (const QString sar = probed.video[0]["sample_aspect_ratio"]; !sar.isEmpty() && sar != "1:1")
                row.faults += "pixels of " + sar + "; ";
        }
    }

    /// What each length of the join is held to: the picture's or the sound's of each part, where it differs.
    static double askedOf(const Mix& mix, const std::vector<double>& holds, std::size_t from, std::size_t to,
                          bool picture)
    {
        double sum = 0;
        for (std::size_t i = from; i < to && i < holds.size(); ++i) {
            const Part& part = mix.parts[i];
            const double own = picture ? part.pictureSeconds : part.soundSeconds;
            sum += own > 0 ? std::min(own, holds[i]) : holds[i];
        }
        return sum;
    }

    /// Each stream as a player decodes it, beside the others on the file's clock: whole, without errors, from its
    /// middle, as long as its parts, every track that all the sources share, and the frame of the sources' standard.
    void judgeStreams(const Mix& mix, const QStringList& files, const std::vector<double>& holds, bool writesPicture,
                      bool writesSound, const BatchSummary& summary, Row& row) const
    {
        if (mix.way == Way::Images)
            return;
        const bool eachOwn = mix.way == Way::Dvd;
        const bool trimmed = mix.firstSeconds >= 0;
        // Where a part's picture or sound ends before the other, a join may pad it, and a copy keeps it as it is.
        const bool evenParts = std::ranges::all_of(
            mix.parts, [](const Part& part) { return part.pictureSeconds <= 0 && part.soundSeconds <= 0; });
        for (qsizetype f = 0; f < files.size(); ++f) {
            const ReadBack back = readBack(files[f], {}, m_preferences.SelectedFFmpegBinary);
            const QString which = eachOwn ? QString("title %1 ").arg(f + 1) : QString();
            if (!back.readable) {
                row.faults += which + "unreadable: " + back.error.left(60) + "; ";
                continue;
            }
            // A copy keeps the broken end of a file cut short, which decodes with errors in the file itself, also
            // from a seek before it.
            const bool keepsBrokenEnd = mix.way == Way::Copy && std::ranges::any_of(mix.parts, [](const Part& part) {
                                            return part.bytesLeft < 1;
                                        });
            // A seek into a program or transport stream lands inside a group of pictures, whose first frame the
            // decoder then complains of: ffmpeg's own DVD files and the TS clips of the sweep read back so too.
            const QStringList formats = back.format.split(',');
            if (!back.decodesAfterSeek() && !keepsBrokenEnd && !formats.contains("mpeg") && !formats.contains("mpegts"))
                row.faults += which + "does not decode after a seek; ";
            const auto from = static_cast<std::size_t>(eachOwn ? f : 0);
            const std::size_t to = eachOwn ? from + 1 : mix.parts.size();
            const double leeway = 0.12 + 0.04 * static_cast<double>(to - from);
            const auto held = [&](const ReadStream& stream, double asked) {
                if (stream.errors > 0 && !keepsBrokenEnd)
                    row.faults += which
                                  + QString("%1 %2 decodes with %3 errors; ")
                                        .arg(stream.kind)
                                        .arg(stream.index)
                                        .arg(stream.errors);
                if (!trimmed && evenParts && asked > 0 && std::abs(stream.seconds - asked) > leeway)
                    row.faults += which
                                  + QString("%1 %2 lasts %3 s of %4; ")
                                        .arg(stream.kind)
                                        .arg(stream.index)
                                        .arg(stream.seconds, 0, 'f', 2)
                                        .arg(asked, 0, 'f', 2);
            };
            const std::vector<const ReadStream*> pictures = back.ofKind("video");
            const std::vector<const ReadStream*> sounds = back.ofKind("audio");
            const bool partsHavePicture =
                std::ranges::any_of(mix.parts.begin() + static_cast<std::ptrdiff_t>(from),
                                    mix.parts.begin() + static_cast<std::ptrdiff_t>(to),
                                    [](const Part& part) { return !part.clip.picture.isEmpty(); });
            if (writesPicture && partsHavePicture && summary.note.isEmpty() && pictures.empty())
                row.faults += which + "no picture; ";
            for (const ReadStream* picture : pictures) {
                if (!partsHavePicture)
                    continue;
                held(*picture, askedOf(mix, holds, from, to, true));
                if (!mix.standard.isEmpty()) {
                    const QString frame = QString("%1x%2@%3")
                                              .arg(picture->width)
                                              .arg(picture->height)
                                              .arg(numberText(std::round(rateValue(picture->rate) * 100) / 100));
                    if (frame != mix.standard)
                        row.faults += which + "a picture of " + frame + ", not " + mix.standard + "; ";
                }
            }
            if (!writesSound || !summary.note.isEmpty())
                continue;
            const bool partsHaveSound =
                std::ranges::any_of(mix.parts.begin() + static_cast<std::ptrdiff_t>(from),
                                    mix.parts.begin() + static_cast<std::ptrdiff_t>(to),
                                    [](const Part& part) { return !part.clip.sounds.isEmpty(); });
            if (partsHaveSound && static_cast<int>(sounds.size()) < mix.tracks)
                row.faults += which + QString("%1 sound tracks of %2; ").arg(sounds.size()).arg(mix.tracks);
            for (const ReadStream* sound : sounds)
                held(*sound, askedOf(mix, holds, from, to, false));
        }
    }

    /// "30000/1001" as a number.
    static double rateValue(const QString& rate)
    {
        const double below = rate.section('/', 1).toDouble();
        return rate.section('/', 0, 0).toDouble() / (below > 0 ? below : 1);
    }

    /// A copy holds every picture of every file: one whose stream carries no times of its own may lose some within a
    /// length that looks whole.
    static QString picturesLost(Batch& batch, const QString& output)
    {
        const auto picturesOf = [](const QString& path) {
            const ReadBack read = readBack(path);
            const std::vector<const ReadStream*> pictures = read.ofKind("video");
            return pictures.empty() ? 0 : pictures.front()->frames;
        };
        int held = 0;
        for (const JobPtr& job : batch.BatchList())
            held += picturesOf(job->sourcePath);
        const int written = picturesOf(output);
        return written < held ? QString("%1 pictures of %2; ").arg(written).arg(held) : QString();
    }

    /// A copy that the panel greys is wrong to grey where ffmpeg's own line of the same copy, into the container that
    /// the panel chose, writes a file that plays whole: each part shown and heard where it belongs, each stream alone.
    /// A join whose first file is trimmed or filtered is another job than the plain copy of the files.
    void holdToThePlainCopy(const Mix& mix, Batch& batch, const std::vector<double>& holds, double asked,
                            const QString& folder, Row& row) const
    {
        const batchObject& first = *batch.jobAt(0);
        if (trimmingRangeOf(first) || mix.firstSeconds >= 0 || mix.changesPictures
            || !first.EncodeFilterObjects.empty())
            return;
        QByteArray list;
        for (const JobPtr& job : batch.BatchList())
            list += "file '" + QFile::encodeName(job->sourcePath).replace("'", R"('\'')") + "'\n";
        const QString listFile = folder + "/plain-list.txt";
        QFile file(listFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size())
            return;
        file.close();
        const QString output = folder + "/plain" + outputExtensionOf(first);
        const ProgramOutput ran =
            runAndWait(m_preferences.SelectedFFmpegBinary, {"-v", "error", "-y", "-f", "concat", "-safe", "0", "-i",
                                                            listFile, "-map", "0", "-c", "copy", output});
        if (ran.exitCode != 0 || !QFileInfo(output).isFile())
            return;
        Row plain;
        std::vector<QImage> middles;
        const bool writesPicture =
            std::ranges::any_of(mix.parts, [](const Part& p) { return !p.clip.picture.isEmpty(); });
        judgeParts(mix, {output}, holds, asked, first, writesPicture, true, {}, plain, middles);
        if (writesPicture)
            plain.faults += picturesLost(batch, output);
        const bool whole = plain.faults.isEmpty() && plain.partsRight == plain.partsLooked
                           && plain.soundsRight == plain.soundsHeard && std::abs(plain.seconds - asked) <= 0.2;
        if (whole) {
            row.wronglyRefused = true;
            row.faults += "the plain copy writes it whole; ";
        }
    }

    /// The output and all that ffmpeg and the verdict said of it, kept in TOVICUT_SWEEP_KEEP past the scratch folder.
    static void keep(const batchObject& first, const QString& output, int number)
    {
        const QString kept = qEnvironmentVariable("TOVICUT_SWEEP_KEEP");
        if (kept.isEmpty())
            return;
        QDir().mkpath(kept);
        const QString stem = QString("%1/%2").arg(kept).arg(number, 3, 10, QChar('0'));
        QFile::copy(output, stem + '.' + QFileInfo(output).suffix());
        QFile log(stem + ".log");
        if (log.open(QIODevice::WriteOnly))
            log.write(first.EncodeTerminalOutput.toUtf8());
    }

    static void saveSheet(const std::vector<QImage>& frames, const QString& path)
    {
        if (frames.empty())
            return;
        constexpr int height = 180;
        int width = 0;
        for (const QImage& frame : frames)
            width += frame.width() * height / std::max(frame.height(), 1) + 4;
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(Qt::darkGray);
        QPainter painter(&sheet);
        int x = 0;
        for (const QImage& frame : frames) {
            const int w = frame.width() * height / std::max(frame.height(), 1);
            painter.drawImage(QRect(x, 0, w, height), frame);
            x += w + 4;
        }
        painter.end();
        sheet.save(path);
    }

    QString m_frames;
    QString m_only;
    int m_shard = 0;
    int m_shards = 1;
    Preferences m_preferences;
};

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const QString frames = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::current().filePath("join-frames");
    // "2/4" runs the second quarter of the mixes, so that several runs can share the work.
    const QString shard = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString("0/1");
    return Sweep(QDir(frames).absolutePath(), argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(),
                 shard.section('/', 0, 0).toInt(), std::max(shard.section('/', 1).toInt(), 1))
        .run();
}
