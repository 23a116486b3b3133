#pragma once

#include "model/job_settings.h"

#include <QSize>
#include <QString>

#include <optional>

namespace tovicut {

/// What a target type such as "PAL-DVD" makes of a job: ffmpeg's "-target" chooses the codecs, their options and the
/// muxer. In a VOB the job keeps its own codecs within the target.
struct Target {
    QString name;         ///< ffmpeg's: "pal-dvd"
    QString extension;    ///< Of the container that it writes: ".mpg", ".dv"
    QString videoEncoder; ///< The ones that it chooses where the line names none
    QString audioEncoder;
    QString muxer;
    QString sound;          ///< What it makes of the sound, for the status: "AC3  448kbs  48000 HZ"
    QSize frame;            ///< The size that it writes: a DVD's 720x576 for PAL
    bool showsWide = true;  ///< Whether its discs show 16:9 as well as 4:3; a VCD shows 4:3 alone
    bool ownsCodecs = true; ///< False in a VOB, whose codecs the job chooses
};

/// The job's target type; nothing when it has none, or one that ffmpeg does not know.
[[nodiscard]] std::optional<Target> targetOf(const JobSettings& job);

/// The target where it chooses the codecs and the container, and the job's own choices of them stand aside.
[[nodiscard]] std::optional<Target> ownTargetOf(const JobSettings& job);

} // namespace tovicut
