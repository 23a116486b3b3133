// Every built-in preset that writes H.264, and the plain H.264 preset at every row of the level menu, on recordings of
// the sizes and rates that cameras leave, at the preset's size and at "Original", with "Do not scale up" on and off,
// and the interlaced ones also with a deinterlacer that doubles the rate. Each output's header level is read back with
// ffprobe and held to the picture that the file holds, its macroblocks in a frame and in a second, as the standard's
// table of levels has them. A row is right where the header's level holds the file, noted where the job's notes say
// before the run that the level asked for is not kept, refused where the job is refused, failed where ffmpeg fails,
// and wrong where the header claims a level that the picture breaks. Not part of the tests, since it takes minutes:
// [TOVICUT_TEST_FFMPEG=PATH] build/bench/level_sweep [ROWS.tsv]. It runs as many of itself at once as half the
// processors, each a share of the rows.

#include "base/numbers.h"
#include "catalog/h264_levels.h"
#include "commandline/state/output_frame.h"
#include "model/filter_kind.h"
#include "presets/built_in_presets.h"
#include "presets/preset_choice.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace tovicut;

namespace {

struct Source {
    QString name;
    QString size;
    QString rate;
    bool interlaced = false;
};

const std::vector<Source>& sources()
{
    static const std::vector<Source> all{
        {"vga30.mkv", "640x480", "30"},
        {"hd720p25.mkv", "1280x720", "25"},
        {"hd720p50.mkv", "1280x720", "50"},
        {"hd720p60.mkv", "1280x720", "60000/1001"},
        {"hd1080p25.mkv", "1920x1080", "25"},
        {"hd1080p50.mkv", "1920x1080", "50"},
        {"hd1080i25.mkv", "1920x1080", "25", true},
        {"uhd2160p25.mkv", "3840x2160", "25"},
    };
    return all;
}

void makeSource(const Source& source, const QString& folder)
{
    QStringList arguments{"-v",
                          "error",
                          "-y",
                          "-f",
                          "lavfi",
                          "-i",
                          QString("testsrc2=size=%1:rate=%2,format=yuv420p").arg(source.size, source.rate),
                          "-frames:v",
                          "6",
                          "-c:v",
                          "libx264",
                          "-preset",
                          "ultrafast"};
    if (source.interlaced)
        arguments << "-flags"
                  << "+ildct+ilme"
                  << "-x264opts"
                  << "tff=1";
    runAndWait("/usr/bin/ffmpeg", arguments << folder + '/' + source.name);
}

enum class SizeChoice { Preset, Original };

struct Case {
    const Source* source;
    QString preset;
    QString level; ///< Empty for the preset's own
    SizeChoice size = SizeChoice::Preset;
    bool doNotScaleUp = false;
    bool doublesRate = false;
};

std::vector<Case> cases()
{
    const QStringList levels{"Disable", "1.0", "1.1", "1.2", "1.3", "2.0", "2.1", "2.2",
                             "3.0",     "3.1", "3.2", "4.0", "4.1", "4.2", "5.0", "5.1"};
    std::vector<Case> all;
    for (const Source& source : sources()) {
        for (const bool doNotScaleUp : {false, true}) {
            for (const bool doublesRate : source.interlaced ? std::vector{false, true} : std::vector{false}) {
                for (const BuiltInPreset& preset : builtInPresets()) {
                    const auto& video = preset.settings.EncodeVideoStreamsObjects;
                    if (!video || video->codec != "H264")
                        continue;
                    // A preset without a level leaves it to x264, which gives the level that the picture needs: one
                    // row of each is enough to show it.
                    const bool hasLevel = !preset.settings.EncodeAdvancedObject.EncodeOption_264Level.isEmpty();
                    if (!hasLevel && doNotScaleUp)
                        continue;
                    for (const SizeChoice size : {SizeChoice::Preset, SizeChoice::Original}) {
                        if (hasLevel || size == SizeChoice::Preset)
                            all.push_back({&source, preset.name, {}, size, doNotScaleUp, doublesRate});
                    }
                }
                for (const QString& level : levels)
                    all.push_back(
                        {&source, "H264 Main Profile [.mp4]", level, SizeChoice::Original, doNotScaleUp, doublesRate});
            }
        }
    }
    return all;
}

/// ffprobe's level of H.264 is ten times the level's number: 31 for 3.1, 9 for 1b.
QString levelName(const QString& probed)
{
    const int tens = probed.toInt();
    return tens == 9 ? QString("1b") : QString("%1.%2").arg(tens / 10).arg(tens % 10);
}

QString row(const Case& each, const QString& folder)
{
    const JobPtr job = makeJob(folder + '/' + each.source->name, each.preset);
    VideoObject& video = *job->EncodeVideoStreamsObjects;
    if (!each.level.isEmpty())
        job->EncodeAdvancedObject.EncodeOption_264Level = each.level == "Disable" ? QString() : each.level;
    if (each.size == SizeChoice::Original) {
        video.resolution = "Original";
        video.resolutionX.clear();
        video.resolutionY.clear();
    }
    video.DoNotScaleUpResolution = each.doNotScaleUp;
    if (each.doublesRate) {
        FilterObject yadif = newFilter(FilterKind::Yadif);
        yadif.YadifMode = 1;
        job->EncodeFilterObjects.push_back(yadif);
    }

    const QString asked = job->EncodeAdvancedObject.EncodeOption_264Level;
    const QString setting =
        QString("%1\t%2\t%3\t%4%5")
            .arg(each.source->name, each.preset, asked.isEmpty() ? "-" : asked,
                 each.size == SizeChoice::Original ? "Original" : "preset",
                 QString(each.doNotScaleUp ? " no-scale-up" : "") + (each.doublesRate ? " yadif" : ""));
    const Conversion conversion = convert(*job);
    const RunPlan& plan = conversion.plan;
    const QString notes = plan.StatusVideoNotes.join(' ');
    if (plan.refusal)
        return setting + "\trefused\t\t\t" + plan.refusal->text;
    if (!conversion.succeeded)
        return setting + "\tfailed\t\t\t" + conversion.log.right(200).simplified();

    const ProbedFile written = conversion.probed();
    if (written.video.empty())
        return setting + "\tfailed\t\t\tno picture";
    const ProbedFields& picture = written.video.front();
    const QSize size(picture["width"].toInt(), picture["height"].toInt());
    const double rate = rateOf(picture["avg_frame_rate"]);
    const QString level = levelName(picture["level"]);
    const bool holds = catalog::h264LevelHolds(level, size, rate);
    const bool noted = notes.contains("level", Qt::CaseInsensitive);
    const QString verdict = holds ? (noted ? "noted" : "right") : "wrong";
    return setting + QString("\t%1\t%2\t%3 %4fps\t%5").arg(verdict, level, sizeText(size), numberText(rate), notes);
}

int runShare(int share, int shares, const QString& folder)
{
    const std::vector<Case> all = cases();
    // TOVICUT_LEVEL_SWEEP_ONLY takes the cases whose "PRESET LEVEL" it finds, for a shorter run: "Main.* 1\.0$".
    const QRegularExpression only(qEnvironmentVariable("TOVICUT_LEVEL_SWEEP_ONLY"));
    for (std::size_t index = share; index < all.size(); index += shares) {
        if (only.match(all[index].preset + ' ' + all[index].level).hasMatch())
            std::printf("%s\n", qPrintable(row(all[index], folder)));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == "--share")
        return runShare(arguments.value(2).toInt(), arguments.value(3).toInt(), arguments.value(4));

    const QString folder = scratchPath("sources");
    QDir().mkpath(folder);
    for (const Source& source : sources())
        makeSource(source, folder);

    const int shares = std::max(1, QThread::idealThreadCount() / 2);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int share = 0; share < shares; ++share) {
        auto& child = children.emplace_back(std::make_unique<QProcess>());
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {"--share", QString::number(share), QString::number(shares), folder});
    }
    QStringList rows;
    for (const auto& child : children) {
        child->waitForFinished(-1);
        rows += QString::fromUtf8(child->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    rows.sort();

    std::map<QString, int> totals;
    std::map<QString, std::map<QString, int>> byLevel;
    for (const QString& line : rows) {
        const QStringList fields = line.split('\t');
        ++totals[fields.value(4)];
        ++byLevel[fields.value(2)][fields.value(4)];
    }
    if (arguments.size() > 1) {
        QFile file(arguments.value(1));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(("source\tpreset\tlevel\tsize\tverdict\theader level\tpicture\tnotes\n" + rows.join('\n') + '\n')
                           .toUtf8());
    }
    std::printf("%-8s %6s %6s %6s %6s %6s\n", "level", "right", "noted", "refused", "failed", "wrong");
    for (const auto& [level, counts] : byLevel) {
        const auto count = [&](const char* verdict) { return counts.contains(verdict) ? counts.at(verdict) : 0; };
        std::printf("%-8s %6d %6d %6d %6d %6d\n", qPrintable(level), count("right"), count("noted"), count("refused"),
                    count("failed"), count("wrong"));
    }
    const auto total = [&](const char* verdict) { return totals.contains(verdict) ? totals.at(verdict) : 0; };
    std::printf("%-8s %6d %6d %6d %6d %6d\n", "all", total("right"), total("noted"), total("refused"), total("failed"),
                total("wrong"));
    for (const QString& line : rows) {
        if (line.split('\t').value(4) == "wrong")
            std::printf("wrong: %s\n", qPrintable(line));
    }
    // A share that ended early leaves its rows out.
    const bool allRan = std::ranges::all_of(children, [](const auto& child) {
        return child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0;
    });
    return allRan && total("wrong") == 0 && total("failed") == 0 ? 0 : 1;
}
