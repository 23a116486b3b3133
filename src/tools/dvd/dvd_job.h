#pragma once

#include "model/batch.h"

#include <optional>

// What the choices for a DVD write into the first job, whose settings then convert every source.

namespace tovicut {

// These two are in the order of their menus' rows.
enum class DvdFormat { Pal, NtscFilm, Ntsc };
enum class DvdBorders { None, Padding, Cropping };

/// The format that keeps a probed frame rate; nothing for a rate that no DVD has.
[[nodiscard]] std::optional<DvdFormat> dvdFormatFor(const QString& frameRate);
[[nodiscard]] DvdStandard standardOf(DvdFormat format);

/// The VOB container's preset. The job keeps its filters, and the files added later keep the defaults that they had:
/// a disc made of the batch is no choice of the format of the jobs to come.
void loadDvdPreset(batchObject& job);

/// Sets the size, the frame rate and the target.
void applyDvdFormat(batchObject& job, DvdFormat format);

/// The padding or cropping that fits the picture to the disc's shape. It remembers its last change to a job's filters
/// and takes that back before the next, so a changed choice leaves nothing behind and the user's own filters stay.
class BorderFilter {
public:
    void apply(const JobPtr& job, DvdBorders borders, DvdShape shape);

private:
    struct Change {
        WeakJobPtr job;
        std::optional<FilterObject> before; ///< Nothing for a record that was added
        FilterObject after;
    };

    void takeBack(const JobPtr& job);

    Change m_change;
};

} // namespace tovicut
