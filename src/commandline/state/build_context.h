#pragma once

#include "model/batch_object.h"
#include "model/ffmpeg_capabilities.h"
#include "model/preferences.h"

#include <span>

namespace tovicut {

/// What a build needs to know beyond its job.
struct BuildContext {
    const Preferences& preferences;
    FFmpegCapabilities capabilities;
    /// The sources of a merge or a DVD image, and the jobs whose planned outputs are taken names.
    std::span<const JobPtr> BatchList;
    /// A page that asks what the job's lines would be wants the answer without side effects: the build then makes no
    /// temporary folder and writes no file, and its plan is for reading alone.
    bool question = false;
};

} // namespace tovicut
