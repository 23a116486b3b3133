#include "commandline/filters/audio_filters.h"

#include "base/numbers.h"
#include "commandline/state/stored_line.h"
#include "model/filter_kind.h"
#include "model/typed_fields.h"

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
        chain.changeTempo("atempo=0.5");
    chain.changeTempo("atempo=" + numberText(percent / 100.0));
}

void addFades(BuildState& build, const FilterObject& filter, double soundSeconds)
{
    for (const auto& [name, seconds] : {std::pair{"fade in", filter.AudioFadeIn}, {"fade out", filter.AudioFadeOut}}) {
        if (seconds < 0)
            build.refuse(QString("An audio %1 of %2 s is no length.").arg(name, numberText(seconds)),
                         "Type the length of the fade in seconds, such as 1.5, or 0 for none.");
        // A fade longer than the sound leaves it faint all through, as ffmpeg writes it: the job says so. Each title
        // of a disc is faded within its own length, and a fade that one of them cannot hold is refused.
        else if (soundSeconds > 0 && seconds > soundSeconds && !build.is<DvdRequest>())
            build.plan.StatusAudioNotes
                << QString(
                       "The audio %1 of %2 s is longer than the %3 s that it fades: the sound is faint all through.")
                       .arg(name, numberText(seconds), numberText(std::round(soundSeconds * 100) / 100));
        else if (soundSeconds > 0 && seconds > soundSeconds)
            build.refuse(
                QString("The audio %1 of %2 s is longer than the %3 s that it fades.")
                    .arg(name, numberText(seconds), numberText(std::round(soundSeconds * 100) / 100)),
                QString("Choose a fade of %1 s or less.").arg(numberText(std::floor(soundSeconds * 100) / 100)));
    }
    if (filter.AudioFadeIn > 0) {
        build.audioChain.append("afade=in:st=0:d=" + numberText(filter.AudioFadeIn));
        build.addFilterStatus("Audio Fade In");
    }
    // With an unknown length the fade would begin at once, and silence everything after it.
    if (filter.AudioFadeOut > 0 && soundSeconds > 0) {
        const double start = std::round(std::max(soundSeconds - filter.AudioFadeOut, 0.0) * 1000) / 1000;
        // One line converts each source of a disc, and each fades out at its own end.
        const QString at = build.is<DvdRequest>() ? dvdSourceEndLess(filter.AudioFadeOut) : numberText(start);
        build.audioChain.append("afade=out:st=" + at + ":d=" + numberText(filter.AudioFadeOut));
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

/// libbs2b keeps its own level, without a word, for a cut or a feed below the least that it takes.
void refuseUnheardBinauralLevel(BuildState& build, const FilterObject& filter)
{
    constexpr int userDefined = 3;
    if (filter.bs2bProfile != userDefined)
        return;
    if (filter.bs2bFcut < typed::leastBinauralCut || filter.bs2bFcut > typed::binauralCut.most)
        build.refuse(QString("bs2b takes no cut frequency of %1 Hz.").arg(filter.bs2bFcut),
                     QString("Choose one from %1 to %2 Hz.")
                         .arg(typed::leastBinauralCut)
                         .arg(numberText(typed::binauralCut.most)));
    if (filter.bs2bFeed < typed::leastBinauralFeed || filter.bs2bFeed > typed::binauralFeed.most)
        build.refuse(QString("bs2b takes no feed level of %1.").arg(filter.bs2bFeed / 10.0),
                     QString("Choose one from %1 to %2.")
                         .arg(typed::leastBinauralFeed / 10.0)
                         .arg(typed::binauralFeed.most / 10));
}

/// Where the output ends for a filter that gets the sound at `tempo`. Trimming limits the output, not what is read.
/// A join's filters take the joined sound, on the join's clock; a disc's take each source's, and the shortest says
/// whether every source has a length.
double soundSeconds(const BuildState& build, double tempo)
{
    if (build.is<ComplexFilterMergeRequest>())
        return build.clock.seconds / tempo;
    if (build.is<DvdRequest>()) {
        const std::vector<double>& each = build.plan.VOBSeconds;
        return each.empty() ? 0 : std::ranges::min(each) / tempo;
    }
    const std::optional<TimeRange> range = trimmingRangeOf(build.job);
    if (!range || build.clock.sourceSeconds <= 0)
        return range ? range->length : build.clock.sourceSeconds / tempo;
    return std::min(range->length, (build.clock.sourceSeconds - range->start) / tempo);
}

/// A join's sound and picture run on one clock: the next file's picture begins where the sound of the one before ends.
bool joinsPictureAtAnotherTempo(const BuildState& build, const FilterObject& filter)
{
    return build.is<ComplexFilterMergeRequest>() && build.video && filter.Atempo > 0 && filter.Atempo != 100;
}

} // namespace

void BuildAudioFilters(BuildState& build)
{
    double tempo = 1;
    for (const FilterObject& filter : build.job.EncodeFilterObjects) {
        const std::optional<FilterKind> kind = kindOf(filter);
        if (kind == FilterKind::AudioTempo && joinsPictureAtAnotherTempo(build, filter)) {
            build.refuse("Audio Tempo cannot be used in a merge of videos.",
                         "It would change the speed of the sound alone, so that each later file's sound would play "
                         "apart from its picture. Remove the Audio Tempo filter of the first job, or convert the files "
                         "at the other tempo first.");
        } else if (kind == FilterKind::AudioTempo) {
            addTempo(build.audioChain, filter.Atempo);
            tempo *= filter.Atempo > 0 ? filter.Atempo / 100.0 : 1;
            build.addFilterStatus("Atempo");
        } else if (kind == FilterKind::Earwax) {
            if (filter.Earwax)
                build.audioChain.appendStereoFilter("earwax");
            build.addFilterStatus("Earwax");
        } else if (kind == FilterKind::AudioFade) {
            addFades(build, filter, soundSeconds(build, tempo));
        } else if (kind == FilterKind::Volume) {
            build.audioChain.append(volumeFilter(filter));
            build.addFilterStatus("Adjust Volume");
        } else if (kind == FilterKind::Binaural) {
            refuseUnheardBinauralLevel(build, filter);
            build.audioChain.appendStereoFilter(binauralFilter(filter));
            build.addFilterStatus("Bauer stereo to binaural");
        }
    }
}

} // namespace tovicut
