#include "commandline/streams/channel_outputs.h"

#include "base/text.h"
#include "commandline/streams/audio_source.h"
#include "platform/name_bytes.h"

#include <vector>

namespace tovicut {
namespace {

struct Channel {
    const char* name;
    int number; ///< In ffmpeg's order
};

std::vector<Channel> channelsOf(const QString& layout)
{
    if (isAnyOf(layout, {"mono", "1 channels"}))
        return {{"mono", 0}};
    if (isAnyOf(layout, {"stereo", "2 channels"}))
        return {{"left", 0}, {"right", 1}};
    // Six or eight channels that the file leaves without names are split as the usual layout of their count, which
    // loses nothing: each file takes one channel whole.
    if (isAnyOf(layout, {"5.1", "5.1(side)", "6 channels"}))
        return {{"L", 0}, {"R", 1}, {"C", 2}, {"LFE", 3}, {"Ls", 4}, {"Rs", 5}};
    if (isAnyOf(layout, {"7.1", "8 channels"}))
        return {{"L", 0}, {"R", 1}, {"C", 2}, {"LFE", 3}, {"Ls", 6}, {"Rs", 7}, {"SBLs", 4}, {"RBLs", 5}};
    return {};
}

} // namespace

void addChannelOutputs(BuildState& build)
{
    const std::vector<AudioObject>& records = build.job.EncodeAudioStreamsObjects;
    const AudioSource source =
        records.empty() ? AudioSource() : audioSourceOf(build.job, {.streamID = records.front().streamID});

    const QString refusal = "The audio channels cannot be saved as separate files.";
    if (source.streamId.isEmpty()) {
        build.refuse(refusal, "The job has no audio stream.");
        return;
    }
    const std::vector<Channel> channels = channelsOf(source.channels);
    if (channels.empty())
        build.refuse(refusal, "Only mono, stereo, 5.1 and 7.1 can be split. This audio is " + source.channels + '.');

    if (!channels.empty() && !build.InputProbeArgs.contains("-ch_layout:" + source.streamId.section(':', 1)))
        build.InputProbeArgs << layoutNamingOptions(source, source.streamId.section(':', 1));
    for (const auto& [name, number] : channels) {
        build.addOutput({"-map", source.streamId, "-af", QString("pan=mono|c0=c%1").arg(number), "-c:a", "pcm_s16le"},
                        siblingOf(nameTextOf(build.plan.outputFile), QString("_") + name), ".wav");
    }
    if (!channels.empty()) {
        build.uses({.kind = FFmpegPart::Kind::AudioEncoder, .name = "pcm_s16le", .shown = "PCM_S16LE"});
        build.uses({.kind = FFmpegPart::Kind::Filter, .name = "pan"});
        build.uses({.kind = FFmpegPart::Kind::Muxer, .name = "wav", .shown = ".wav"});
    }
}

} // namespace tovicut
