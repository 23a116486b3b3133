#pragma once

#include "commandline/state/stored_line.h"
#include "model/run_plan.h"

#include <QMap>

#include <functional>
#include <vector>

namespace tovicut {

enum class StepKind {
    PictureTurn,
    SubtitleExtraction,
    SubtitleCut,
    CropScan,
    LoudnessScan,
    SoundOrderScan,
    OnlyPass,
    EarlyPass,
    FinalPass,
    DvdSource,
    ImagesToMovie,
    PreviewCopy,
    DvdTool,
    Player,
};

struct Program {
    QString name; ///< For the user, when it is missing
    QString path; ///< Empty when it is missing
};

/// One child process of a run.
struct Step {
    /// Asked when the step begins, since the steps before it may have a say.
    using Arguments = std::function<QStringList(const RunPlan&, const ScanResults&)>;

    StepKind kind;
    Program program;
    Arguments arguments;
    QString statusText; ///< Empty keeps the text of the step before
    QMap<QString, QString> environment;
    QStringList outputs; ///< The user's files that it writes
    QString failure;     ///< Why the run cannot go on where the step fails, after how the program ended
};

[[nodiscard]] inline Step::Arguments fixedArguments(const QStringList& arguments)
{
    return [arguments](const RunPlan&, const ScanResults&) { return arguments; };
}

/// How the runner treats a kind of step.
struct StepRules {
    enum class Role {
        Scan,       ///< An ffmpeg that may find nothing, and may say so by its exit code
        Statistics, ///< An ffmpeg that must succeed but need not write anything
        Encoding,
        Tool,
        Player,
    };
    enum class Console {
        Hidden,   ///< Unless it fails
        Replaced, ///< By its command and its output
        Extended, ///< By its command and its output
        Continued ///< By its output alone
    };
    enum class Progress {
        None,
        Time,        ///< From 0 to 100 percent
        TimeAndSize, ///< The same with the size of the output
        Share,       ///< The same, but going on from the step before
        Frames,      ///< A count, not a percentage
    };

    Role role;
    Console console;
    Progress progress;
    bool showsQuality = false;

    [[nodiscard]] bool isFFmpeg() const { return role != Role::Tool && role != Role::Player; }
};

[[nodiscard]] StepRules rulesOf(StepKind kind);

} // namespace tovicut
