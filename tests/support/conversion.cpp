#include "support/conversion.h"

#include "base/command_words.h"
#include "base/numbers.h"
#include "commandline/stored_line.h"
#include "commandline/subtitle_cut.h"
#include "media/ffmpeg_check.h"
#include "media/new_job.h"
#include "media/report_parser.h"
#include "presets/preset_file.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tovicut {
namespace {

ProgramOutput runStep(const QStringList& arguments, Conversion& conversion)
{
    QStringList command = QStringList{testFFmpeg(), "-hide_banner", "-nostdin"} + arguments;
    if (conversion.plan.EncodeNeedsFONTCONFIGPATH)
        command.prepend("FONTCONFIG_PATH=" + conversion.plan.fontconfigFolder);

    ProgramOutput output = runAndWait("/usr/bin/env", command);
    conversion.log += joinWords(arguments) + '\n' + output.messages + '\n';
    return output;
}

ScanResults runScans(Conversion& conversion)
{
    const RunPlan& plan = conversion.plan;
    ScanResults scans;
    if (const auto& extraction = plan.subtitleExtraction) {
        scans.subtitleExtractionFailed =
            runStep(extraction->arguments, conversion).exitCode != 0 || QFileInfo(extraction->file).size() == 0;
    }
    if (const auto& cut = plan.subtitleCut) {
        runStep(cut->arguments, conversion);
        for (const QString& file : cut->files)
            endCuesAt(file, cut->seconds);
    }
    if (plan.checkCropDetectSize()) {
        static const QRegularExpression crop(R"(crop=\d+:\d+:\d+:\d+)");
        for (const auto& match : crop.globalMatch(runStep(plan.cropScan, conversion).messages))
            scans.crop = match.captured();
    }
    if (!plan.loudnessScan.isEmpty()) {
        static const QRegularExpression peak(R"(max_volume: (\S+))");
        std::optional<double> loudest;
        for (const auto& match : peak.globalMatch(runStep(plan.loudnessScan, conversion).messages))
            loudest = std::max(loudest.value_or(-1000), leadingNumber(match.captured(1)));
        scans.gain = -loudest.value_or(0);
    }
    return scans;
}

} // namespace

JobPtr makeJob(const QString& source, const QString& preset)
{
    JobPtr job = newJob(source, parseReport(runAndWait(testFFmpeg(), {"-hide_banner", "-i", source}).messages));
    job->destinationPath = QFileInfo(scratchPath("out/file")).absolutePath();

    NewJobDefaults defaults;
    if (!LoadPresetFile(preset, PresetLoadMethod::BuiltIn, *job, defaults))
        throw std::runtime_error("There is no built-in preset " + preset.toStdString());
    return job;
}

FFmpegCapabilities testCapabilities()
{
    static const FFmpegCapabilities capabilities = [] {
        FFmpegCapabilities found =
            judgeVersionText(QString::fromUtf8(runAndWait(testFFmpeg(), {"-version"}).data)).capabilities;
        const auto listed = [](const QString& option) {
            return namesListedIn(QString::fromUtf8(runAndWait(testFFmpeg(), {"-hide_banner", option}).data));
        };
        found.encoders = listed("-encoders");
        found.muxers = listed("-muxers");
        found.filters = listed("-filters");
        return found;
    }();
    return capabilities;
}

RunPlan planOf(const batchObject& job, const BuildRequest& request)
{
    const Preferences preferences;
    return BuildCommandLine(job, {preferences, testCapabilities(), {}}, request);
}

RunPlan planOf(const std::vector<JobPtr>& batch, const BuildRequest& request)
{
    const Preferences preferences;
    return BuildCommandLine(*batch.front(), {preferences, testCapabilities(), batch}, request);
}

QStringList argumentsOf(const batchObject& job)
{
    const RunPlan plan = planOf(job);
    return argumentsOf(plan.encode_FFmpegCommandLine, plan);
}

QString valueOf(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.lastIndexOf(option);
    return at < 0 ? QString() : arguments.value(at + 1);
}

Conversion runPlan(const RunPlan& plan)
{
    Conversion conversion{.plan = plan, .output = plan.outputFile};
    if (plan.refusal) {
        conversion.log = plan.refusal->text + '\n' + plan.refusal->explanation;
        return conversion;
    }

    const ScanResults scans = runScans(conversion);
    std::vector<QStringList> steps;
    for (qsizetype i = 0; i < plan.VOBFiles.size(); ++i)
        steps.push_back(dvdArgumentsOf(plan, i, scans));
    for (const QString& line : plan.kind == RunKind::DvdImage ? QStringList() : plan.lines())
        steps.push_back(argumentsOf(line, plan, scans));

    conversion.succeeded =
        std::ranges::all_of(steps, [&](const QStringList& step) { return runStep(step, conversion).exitCode == 0; });
    return conversion;
}

Conversion convert(const batchObject& job, const BuildRequest& request)
{
    return runPlan(planOf(job, request));
}

QString converted(const batchObject& job, const BuildRequest& request)
{
    const Conversion conversion = convert(job, request);
    if (!conversion.succeeded)
        throw std::runtime_error(conversion.log.toStdString());
    return conversion.output;
}

} // namespace tovicut
