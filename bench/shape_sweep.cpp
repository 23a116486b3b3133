// Every built-in preset that writes a picture, on an anamorphic 16:9 PAL DV recording and on a phone's portrait clip
// stored on its side, each showing a square in its middle. Each output is read back, and the square is measured as a
// player shows it: in the pixel shape that the file stores, or in square pixels where the players of its format show
// every pixel square, as viewers of a GIF do. A row is wrong where the square comes out more than 4 % off, where a
// format whose players ignore the stored shape is written in pixels that are not square, or where the output cannot
// be read. Not part of the tests, since it takes minutes: [TOVICUT_TEST_FFMPEG=PATH] build/bench/shape_sweep
// [PATTERN_OF_PRESETS [K/N]], where K/N runs every Nth preset from the Kth.

#include "base/numbers.h"
#include "presets/built_in_presets.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

using namespace tovicut;

namespace {

struct Source {
    QString name;
    QString path;
};

/// A white square on black, as the recording is shown: 288 lines high in a 16:9 frame of 720x576, whose pixels are
/// 64:45 wide.
QString anamorphicDv()
{
    const QString path = scratchPath("wide-pal.dv");
    runFFmpeg({"-f", "lavfi", "-i",
               "color=black:size=720x576:rate=25:duration=1,drawbox=x=259:y=144:w=202:h=288:color=white:t=fill", "-f",
               "lavfi", "-i", "sine=sample_rate=48000:duration=1", "-target", "pal-dv", "-aspect", "16:9", "-ac", "2",
               path});
    return path;
}

/// The same square in a phone's 320x180 picture, stored on its side with a display matrix that turns it upright. Its
/// grain changes in every frame, as a camera's does: an encoder may leave out the frames that repeat the one before.
QString portraitPhone()
{
    const QString stored = scratchPath("stored-phone.mp4");
    runFFmpeg({"-f", "lavfi", "-i",
               "color=black:size=320x180:rate=30:duration=1,drawbox=x=115:y=45:w=90:h=90:color=white:t=fill,"
               "noise=alls=12:allf=t",
               "-f", "lavfi", "-i", "sine=sample_rate=44100:duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
               "-c:a", "aac", "-ac", "2", stored});
    const QString turned = scratchPath("portrait-phone.mp4");
    const QStringList input{"-i", stored, "-c", "copy"};
    runFFmpeg(testFFmpegMajorVersion() >= 6 ? QStringList{"-display_rotation", "90"} + input + QStringList{turned}
                                            : input + QStringList{"-metadata:s:v", "rotate=90", turned});
    return turned;
}

/// The white square's box in the frame: the pixels brighter than the middle grey.
QRect whiteBoxOf(const QImage& frame)
{
    QRect box;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (qGray(frame.pixel(x, y)) > 160)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

double ratioValue(const QString& ratio)
{
    const double below = ratio.section(':', 1).toDouble();
    return below > 0 ? ratio.section(':', 0, 0).toDouble() / below : 1;
}

/// Viewers of a GIF, web browsers among them, show its pixels square whatever its header says.
bool shownSquare(const QString& output)
{
    return output.endsWith(".gif", Qt::CaseInsensitive);
}

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const QRegularExpression only(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    const QString shard = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString("0/1");
    const int first = shard.section('/', 0, 0).toInt();
    const int every = std::max(shard.section('/', 1).toInt(), 1);

    const Source sources[] = {{"16:9 PAL DV", anamorphicDv()}, {"portrait phone", portraitPhone()}};
    std::printf("%s\n%-44s | %-14s | %-22s | %6s | %s\n", qPrintable(testFFmpeg()), "preset", "source", "written",
                "shape", "judged");
    int right = 0;
    int wrong = 0;
    int refused = 0;
    int number = 0;
    for (const BuiltInPreset& preset : builtInPresets()) {
        if (!only.match(preset.name).hasMatch() || number++ % every != first)
            continue;
        for (const Source& source : sources) {
            const JobPtr job = makeJob(source.path, preset.name);
            if (!job->EncodeVideoStreamsObjects)
                break;
            const Conversion done = convert(*job);
            if (!done.succeeded) {
                ++refused;
                std::printf("%-44s | %-14s | %-22s | %6s | not done: %s\n", qPrintable(preset.name),
                            qPrintable(source.name), "", "",
                            qPrintable(done.log.trimmed().section('\n', -1).left(120)));
                continue;
            }
            const ReadBack back = readBack(done.output);
            const std::vector<const ReadStream*> pictures = back.ofKind("video");
            QString fault;
            QString written;
            double shape = 0;
            if (!back.readable || pictures.empty()) {
                fault = "no picture read back";
            } else {
                const ReadStream& picture = *pictures.front();
                written = QString("%1x%2 SAR %3").arg(picture.width).arg(picture.height).arg(picture.sar);
                const QRect box = whiteBoxOf(frameAt(done.output, 0.5));
                const double pixel = shownSquare(done.output) ? 1 : ratioValue(picture.sar);
                shape = box.isEmpty() ? 0 : box.width() * pixel / box.height();
                if (box.isEmpty())
                    fault = "no square shown";
                else if (std::abs(shape - 1) > 0.04)
                    fault = QString("the square is shown %1 wide").arg(shape, 0, 'f', 2);
                if (shownSquare(done.output) && ratioValue(picture.sar) != 1)
                    fault += (fault.isEmpty() ? "" : "; ")
                             + QString("pixels of %1 that its viewers ignore").arg(picture.sar);
            }
            (fault.isEmpty() ? right : wrong) += 1;
            std::printf("%-44s | %-14s | %-22s | %6.2f | %s\n", qPrintable(preset.name), qPrintable(source.name),
                        qPrintable(written), shape, fault.isEmpty() ? "right" : qPrintable("WRONG: " + fault));
            std::fflush(stdout);
            QFile::remove(done.output);
        }
    }
    std::printf("right %d, wrong %d, not done %d\n", right, wrong, refused);
    return wrong == 0 ? 0 : 1;
}
