#pragma once

#include "model/batch_object.h"

namespace tovicut {

/// Whether settings that hold no video record are meant for sound alone, rather than taken from a source without a
/// picture: those of a preset without video, or of a container that holds nothing but sound.
[[nodiscard]] bool isForSoundAlone(const JobSettings& settings);

/// The one answer to whether a job has a video record, given by the settings that were last put on it (a preset's or
/// the settings template). A source with a picture keeps or gains one, unless those settings are for sound alone. A
/// record that it gains starts as the video of the built-in preset that the job's settings are based on, or else with
/// its container's defaults.
void settleVideoRecord(batchObject& job, bool forSoundAlone);

} // namespace tovicut
