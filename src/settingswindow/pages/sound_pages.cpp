/*
 * Builds the pages for volume, tempo, the headphone filter and binaural profiles. On the binaural
 * page the table of profiles drives the rest: its length gives the row number of the user's own
 * profile, choosing a listed row copies its values into the sliders' fields, and the sliders are
 * locked until the last row is chosen.
 */
#include "model/typed_fields.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

#include <array>

namespace tovicut {
namespace {

using F = FilterObject;

struct BinauralProfile {
    const char* name;
    int cutFrequency;
    int feed;
};

constexpr std::array<BinauralProfile, 3> binauralProfiles{{
    {"Default", 700, 50},
    {"Chu Moy circuit", 700, 60},
    {"Jan Meier circuit", 650, 95},
}};

QStringList binauralProfileRows()
{
    QStringList rows;
    for (const auto& [name, cutFrequency, feed] : binauralProfiles)
        rows << QString("%1 (fcut=%2, feed=%3)").arg(name).arg(cutFrequency).arg(feed);
    // Comes after the 3 profiles as row 3, the number that unlessOwnProfile() tests for, so it
    // must stay directly behind them.
    return rows << "User Defined";
}

void applyBinauralProfile(F& filter)
{
    // The user's own row has no entry in the table, so the sliders keep the last profile's values
    // as a starting point.
    if (filter.bs2bProfile >= std::ssize(binauralProfiles))
        return;
    // Row 1, for example, sets a cut of 700 and a feed of 60.
    const BinauralProfile& profile = binauralProfiles.at(filter.bs2bProfile);
    filter.bs2bFcut = profile.cutFrequency;
    filter.bs2bFeed = profile.feed;
}

/// A profile moves the sliders, but only the user's own is taken from them.
QString unlessOwnProfile(const F& filter)
{
    return filter.bs2bProfile == std::ssize(binauralProfiles) ? "" : "Only the User Defined profile takes this.";
}

} // namespace

Page volumePage()
{
    // The offset puts no change at the slider's middle, 100 of 0 to 200.
    return {
        slider("Convert_FilterVolume", "Adjust Volume (dB) :", &F::Volume).range(0, 200).offset(100).centred(),
        check("Convert_FilterVolumeClipping", "Prevent clipping by limiting the gain applied", &F::VolumeClipping),
    };
}

Page audioTempoPage()
{
    // The field is a percentage, so it needs no offset for the middle to mean no change.
    return {slider("Convert_FilterATempo", "Adjust Audio Tempo :", &F::Atempo).range(0, 200).centred()};
}

Page earwaxPage()
{
    return {check("Convert_FilterEarwax", "Make audio easier to listen to on headphones", &F::Earwax)};
}

Page binauralPage()
{
    return {
        menu("Convert_Filterbs2bProfile", "Profile :", &F::bs2bProfile, binauralProfileRows())
            .leastWidth(30)
            .then(applyBinauralProfile),
        slider("Convert_Filterbs2bFcut", "Cut frequency (in Hz) :", &F::bs2bFcut)
            .range(typed::leastBinauralCut, int(typed::binauralCut.most))
            .unavailableWhen(unlessOwnProfile),
        slider("Convert_Filterbs2bFeed", "Feed level (in Hz) :", &F::bs2bFeed)
            .range(typed::leastBinauralFeed, int(typed::binauralFeed.most))
            .unavailableWhen(unlessOwnProfile),
    };
}

} // namespace tovicut
