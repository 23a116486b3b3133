#pragma once

#include <QStringList>

// Channel layouts by the names of ffmpeg's filters: "5.1(side)", and "6c" for six channels without names.

namespace tovicut {

/// The channels of a layout of ffmpeg's list, in their order: "5.1(side)" gives FL, FR, FC, LFE, SL and SR. Empty for a
/// layout without names, such as "6c", and for one that is not known.
[[nodiscard]] QStringList speakersOf(const QString& layout);

/// The number of channels of a layout, named or counted; 0 for one that is not known.
[[nodiscard]] int channelCountOfLayout(const QString& layout);

/// Of `candidates`, the layout into which ffmpeg's resampler brings the channels of `layout` best by their names: most
/// of them kept as themselves, the others among their neighbours (a side with the backs, a wide with the front pair)
/// rather than elsewhere, with few speakers besides; of two as good, the first. Empty where `layout` has no names.
[[nodiscard]] QString nearestLayout(const QString& layout, const QStringList& candidates);

} // namespace tovicut
