#pragma once

#include "model/job_settings.h"
#include "presets/preset_key.h"

#include <vector>

// The keys of each record in the order of the file, for the writer and the reader alike. Their spellings, odd as some
// are, are those of the presets that users already have.

namespace tovicut {

/// They point into the record that they were made for.
using PresetKeys = std::vector<PresetKey>;

/// The job's own keys and those of its general record.
[[nodiscard]] PresetKeys keysOf(JobSettings& job);
[[nodiscard]] PresetKeys keysOf(MetadataObject& tags);
[[nodiscard]] PresetKeys keysOf(AdvancedObject& options);
[[nodiscard]] PresetKeys keysOf(VideoObject& video);
[[nodiscard]] PresetKeys keysOf(AudioObject& audio);
[[nodiscard]] PresetKeys keysOf(SubtitleObject& subtitle);
[[nodiscard]] PresetKeys keysOf(FilterObject& filter);

/// A key as a preset names it: with the index of its record in a list, or none.
struct IndexedKey {
    PresetKey key;
    QString index;

    [[nodiscard]] QString name() const { return key.name + index; }
};

/// Every key of a job's records as a preset file holds them, in the order of the file.
[[nodiscard]] std::vector<IndexedKey> everyKeyOf(JobSettings& job);

} // namespace tovicut
