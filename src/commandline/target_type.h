#pragma once

#include "model/job_settings.h"

#include <QString>

#include <optional>

namespace tovicut {

/// What a target type such as "PAL-DVD" makes of a job outside a VOB: it chooses the codecs, their options and the
/// container, and the job's own choices of them stand aside.
struct OwnTarget {
    QString name;         ///< ffmpeg's: "pal-dvd"
    QString extension;    ///< Of the container that it writes: ".mpg", ".dv"
    QString videoEncoder; ///< The one that it chooses
};

/// Nothing when the job has no target type, and for a VOB, whose codecs the job chooses within its target.
[[nodiscard]] std::optional<OwnTarget> ownTargetOf(const JobSettings& job);

} // namespace tovicut
