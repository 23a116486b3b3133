// Merges, DVD images and movies of photographs made of clips of real shapes (turned phone clips, anamorphic DV,
// HDV, variable rates, five rates, sound of every layout or none), run through the scheduler as the panels start them.
// Each row tells the file's length against the sum that the job asks, whether a frame from the middle of each part is
// upright and is that part's, and the program's verdict. The middle frames are kept as PNGs, one sheet for each row,
// to be looked at. Not part of the tests, since it takes minutes:
// [TOVICUT_TEST_FFMPEG=PATH] build/bench/join_sweep [FOLDER_FOR_THE_FRAMES [PART_OF_THE_NAMES_OF_THE_MIXES]]

#include "base/numbers.h"
#include "base/time_text.h"
#include "catalog/choices.h"
#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "model/filter_kind.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>
#include <functional>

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
};

Part part(const QString& name, const QString& colour, Clip clip, bool turned = false)
{
    clip.picture = "color=" + colour + ",drawbox=x=0:y=0:w=iw:h=ih/2:color=blue:t=fill";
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
Part songOnly()
{
    return {"song.wav", {.seconds = 1.5, .picture = "", .options = {"-ac", "2"}}, {}};
}
Part x264(const QString& profile, const QString& c)
{
    return part(profile + '-' + c + ".mp4", c,
                {.seconds = 1.2,
                 .size = "320x180",
                 .rate = "25",
                 .options = {"-c:v", "libx264", "-profile:v", profile, "-ac", "2"}});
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
    return {
        {"two equal clips, copied", Way::Copy, {landscape("red"), landscape("green")}},
        // What the panel no longer offers: a copy of clips whose decoders differ.
        {"three x264 profiles, copied",
         Way::Copy,
         {x264("high", "red"), x264("baseline", "green"), x264("main", "yellow")}},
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
    };
}

QString made(const Part& part)
{
    const QString path = scratchPath("clips/" + part.name);
    if (QFileInfo::exists(path))
        return path;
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
};

/// Whether the frame is from that part, and upright: blue above, the part's colour below.
bool showsPart(const QImage& frame, const Part& part)
{
    const QRect picture = pictureIn(frame);
    if (picture.isEmpty())
        return false;
    const QColor top = frame.pixelColor(picture.center().x(), picture.top() + picture.height() / 6);
    const QColor bottom = frame.pixelColor(picture.center().x(), picture.bottom() - picture.height() / 6);
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 150;
    };
    return near(top, QColor("blue")) && near(bottom, part.colour);
}

class Sweep {
public:
    Sweep(QString frames, QString only) : m_frames(std::move(frames)), m_only(std::move(only))
    {
        m_preferences.SelectedFFmpegBinary = testFFmpeg();
        m_preferences.PrefDeleteTargetFileafterError = false;
        QDir().mkpath(m_frames);
    }

    int run()
    {
        std::printf("%s\n%-40s | %-6s | %5s | %5s | %-14s | %-5s | %s\n", qPrintable(testFFmpeg()), "mix", "way",
                    "file", "asked", "frame", "parts", "verdict");
        int wrong = 0;
        int number = 0;
        for (const Mix& mix : mixes()) {
            ++number;
            if (!mix.name.contains(m_only))
                continue;
            const Row row = runMix(mix, number);
            const bool lengthRight = row.asked <= 0 || std::abs(row.seconds - row.asked) <= 0.15;
            const char* way = mix.way == Way::Copy     ? "copy"
                              : mix.way == Way::Dvd    ? "DVD"
                              : mix.way == Way::Images ? "images"
                                                       : "encode";
            std::printf("%-40s | %-6s | %5.2f | %5.2f | %-14s | %d/%d   | %s%s\n", qPrintable(mix.name), way,
                        row.seconds, row.asked, qPrintable(row.frame), row.partsRight, row.partsLooked,
                        qPrintable(row.verdict), lengthRight ? "" : "  (length differs)");
            std::fflush(stdout);
            if (row.verdict == "Ready" && (!lengthRight || row.partsRight != row.partsLooked))
                ++wrong;
        }
        return wrong == 0 ? 0 : 1;
    }

private:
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
        if (mix.way == Way::Images) {
            for (std::size_t i = 0; i < mix.parts.size(); ++i)
                makePhotograph(mix.parts[i], QString("%1/p%2.jpg").arg(folder).arg(i + 1));
            batch.add(makeJob(folder + "/p1.jpg", mix.preset));
            asked = static_cast<double>(mix.parts.size());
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
            asked += secondsOf(job->PlayTime);
        }
        batchObject& first = *batch.jobAt(0);
        mix.settings(first);
        if (mix.firstSeconds >= 0)
            asked += mix.firstSeconds - secondsOf(first.PlayTime);
        first.outputFile = folder + "/joined";

        Row row;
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
        if (end->outcome == Outcome::Failed || end->outcome == Outcome::Abandoned) {
            const QString log = first.EncodeTerminalOutput.trimmed();
            row.verdict += ": " + log.section('\n', -1).left(90);
        }
        if (end->outcome != Outcome::Ready)
            return row;

        // A disc's parts are files of their own; a merge's are stretches of one file.
        QStringList files;
        if (mix.way == Way::Dvd) {
            for (std::size_t i = 0; i < mix.parts.size(); ++i)
                files << QString("%1/makeisotemp%2.vob").arg(folder).arg(i);
        } else
            files = {end->output};
        row.asked = asked;
        std::vector<QImage> middles;
        double at = 0;
        for (std::size_t i = 0; i < mix.parts.size(); ++i) {
            const Part& part = mix.parts[i];
            double length = mix.way == Way::Images ? 1 : secondsOf(batch.jobAt(static_cast<int>(i))->PlayTime);
            if (i == 0 && mix.firstSeconds >= 0)
                length = mix.firstSeconds;
            const QString file = mix.way == Way::Dvd ? files.value(static_cast<qsizetype>(i)) : files.front();
            const double middle = mix.way == Way::Dvd ? length / 2 : at + length / 2;
            at += length;
            if (part.clip.picture.isEmpty() || !ffprobe(file).video.size())
                continue;
            const QImage frame = frameAt(file, middle);
            middles.push_back(frame);
            ++row.partsLooked;
            row.partsRight += showsPart(frame, part) ? 1 : 0;
        }
        for (const QString& file : files)
            row.seconds += ffprobe(file).seconds;
        const ProbedFile probed = ffprobe(files.value(0));
        row.frame =
            probed.video.empty() ? probed.codecs() : probed.size() + ' ' + probed.video[0]["sample_aspect_ratio"];
        if (!probed.audio.empty())
            row.frame += ' ' + probed.audio[0]["channel_layout"];
        saveSheet(middles, QString("%1/%2.png").arg(m_frames).arg(number, 2, 10, QChar('0')));
        return row;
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
    Preferences m_preferences;
};

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const QString frames = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::current().filePath("join-frames");
    return Sweep(QDir(frames).absolutePath(), argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()).run();
}
