#include "presets/video_record.h"

#include "catalog/choices.h"
#include "catalog/entries.h"
#include "presets/built_in_presets.h"

namespace tovicut {

bool isForSoundAlone(const JobSettings& settings)
{
    // A container such as OGG or ASF holds films as well as sound, so the preset that the settings come from tells.
    if (const BuiltInPreset* preset = findBuiltInPreset(settings.EncodePreset))
        return !preset->settings.EncodeVideoStreamsObjects;
    return catalog::findAudioFormat(settings.EncodeContainer) && !catalog::findContainer(settings.EncodeContainer);
}

void settleVideoRecord(batchObject& job, bool forSoundAlone)
{
    std::optional<VideoObject>& video = job.EncodeVideoStreamsObjects;
    if (forSoundAlone) {
        video.reset();
        return;
    }
    if (video || job.VideoStreams.isEmpty())
        return;
    if (const BuiltInPreset* preset = findBuiltInPreset(job.EncodePreset);
        preset && preset->settings.EncodeVideoStreamsObjects)
        video = preset->settings.EncodeVideoStreamsObjects;
    else
        addVideoStream(job);
}

} // namespace tovicut
