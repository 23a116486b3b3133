/*
 * Takes a source from probe to finished output for the tests, calling the program's own functions
 * for each decision and running ffmpeg here, where every run is waited for. A source is probed
 * into a job, a preset is loaded onto it, and the job is planned against the capabilities of the
 * ffmpeg under test. The plan's scans then run first, since the arguments of its later steps are
 * built from their results. A Conversion carries the plan, the log and the outcome through those
 * steps.
 */
#include "support/conversion.h"

#include "base/command_words.h"
#include "base/numbers.h"
#include "catalog/format_limits.h"
#include "commandline/state/stored_line.h"
#include "commandline/streams/subtitle_cut.h"
#include "media/capabilities_cache.h"
#include "media/ffmpeg_check.h"
#include "media/new_job.h"
#include "media/probe.h"
#include "media/report_parser.h"
#include "presets/preset_file.h"
#include "support/programs.h"
#include "support/scratch.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tovicut {
namespace {

ProgramOutput runStep(const QStringList& arguments, Conversion& conversion)
{
    // The whole runs through env, which takes leading words of the form NAME=value as settings for
    // the command after them. The folder must therefore come before ffmpeg's path; behind it,
    // ffmpeg would read it as an argument.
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
    // A missing file has size 0 for QFileInfo too, so an ffmpeg that ends well but writes nothing
    // counts as failed.
    if (const auto& extraction = plan.subtitleExtraction) {
        scans.subtitleExtractionFailed =
            runStep(extraction->arguments, conversion).exitCode != 0 || QFileInfo(extraction->file).size() == 0;
    }
    if (const auto& cut = plan.subtitleCut) {
        runStep(cut->arguments, conversion);
        for (const QString& file : cut->files)
            keepCuesWithin(file, cut->seconds);
    }
    if (plan.checkCropDetectSize()) {
        // Each match overwrites the one before, so the last one printed stands, with its "crop="
        // in front. Without a match, scans.crop stays as it was constructed.
        static const QRegularExpression crop(R"(crop=\d+:\d+:\d+:\d+)");
        for (const auto& match : crop.globalMatch(runStep(plan.cropScan, conversion).messages))
            scans.crop = match.captured();
    }
    if (!plan.loudnessScan.isEmpty()) {
        // The gain lifts the loudest peak to 0 dB: peaks of -9 and -5 leave -5, and so a gain of
        // 5. The -1000 only lets the first match win, and without a match the gain is zero.
        static const QRegularExpression peak(R"(max_volume: (\S+))");
        std::optional<double> loudest;
        for (const auto& match : peak.globalMatch(runStep(plan.loudnessScan, conversion).messages))
            loudest = std::max(loudest.value_or(-1000), leadingNumber(match.captured(1)));
        scans.gain = -loudest.value_or(0);
    }
    return scans;
}

} // namespace

SourceInfo probedForJob(const QString& source)
{
    // The program's own probe, without its event loop.
    ProgramOutput probed = runAndWait(testFFmpeg(), probeArguments(source));
    SourceInfo found = probedSource(source, probed.messages, probed.data);
    // A copy, since found is replaced as a whole by the second probe, which is given this length
    // to analyse.
    if (const double analysed = found.AnalysedSeconds; analysed > 0) {
        probed = runAndWait(testFFmpeg(), probeArguments(source, analysed));
        found = probedSource(source, probed.messages, probed.data, analysed);
    }
    // Asked of the last probe's result, and added to it rather than replacing it.
    if (const auto arguments = wholeReadArguments(source, found)) {
        const ProgramOutput read = runAndWait(testFFmpeg(), *arguments);
        takeWholeRead(found, read.data, read.exitCode == 0);
    }
    // Left unknown, as the report alone does not tell it: a size that a test asks for is then its own.
    found.Filesize.clear();
    return found;
}

JobPtr makeJob(const QString& source, const QString& preset)
{
    return makeJob(source, probedForJob(source), preset);
}

JobPtr makeJob(const QString& source, const SourceInfo& probed, const QString& preset)
{
    JobPtr job = newJob(source, probed);
    // Only the folder is kept: absolutePath() drops the last part, "file".
    job->destinationPath = QFileInfo(scratchPath("out/file")).absolutePath();

    NewJobDefaults defaults;
    if (!LoadPresetFile(preset, PresetLoadMethod::BuiltIn, *job, defaults))
        throw std::runtime_error("There is no built-in preset " + preset.toStdString());
    return job;
}

FFmpegCapabilities testCapabilities()
{
    // As the program reads them, but without an event loop, which the listing of the tests lacks. Dozens of starts of
    // ffmpeg, so the tests keep the answer beside themselves, and read it again only for another ffmpeg.
    static const FFmpegCapabilities capabilities = [] {
        const ExecutableFile executable = ExecutableFile::at(testFFmpeg());
        const QString folder = QFileInfo("/proc/self/exe").canonicalPath();
        if (auto kept = keptCapabilities(executable, folder))
            return *kept;

        const auto output = [](const QStringList& arguments) {
            return QString::fromUtf8(runAndWait(testFFmpeg(), arguments).data);
        };
        FFmpegCapabilities found = judgeVersionText(output({"-version"})).capabilities;
        found.encoders = namesListedIn(output({"-hide_banner", "-encoders"}));
        found.muxers = namesListedIn(output({"-hide_banner", "-muxers"}));
        found.filters = namesListedIn(output({"-hide_banner", "-filters"}));
        // A QProcess can be neither copied nor moved, so the vector holds pointers to them and can
        // grow while they run. All are started before the first is waited for, so they work side
        // by side.
        std::vector<std::pair<QString, std::unique_ptr<QProcess>>> asked;
        for (const QString& encoder : catalog::encodersOfFormats()) {
            if (!found.hasEncoder(encoder))
                continue;
            auto& process = asked.emplace_back(encoder, std::make_unique<QProcess>()).second;
            process->start(testFFmpeg(), {"-hide_banner", "-h", "encoder=" + encoder});
        }
        for (auto& [encoder, process] : asked) {
            // Without the -1 the wait would give up after 30 seconds.
            process->waitForFinished(-1);
            found.encoderFormats.insert(encoder, encoderFormatsIn(QString::fromUtf8(process->readAllStandardOutput())));
        }
        keepCapabilities(executable, found, folder);
        return found;
    }();
    return capabilities;
}

RunPlan planOf(const batchObject& job, const BuildRequest& request)
{
    const Preferences preferences;
    return BuildCommandLine(job, {preferences, testCapabilities(), {}}, request);
}

// Plans the first job with the whole batch in view; the batch must not be empty.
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

// The last occurrence counts, as ffmpeg lets a later option override an earlier one: "-crf 20 -crf
// 30" gives "30". An option that is absent, or that ends the list, gives an empty string.
QString valueOf(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.lastIndexOf(option);
    return at < 0 ? QString() : arguments.value(at + 1);
}

// A refused plan runs nothing, and its log holds the refusal instead of ffmpeg's messages.
Conversion runPlan(const RunPlan& plan)
{
    Conversion conversion{.plan = plan, .output = plan.outputFile};
    if (plan.refusal) {
        conversion.log = plan.refusal->text + '\n' + plan.refusal->explanation;
        return conversion;
    }

    const ScanResults scans = runScans(conversion);
    std::vector<QStringList> steps;
    for (const PictureTurn& turn : plan.pictureTurns)
        steps.push_back(turn.arguments);
    for (qsizetype i = 0; i < plan.VOBFiles.size(); ++i)
        steps.push_back(dvdArgumentsOf(plan, i, scans));
    // The lines of a DVD image are left out here, as its encodes come from the VOB files above.
    for (const QString& line : plan.kind == RunKind::DvdImage ? QStringList() : plan.lines())
        steps.push_back(argumentsOf(line, plan, scans));

    // Stops at the first step that fails, so the log ends with that step's messages. A plan
    // without steps counts as succeeded.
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

// An empty refusal means that the conversion must succeed. With a refusal expected the answer is
// false whether or not it came, so a caller goes on to examine the output only after true.
bool isDoneAsTabled(const Conversion& conversion, const char* refusal)
{
    if (*refusal != '\0') {
        EXPECT_TRUE(conversion.plan.refusal) << conversion.log.toStdString();
        // EXPECT_TRUE records a failure and carries on, so the refusal must be tested again before
        // its text is read.
        if (conversion.plan.refusal) {
            EXPECT_EQ(conversion.plan.refusal->text.toStdString(), refusal);
        }
        return false;
    }
    EXPECT_TRUE(conversion.succeeded) << conversion.log.toStdString();
    return conversion.succeeded;
}

} // namespace tovicut
