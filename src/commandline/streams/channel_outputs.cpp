#include "commandline/streams/channel_outputs.h"

#include "base/text.h"
#include "commandline/streams/audio_source.h"
#include "commandline/streams/channel_layouts.h"
#include "platform/name_bytes.h"

#include <vector>

namespace tovicut {
namespace {

struct Channel {
    const char* name; ///< Of its file
    const char* speaker;
    int number; ///< In ffmpeg's usual order of the layout, where the file names no speakers
};

std::vector<Channel> channelsOf(const QString& layout)
{
    if (isAnyOf(layout, {"mono", "1 channels"}))
        return {{"mono", "FC", 0}};
    if (isAnyOf(layout, {"stereo", "2 channels"}))
        return {{"left", "FL", 0}, {"right", "FR", 1}};
    if (isAnyOf(layout, {"5.1", "6 channels"}))
        return {{"L", "FL", 0}, {"R", "FR", 1}, {"C", "FC", 2}, {"LFE", "LFE", 3}, {"Ls", "BL", 4}, {"Rs", "BR", 5}};
    if (sameText(layout, "5.1(side)"))
        return {{"L", "FL", 0}, {"R", "FR", 1}, {"C", "FC", 2}, {"LFE", "LFE", 3}, {"Ls", "SL", 4}, {"Rs", "SR", 5}};
    if (isAnyOf(layout, {"7.1", "8 channels"}))
        return {{"L", "FL", 0},  {"R", "FR", 1},  {"C", "FC", 2},    {"LFE", "LFE", 3},
                {"Ls", "SL", 6}, {"Rs", "SR", 7}, {"SBLs", "BL", 4}, {"RBLs", "BR", 5}};
    return {};
}

/// Whether the decoder gives the channels without names, which are then split in the usual order of their count.
bool isUnnamed(const QString& layout)
{
    return layout.endsWith(" channels", Qt::CaseInsensitive);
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
    // Each file takes its speaker by name, wherever the source stores it: a file of its own order, as a MOV of
    // FR+FL+LFE+FC+SR+SL, has its left front second. "pan" would take a name for its place in ffmpeg's usual order
    // there, and a map of channels looks it up.
    const bool unnamed = isUnnamed(source.channels);
    if (unnamed && !channels.empty())
        build.plan.StatusAudioNotes << QString("The source's %1 channels have no names: each file takes the channel of "
                                               "its place in %2.")
                                           .arg(channels.size())
                                           .arg(usualLayoutOf(static_cast<int>(channels.size())));
    for (const auto& [name, speaker, number] : channels) {
        const QString taken = unnamed ? QString::number(number) : QString(speaker);
        build.addOutput(
            {"-map", source.streamId, "-af", "channelmap=map=" + taken + ":channel_layout=mono", "-c:a", "pcm_s16le"},
            siblingOf(nameTextOf(build.plan.outputFile), QString("_") + name), ".wav");
    }
    if (!channels.empty()) {
        build.uses({.kind = FFmpegPart::Kind::AudioEncoder, .name = "pcm_s16le", .shown = "PCM_S16LE"});
        build.uses({.kind = FFmpegPart::Kind::Filter, .name = "channelmap"});
        build.uses({.kind = FFmpegPart::Kind::Muxer, .name = "wav", .shown = ".wav"});
    }
}

} // namespace tovicut
