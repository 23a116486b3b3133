// The frame rate that the probe reads of each kind of source, on two versions of ffmpeg: every container and picture
// codec that the built-in presets write, made of a clip at 29.97 and one at 25 fps, and the kinds that cameras, phones
// and the web leave (DV of both standards in each of its containers, raw H.264 and HEVC, a GIF, a phone's variable
// rate, Theora). Each row tells the rate that each version's probe gives the job, the rate that the picture is
// converted at where the job keeps the source's ("Original"), and the disc standard that a DVD of it takes, beside the
// stream's own rate as ffprobe reads its frames. A row is wrong where the versions differ or where the probe's rate is
// not the picture's. Not part of the tests, since it takes minutes:
// build/bench/rate_table FFMPEG_5 FFMPEG_7 [PATTERN_OF_PRESETS]

#include "base/numbers.h"
#include "commandline/state/output_clock.h"
#include "media/probe.h"
#include "presets/built_in_presets.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/programs.h"
#include "support/scratch.h"
#include "tools/dvd/dvd_job.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

using namespace tovicut;

namespace {

struct Source {
    QString kind;
    QString path;
};

/// What one version's probe makes of a file: its rate, the rate that "Original" converts at, the disc standard.
struct Reading {
    QString rate;
    double original = 0;
    QString disc;
};

Reading readingOf(const QString& ffmpeg, const QString& path)
{
    const ProgramOutput ran = runAndWait(ffmpeg, probeArguments(path));
    const SourceInfo source = probedSource(path, ran.messages, ran.data);
    batchObject job;
    static_cast<SourceInfo&>(job) = source;
    const std::optional<DvdFormat> disc = dvdFormatFor(source.VideoFPS);
    return {source.VideoFPS, nominalFrameRateOf(job),
            !disc                          ? QString("-")
            : *disc == DvdFormat::Pal      ? QString("PAL")
            : *disc == DvdFormat::NtscFilm ? QString("NTSC film")
                                           : QString("NTSC")};
}

/// The picture's own rate: its frames over the time that they span, as ffprobe counts them.
double measuredRate(const QString& path)
{
    const ProgramOutput listed =
        runAndWait("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                               "frame=pts_time,best_effort_timestamp_time", "-of", "csv=p=0", path});
    std::vector<double> times;
    for (const QByteArray& line : listed.data.split('\n')) {
        for (const QByteArray& cell : line.split(',')) {
            bool isNumber = false;
            if (const double time = cell.toDouble(&isNumber); isNumber) {
                times.push_back(time);
                break;
            }
        }
    }
    std::ranges::sort(times);
    if (times.size() < 3)
        return 0;
    // The mean step between frames, which a variable rate averages over.
    return static_cast<double>(times.size() - 1) / (times.back() - times.front());
}

/// "30000/1001" as a number.
double rateValueOf(const QString& rate)
{
    const double below = rate.section('/', 1).toDouble();
    return rate.section('/', 0, 0).toDouble() / (below > 0 ? below : 1);
}

QString made(const QString& name, const Clip& clip)
{
    try {
        return makeClip(name, clip);
    } catch (...) {
        return {};
    }
}

std::vector<Source> recordings()
{
    const Clip ntsc{.seconds = 1, .size = "720x480", .rate = "30000/1001", .options = {"-target", "ntsc-dv"}};
    const Clip pal{.seconds = 1, .size = "720x576", .options = {"-target", "pal-dv"}};
    Clip phone = variableRate(2);
    phone.size = "320x180";
    // The DV target alone writes a raw DV stream, whatever the name.
    const auto in = [](Clip clip, const QString& container) {
        clip.options += {"-f", container, "-c:v", "dvvideo", "-c:a", "pcm_s16le"};
        return clip;
    };
    std::vector<Source> sources;
    const std::pair<const char*, Clip> made_of[] = {
        {"ntsc.dv", ntsc},
        {"pal.dv", pal},
        {"ntsc-dv.avi", in(ntsc, "avi")},
        {"pal-dv.avi", in(pal, "avi")},
        {"ntsc-dv.mov", in(ntsc, "mov")},
        {"pal-dv.mov", in(pal, "mov")},
        {"film.gif", {.seconds = 1, .rate = "24000/1001", .sounds = {}}},
        {"web.gif", {.seconds = 1, .rate = "10", .sounds = {}}},
        {"raw-30.h264", {.seconds = 1, .rate = "30", .sounds = {}, .options = {"-c:v", "libx264"}}},
        {"raw-2997.h264", {.seconds = 1, .rate = "30000/1001", .sounds = {}, .options = {"-c:v", "libx264"}}},
        {"raw-50.hevc", {.seconds = 1, .rate = "50", .sounds = {}, .options = {"-c:v", "libx265"}}},
        {"raw-25.m4v", {.seconds = 1, .rate = "25", .sounds = {}, .options = {"-c:v", "mpeg4", "-f", "m4v"}}},
        {"phone-vfr.mp4", phone},
        {"camera.ogv", {.seconds = 1, .size = "320x180", .options = {"-c:v", "libtheora", "-c:a", "libvorbis"}}},
        {"camera-h264.avi",
         {.seconds = 1, .size = "320x180", .rate = "30000/1001", .options = {"-c:v", "libx264", "-c:a", "aac"}}},
        {"camera-mjpeg.avi",
         {.seconds = 1, .size = "320x180", .rate = "30", .options = {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}}},
        {"film-24.mkv", {.seconds = 1, .size = "320x180", .rate = "24"}},
        {"sport-60.mp4", {.seconds = 1, .size = "320x180", .rate = "60"}},
        {"hdv.m2t",
         {.seconds = 1, .size = "1440x1080", .options = {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpegts"}}},
    };
    for (const auto& [name, clip] : made_of) {
        if (const QString path = made(name, clip); !path.isEmpty())
            sources.push_back({name, path});
    }
    return sources;
}

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "rate_table FFMPEG_5 FFMPEG_7 [PATTERN_OF_PRESETS]\n");
        return 2;
    }
    const QString versions[] = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])};
    const QRegularExpression only(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());

    std::vector<Source> sources = recordings();
    const QString rates[] = {"30000/1001", "25"};
    for (const QString& rate : rates) {
        const QString clip = makeClip(QString("source-%1.mp4").arg(QString(rate).replace('/', '_')),
                                      {.seconds = 1, .size = "320x240", .rate = rate});
        for (const BuiltInPreset& preset : builtInPresets()) {
            if (!only.match(preset.name).hasMatch())
                continue;
            const JobPtr job = makeJob(clip, preset.name);
            if (!job->EncodeVideoStreamsObjects)
                continue;
            const Conversion done = convert(*job);
            if (!done.succeeded)
                continue;
            const QString kept = scratchPath(QString("sources/%1 at %2.%3")
                                                 .arg(QString(preset.name).replace('/', '-'),
                                                      numberText(std::round(rateValueOf(rate) * 100) / 100),
                                                      QFileInfo(done.output).suffix()));
            QDir().mkpath(QFileInfo(kept).path());
            QFile::rename(done.output, kept);
            sources.push_back({QString("%1, from %2").arg(preset.name, rate), kept});
        }
    }

    std::printf("%-58s | %-10s | %-10s | %-14s | %-9s | %-9s | %s\n", "source", "probe 5.1", "probe 7.1",
                "Original 5/7", "disc 5/7", "frames", "judged");
    int right = 0;
    int wrong = 0;
    for (const Source& source : sources) {
        const Reading five = readingOf(versions[0], source.path);
        const Reading seven = readingOf(versions[1], source.path);
        const double frames = measuredRate(source.path);
        QString fault;
        if (five.rate != seven.rate || std::abs(five.original - seven.original) > 0.01 || five.disc != seven.disc)
            fault = "the versions differ";
        else if (frames > 0 && std::abs(leadingNumber(five.rate) - frames) > std::max(0.02 * frames, 0.05))
            fault = "not the picture's rate";
        (fault.isEmpty() ? right : wrong) += 1;
        std::printf("%-58s | %-10s | %-10s | %6.3f/%-7.3f | %-9s | %-9.3f | %s\n", qPrintable(source.kind.left(58)),
                    qPrintable(five.rate), qPrintable(seven.rate), five.original, seven.original,
                    qPrintable(five.disc == seven.disc ? five.disc : five.disc + '/' + seven.disc), frames,
                    fault.isEmpty() ? "right" : qPrintable("WRONG: " + fault));
        std::fflush(stdout);
    }
    std::printf("right %d, wrong %d\n", right, wrong);
    return wrong == 0 ? 0 : 1;
}
