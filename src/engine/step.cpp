/*
 * Maps each kind of step to fixed rules on its exit code, console text and progress, so equal
 * kinds are treated alike and no state is kept.
 */
#include "engine/step.h"

namespace tovicut {

StepRules rulesOf(StepKind kind)
{
    using Role = StepRules::Role;
    using Console = StepRules::Console;
    using Progress = StepRules::Progress;
    constexpr bool withQuality = true;

    // Without a default label, a compiler that checks enum switches can point out a kind that was
    // added but has no rules here.
    switch (kind) {
    case StepKind::PictureTurn: return {Role::Statistics, Console::Hidden, Progress::None};
    case StepKind::SubtitleExtraction:
    case StepKind::SubtitleCut:
    case StepKind::CropScan:
    case StepKind::SoundOrderScan: return {Role::Scan, Console::Hidden, Progress::None};
    case StepKind::LoudnessScan: return {Role::Scan, Console::Hidden, Progress::Time};
    case StepKind::OnlyPass: return {Role::Encoding, Console::Replaced, Progress::TimeAndSize, withQuality};
    // Empties the console for its own text, and the final pass then continues below it, so both
    // passes read as one output.
    case StepKind::EarlyPass: return {Role::Statistics, Console::Replaced, Progress::TimeAndSize, withQuality};
    case StepKind::FinalPass: return {Role::Encoding, Console::Continued, Progress::TimeAndSize};
    case StepKind::DvdSource: return {Role::Encoding, Console::Replaced, Progress::Share};
    case StepKind::ImagesToMovie: return {Role::Encoding, Console::Replaced, Progress::Frames};
    case StepKind::PreviewCopy: return {Role::Encoding, Console::Extended, Progress::None};
    case StepKind::DvdTool: return {Role::Tool, Console::Extended, Progress::None};
    // Leaves the switch so that the return below ends every path.
    case StepKind::Player: break;
    }
    return {Role::Player, Console::Hidden, Progress::None};
}

} // namespace tovicut
