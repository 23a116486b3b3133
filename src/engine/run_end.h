#pragma once

#include "model/batch_object.h"
#include "model/run_plan.h"
#include "platform/opened_file.h"

#include <memory>

namespace tovicut {

enum class Outcome {
    Ready,
    Failed,
    Canceled,
    Abandoned, ///< It never began: its lines could not be built, or the user left their review or took it back
};

struct RunEnd {
    JobPtr job;
    RunKind kind = RunKind::Conversion;
    Outcome outcome = Outcome::Abandoned;
    QString output; ///< The file that the run was to make; for a DVD the image
    /// The output as it was placed, held open: others may write its folder and put anything at its name since.
    std::shared_ptr<const OpenedFile> placed;
    /// The run found that the job's line must be written otherwise, and nothing of it is the user's: the job is
    /// converted again at once.
    bool runsAgain = false;
};

} // namespace tovicut
