#pragma once

#include "model/batch_object.h"

#include "base/typed_values.h"

#include <functional>
#include <vector>

namespace tovicut {

/// A key that holds how many records of a kind the preset has: the video's and the sound's hold the last index of
/// their list, and the filters' their number.
struct RecordCount {
    const char* key;
    TypedRule rule;
    std::function<int(const JobSettings&)> of; ///< As the job's records have it
};

/// The count keys, each with its reader and range.
[[nodiscard]] const std::vector<RecordCount>& recordCounts();

/// The content of a preset file. Trimming, the choice of streams, subtitle files and separate audio outputs belong to
/// one source and are not in it.
[[nodiscard]] QString presetText(JobSettings job);

/// False for an empty file, and for another program's file that merely has the same extension.
[[nodiscard]] bool isPresetText(const QString& text);

/// Any text will do: a text or number that it lacks keeps the job's value, and a flag that it lacks is cleared.
/// Audio and filter records are made anew. A video record is created only for a source with a picture, and a subtitle
/// or metadata record never.
void applyPresetText(const QString& text, batchObject& job);

} // namespace tovicut
