#pragma once

#include "base/user_message.h"
#include "model/ffmpeg_capabilities.h"
#include "model/job_settings.h"

#include <optional>
#include <variant>
#include <vector>

// Which values of the catalog's menus no ffmpeg, or not this one, can write for a job. The builder refuses a job that
// holds one before it runs, and the settings pages grey the row out with the refusal's text as its tool tip, so that
// both give one answer.

namespace tovicut {

/// A text field of the video record or of an audio record, whose menu offers the catalog's rows: `&AudioObject::codec`.
using ChoiceField = std::variant<QString VideoObject::*, QString AudioObject::*>;

/// A value of such a field that the job holds, or that the user might choose. For a field of the audio records, it is
/// the value of the stream `stream`.
struct Choice {
    ChoiceField field;
    QString value;
    int stream = 0;
};

/// Why the job, with that choice in place of its own, cannot be written: the refusal that it would get before it runs.
/// Nothing where it can, and for a value of which nothing reaches the output, such as the codec of a stream that is
/// copied. An ffmpeg whose version is 0 is not known yet, and may write anything that a version writes.
[[nodiscard]] std::optional<UserMessage> refusalOf(const JobSettings& job, const FFmpegCapabilities& ffmpeg,
                                                   const Choice& choice);

/// Why the job's container cannot be written where its output has no picture: a source of sound alone, or a job
/// without video. Nothing where it can.
[[nodiscard]] std::optional<UserMessage> refusalWithoutPicture(const JobSettings& job, bool sourceHasPicture);

/// The values that the job holds in the fields that `refusalOf` has rules for, of the video and the sound that its
/// output has.
[[nodiscard]] std::vector<Choice> heldChoices(const JobSettings& job, bool hasVideo, bool hasAudio);

} // namespace tovicut
