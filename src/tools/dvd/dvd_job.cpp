/*
 * Turns the choices for a DVD into settings of a job. The preset goes in first, then the format,
 * whose size is set only for a VOB container, and then the padding or cropping. Only
 * `BorderFilter` has a memory: one record of its last change, which it needs to undo that change.
 */
#include "tools/dvd/dvd_job.h"

#include "base/text.h"
#include "catalog/choices.h"
#include "catalog/rows.h"
#include "model/filter_kind.h"
#include "presets/preset_file.h"

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

QString frameRateOf(DvdFormat format)
{
    switch (format) {
    case DvdFormat::NtscFilm: return "23.97fps NTSC";
    case DvdFormat::Ntsc: return catalog::ntscRate;
    case DvdFormat::Pal: break;
    }
    return catalog::palRate;
}

// Both flags are written, so a record that was set for 4:3 does not keep that flag when it turns
// to 16:9. Other shapes leave the record as it is.
void setShape(FilterObject& filter, DvdShape shape)
{
    if (shape != DvdShape::Wide && shape != DvdShape::Standard)
        return;
    const bool pads = kindOf(filter) == FilterKind::Padding;
    (pads ? filter.PadAutoto196 : filter.CropAutoto196) = shape == DvdShape::Wide;
    (pads ? filter.PadAutoto43 : filter.CropAutoto43) = shape == DvdShape::Standard;
}

} // namespace

std::optional<DvdFormat> dvdFormatFor(const QString& frameRate)
{
    // PAL needs the whole text, while the NTSC rates are found by their first digits: "23.976 FPS"
    // is film and "29.97 FPS" is NTSC.
    if (sameText(frameRate, "25 FPS"))
        return DvdFormat::Pal;
    if (frameRate.contains("23.9"))
        return DvdFormat::NtscFilm;
    if (frameRate.contains("29.9"))
        return DvdFormat::Ntsc;
    return std::nullopt;
}

DvdStandard standardOf(DvdFormat format)
{
    return format == DvdFormat::Pal ? DvdStandard::Pal : DvdStandard::Ntsc;
}

void loadDvdPreset(batchObject& job)
{
    // The filters are set aside and put back, and the defaults for new jobs go into a local that
    // is thrown away.
    std::vector<FilterObject> filters = job.EncodeFilterObjects;
    NewJobDefaults untouched;
    LoadPresetFile("VOB Container [.vob]", PresetLoadMethod::BuiltIn, job, untouched);
    job.EncodeFilterObjects = std::move(filters);
}

void applyDvdFormat(batchObject& job, DvdFormat format)
{
    if (containsText(job.EncodeContainer, "VOB"))
        chooseSize(job, format == DvdFormat::Pal ? catalog::palSize : catalog::ntscSize);
    // A VOB's target follows its frame rate.
    chooseFrameRate(job, frameRateOf(format));
}

void BorderFilter::apply(const JobPtr& job, DvdBorders borders, DvdShape shape)
{
    // The old change goes first, even for no borders. That also empties `m_change`, so further
    // down `before` is set only if this call has found a record of the kind.
    takeBack(job);
    if (borders == DvdBorders::None)
        return;

    const FilterKind kind = borders == DvdBorders::Padding ? FilterKind::Padding : FilterKind::Cropping;
    std::vector<FilterObject>& filters = job->EncodeFilterObjects;
    const auto found = std::ranges::find_if(filters, [kind](const FilterObject& own) { return kindOf(own) == kind; });
    if (found != filters.end())
        m_change.before = *found;

    FilterObject& filter = m_change.before ? *found : filters.emplace_back(newFilter(kind));
    setShape(filter, shape);
    m_change.job = job;
    // The copy is taken after the shape is set, because `takeBack` finds the record again by
    // comparing it with this.
    m_change.after = filter;
}

void BorderFilter::takeBack(const JobPtr& job)
{
    // The record is emptied whatever follows, so a change is taken back once at most. A record
    // that was added is erased; one that was there before gets its old values again.
    const Change change = std::exchange(m_change, {});
    std::vector<FilterObject>& filters = job->EncodeFilterObjects;
    // A record that the user has edited since is theirs.
    const auto found = std::ranges::find(filters, change.after);
    if (change.job.lock() != job || found == filters.end())
        return;

    if (change.before)
        *found = *change.before;
    else
        filters.erase(found);
}

} // namespace tovicut
