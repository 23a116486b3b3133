#pragma once

#include "model/advanced_object.h"
#include "model/audio_object.h"
#include "model/filter_object.h"
#include "model/general_object.h"
#include "model/metadata_object.h"
#include "model/subtitle_object.h"
#include "model/video_object.h"

#include <optional>
#include <vector>

namespace tovicut {

enum class PresetLoadMethod { User = 0, BuiltIn = 1 };

/// A number key of a preset whose text its reader does not take. The field keeps the value that it had, and the job is
/// refused for the text until the field is set again.
struct UntakenValue {
    QString key;        ///< As the preset names it, with the index of its record: "AudioBitrate0"
    QString text;       ///< As the preset holds it
    QString standing;   ///< The field's own text as the preset left it; another means that the field was set since
    QString field = {}; ///< The caption of the window's field that it was typed in; empty for a preset's

    bool operator==(const UntakenValue&) const = default;
};

/// What the user has chosen for a job: all that a paste or the template carries from one job to another.
struct JobSettings {
    QString EncodeContainer;     ///< As the catalog names it: "MP4"
    QString EncodeFileExtension; ///< With its dot

    QString EncodePreset;
    QString EncodePresetName; ///< Shown in the job's row, and the name under which the preset is loaded
    PresetLoadMethod EncodePresetLoadMethode = PresetLoadMethod::BuiltIn;

    // The checked item of the preset menu, at the top level or in one of three submenus; -1 for none.
    int EncodePresetMenuCheckedNumber = -1;
    int EncodePresetSubCheckedNumber1 = -1;
    int EncodePresetSubCheckedNumber2 = -1;
    int EncodePresetSubCheckedNumber3 = -1;

    int EncodeAudioSyncType = 0; ///< Row of the audio sync menu; 0 is off
    bool EncodeAudioNormalisation = false;
    bool EncodeAudioSplitChannels = false;

    // The range outlives the removal of trimming, and counts only while `EncodeTrimming` is set.
    bool EncodeTrimming = false;
    QString EncodeTrimmingStart; ///< "00:01:30", like the next two
    QString EncodeTrimmingStop;
    QString EncodeTrimmingLength;
    QString EncodeTrimmingStartFrame; ///< The fraction of a second, as typed
    QString EncodeTrimmingStopFrame;

    std::vector<UntakenValue> EncodeUntakenValues; ///< Of the last preset applied

    GeneralObject EncodeGeneralObject;
    AdvancedObject EncodeAdvancedObject;
    std::optional<VideoObject> EncodeVideoStreamsObjects;
    std::optional<MetadataObject> EncodeMetadataObjects;
    std::vector<AudioObject> EncodeAudioStreamsObjects;
    std::vector<FilterObject> EncodeFilterObjects; ///< Video and audio filters, in the order of their chains
    std::vector<SubtitleObject> EncodeSubtitleObjects;

    bool operator==(const JobSettings&) const = default;
};

/// Puts one job's settings onto another. The target loses no record, and gains no video or metadata record. Nothing is
/// checked against the target's source, so it may end with a range or stream numbers that its source does not have.
void CopyBatchSettings(const JobSettings& source, JobSettings& target);

/// A sound record as its page is titled: "Audio 2 (AC3)".
[[nodiscard]] QString soundTrackTitle(const JobSettings& job, std::size_t index);

} // namespace tovicut
