/*
 * Turns a plan into the ordered list of programs to run: scans first, then encoding passes, DVD
 * steps or the images' movie, and for a preview the player at the end. Steps keep the order in
 * which the add methods are called. A step's arguments are a function of the plan and the scan
 * results, so a pass can use what an earlier scan found.
 */
#include "engine/run_steps.h"

#include "engine/dvd_steps.h"
#include "media/preview_player.h"
#include "platform/private_folder.h"

#include <QDir>

namespace tovicut {
namespace {

// Keeps its own copy of the line, because the function is called long after this one has returned.
Step::Arguments storedArguments(const QString& line)
{
    return [line](const RunPlan& plan, const ScanResults& scans) { return argumentsOf(line, plan, scans); };
}

// Refers to the plan without copying it, so the plan must outlive the list.
class StepList {
public:
    StepList(const RunPlan& plan, const Preferences& preferences)
        : m_plan(plan), m_ffmpeg{"FFmpeg", preferences.SelectedFFmpegBinary}
    {
    }

    void addScans()
    {
        // First, so that a run that it sends back to be built anew has spent nothing else.
        if (!m_plan.soundOrderScan.isEmpty())
            addFFmpeg(StepKind::SoundOrderScan, fixedArguments(m_plan.soundOrderScan), "Reading the source's sound..");
        for (const PictureTurn& turn : m_plan.pictureTurns) {
            addFFmpeg(StepKind::PictureTurn, fixedArguments(turn.arguments));
            // The step just added is the last one, so the message must be set before another is
            // added.
            m_steps.back().failure =
                QString("The picture %1 could not be turned upright.").arg(QDir::toNativeSeparators(turn.picture));
        }
        if (m_plan.subtitleExtraction)
            addFFmpeg(StepKind::SubtitleExtraction, fixedArguments(m_plan.subtitleExtraction->arguments));
        if (m_plan.subtitleCut)
            addFFmpeg(StepKind::SubtitleCut, fixedArguments(m_plan.subtitleCut->arguments));
        if (m_plan.checkCropDetectSize())
            addFFmpeg(StepKind::CropScan, fixedArguments(m_plan.cropScan), "Detecting crop size..");
        if (!m_plan.loudnessScan.isEmpty()) {
            addFFmpeg(StepKind::LoudnessScan, fixedArguments(m_plan.loudnessScan),
                      "Scanning audio streams for Audio Normalisation..");
        }
    }

    void addPasses()
    {
        QStringList lines = m_plan.lines();
        // The last line is split off because it alone is given the output files. Of three lines,
        // two become early passes and the third the final pass; a single line leaves the rest
        // empty and becomes the only pass. There must be at least one line to take.
        const Step::Arguments last = storedArguments(lines.takeLast());
        for (qsizetype pass = 0; pass < lines.size(); ++pass) {
            addFFmpeg(StepKind::EarlyPass, storedArguments(lines[pass]),
                      pass == 0 ? "Encoding Pass one.." : "Encoding Pass two..");
        }
        if (lines.isEmpty())
            addFFmpeg(StepKind::OnlyPass, last, "Encoding..", outputs());
        else
            addFFmpeg(StepKind::FinalPass, last, "Encoding Final Pass..", outputs());
    }

    void addImagesToMovie()
    {
        addFFmpeg(StepKind::ImagesToMovie, storedArguments(m_plan.encode_FFmpegCommandLine), {}, outputs());
    }

    void addDvd()
    {
        for (qsizetype source = 0; source < m_plan.VOBFiles.size(); ++source) {
            // The index is captured by value, since the loop has moved on by the time the function
            // is called.
            addFFmpeg(StepKind::DvdSource, [source](const RunPlan& plan, const ScanResults& scans) {
                return dvdArgumentsOf(plan, source, scans);
            });
        }
        for (Step& step : dvdToolSteps(m_plan.dvd, m_plan.VOBFiles, m_plan.privateFolder->filePath("dvdfolder")))
            m_steps.push_back(std::move(step));
    }

    void addPlayer(PreviewPlayer player)
    {
        const QString preview = m_plan.outputFile;
        const Program program{previewPlayerName(player), previewPlayerPath(player, m_ffmpeg.path)};
        // VLC opens the preview itself and repeats it; any other player is given a copy in MPEG-4
        // and AC-3, made by a step of its own before the player's.
        if (player == PreviewPlayer::Vlc) {
            m_steps.push_back({StepKind::Player, program, fixedArguments({"--repeat", "--video-on-top", preview})});
            return;
        }

        // The preview is named after the user's file, so the copy has a folder of its own.
        const QDir folder(m_plan.privateFolder->filePath("player"));
        // The folder must exist before the copy step runs, as ffmpeg does not create missing
        // folders for its output.
        folder.mkpath(".");
        const QString copy = folder.filePath("qtfile.mp4");
        addFFmpeg(StepKind::PreviewCopy,
                  fixedArguments({"-i", preview, "-acodec", "ac3", "-vcodec", "mpeg4", "-q:v", "1", "-y", copy}));
        m_steps.push_back({StepKind::Player, program, fixedArguments({copy})});
    }

    // Moves the steps out, so it is to be the last call on the list.
    [[nodiscard]] std::vector<Step> take() { return std::move(m_steps); }

private:
    void addFFmpeg(StepKind kind, Step::Arguments arguments, const QString& statusText = {},
                   const QStringList& outputs = {})
    {
        Step step{kind, m_ffmpeg, std::move(arguments), statusText, {}, outputs};
        if (m_plan.EncodeNeedsFONTCONFIGPATH)
            step.environment.insert("FONTCONFIG_PATH", m_plan.fontconfigFolder);
        m_steps.push_back(std::move(step));
    }

    // The main output comes first, the extra ones after it.
    [[nodiscard]] QStringList outputs() const { return QStringList{m_plan.outputFile} + m_plan.extraOutputs; }

    const RunPlan& m_plan;
    Program m_ffmpeg;
    std::vector<Step> m_steps;
};

} // namespace

std::vector<Step> stepsOf(const RunPlan& plan, const Preferences& preferences)
{
    StepList steps(plan, preferences);
    steps.addScans();
    switch (plan.kind) {
    case RunKind::Conversion:
    case RunKind::Merge: steps.addPasses(); break;
    case RunKind::Preview:
        steps.addPasses();
        steps.addPlayer(preferences.PrefPreviewPlayer);
        break;
    case RunKind::DvdImage: steps.addDvd(); break;
    case RunKind::ImagesToMovie: steps.addImagesToMovie(); break;
    }
    return steps.take();
}

} // namespace tovicut
