#include "commandline/filters/audio_filters.h"

#include "base/numbers.h"
#include "model/filter_kind.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tovicut {
namespace {

void addTempo(AudioChain& chain, int percent)
{
    if (percent <= 0)
        return;
    // One filter slows down to a half at most.
    for (; percent < 50; percent *= 2)
        chain.append("atempo=0.5");
    chain.append("atempo=" + numberText(percent / 100.0));
}

void addFades(BuildState& build, const FilterObject& filter, double soundSeconds)
{
    for (const auto& [name, seconds] : {std::pair{"fade in", filter.AudioFadeIn}, {"fade out", filter.AudioFadeOut}}) {
        if (seconds < 0)
            build.refuse(QString("An audio %1 of %2 s is no length.").arg(name, numberText(seconds)),
                         "Type the length of the fade in seconds, such as 1.5, or 0 for none.");
    }
    if (filter.AudioFadeIn > 0) {
        build.audioChain.append("afade=in:st=0:d=" + numberText(filter.AudioFadeIn));
        build.addFilterStatus("Audio Fade In");
    }
    // With an unknown length the fade would begin at once, and silence everything after it.
    if (filter.AudioFadeOut > 0 && soundSeconds > 0) {
        const double start = std::round(std::max(soundSeconds - filter.AudioFadeOut, 0.0) * 1000) / 1000;
        build.audioChain.append("afade=out:st=" + numberText(start) + ":d=" + numberText(filter.AudioFadeOut));
        build.addFilterStatus("Audio Fade Out");
    }
}

QString volumeFilter(const FilterObject& filter)
{
    return QString("volume=%1dB").arg(filter.Volume) + (filter.VolumeClipping ? "" : ":replaygain_noclip=0");
}

QString binauralFilter(const FilterObject& filter)
{
    constexpr std::array profiles{"default", "cmoy", "jmeier"};
    constexpr int userDefined = profiles.size();
    if (filter.bs2bProfile == userDefined)
        return QString("bs2b=fcut=%1:feed=%2").arg(filter.bs2bFcut).arg(filter.bs2bFeed);
    const bool known = filter.bs2bProfile >= 0 && filter.bs2bProfile < userDefined;
    return QString("bs2b=profile=") + profiles.at(known ? filter.bs2bProfile : 0);
}

/// Where the output ends for a filter that gets the sound at `tempo`. Trimming limits the output, not what is read.
double soundSeconds(const BuildState& build, double tempo)
{
    const std::optional<TimeRange> range = trimmingRangeOf(build.job);
    if (!range || build.clock.sourceSeconds <= 0)
        return range ? range->length : build.clock.sourceSeconds / tempo;
    return std::min(range->length, (build.clock.sourceSeconds - range->start) / tempo);
}

} // namespace

void BuildAudioFilters(BuildState& build)
{
    double tempo = 1;
    for (const FilterObject& filter : build.job.EncodeFilterObjects) {
        const std::optional<FilterKind> kind = kindOf(filter);
        if (kind == FilterKind::AudioTempo) {
            addTempo(build.audioChain, filter.Atempo);
            tempo *= filter.Atempo > 0 ? filter.Atempo / 100.0 : 1;
            build.addFilterStatus("Atempo");
        } else if (kind == FilterKind::Earwax) {
            if (filter.Earwax)
                build.audioChain.append("earwax");
            build.addFilterStatus("Earwax");
        } else if (kind == FilterKind::AudioFade) {
            addFades(build, filter, soundSeconds(build, tempo));
        } else if (kind == FilterKind::Volume) {
            build.audioChain.append(volumeFilter(filter));
            build.addFilterStatus("Adjust Volume");
        } else if (kind == FilterKind::Binaural) {
            build.audioChain.append(binauralFilter(filter));
            build.addFilterStatus("Bauer stereo to binaural");
        }
    }
}

} // namespace tovicut
