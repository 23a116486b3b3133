#pragma once

#include "base/user_message.h"
#include "model/batch_object.h"
#include "model/filter_kind.h"

#include <optional>

// What the Add menu gives a job. A refusal leaves the job unchanged.

namespace tovicut {

using Refusal = std::optional<UserMessage>;

[[nodiscard]] Refusal addVideo(batchObject& job);
[[nodiscard]] Refusal addAudio(JobSettings& job);
[[nodiscard]] Refusal addSubtitle(JobSettings& job, SubtitleKind kind);
[[nodiscard]] Refusal addFilter(JobSettings& job, FilterKind kind);
[[nodiscard]] Refusal addMetadata(JobSettings& job);

/// The range becomes the whole source, also for a job that is trimmed already.
void addTrimming(batchObject& job);

} // namespace tovicut
