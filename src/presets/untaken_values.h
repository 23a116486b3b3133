#pragma once

#include "base/user_message.h"
#include "model/batch_object.h"

#include <functional>
#include <optional>

// A text that a number field of the window does not take is held by the job as a preset's is: the field keeps the
// value that it had, the job is refused for the text until the field is set again, and a preset saved from the job
// writes the text back.

namespace tovicut {

/// The name of the preset key, with the index of its record, of the one field that `mark` changes in a copy of the job.
[[nodiscard]] std::optional<QString> keyChangedBy(const batchObject& job,
                                                  const std::function<void(batchObject&)>& mark);

/// Holds `text` for the key, in place of any that it held, while the key's field stays as it is now. `field` is the
/// caption of the field that it was typed in, which a refusal names.
void holdUntakenText(JobSettings& job, const QString& key, const QString& text, const QString& field = {});

/// Drops the text that the job holds for the key: its field has been set.
void dropUntakenText(JobSettings& job, const QString& key);

/// The text that the job holds for the key, while its field is still as it was when the text was held.
[[nodiscard]] std::optional<QString> untakenTextOf(const JobSettings& job, const QString& key);

/// Why the job is refused for the texts that it holds, each with what its field takes, as Start and the job's row say
/// it; nothing where it holds none.
[[nodiscard]] std::optional<UserMessage> untakenRefusalOf(const JobSettings& job);

} // namespace tovicut
