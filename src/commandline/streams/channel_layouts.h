#pragma once

#include <QStringList>

#include <optional>

// Channel layouts by the names of ffmpeg's filters: "5.1(side)", and "6c" for six channels without names.

namespace tovicut {

/// The channels of a layout of ffmpeg's list, in their order: "5.1(side)" gives FL, FR, FC, LFE, SL and SR; one without
/// a name is its speakers, "FL+FR+TFL+TFR". Empty for a layout without names, such as "6c", and for one that is not
/// known.
[[nodiscard]] QStringList speakersOf(const QString& layout);

/// A file's speakers in ffmpeg's own order: the layout that they make ("7.1", or "FL+FR+FC+LFE+BL+BR+TFL+TFR" where a
/// version lacks a name for them), and where each of them is in the file.
struct FileOrder {
    QString layout;
    QList<int> map;         ///< For each speaker of `layout`, its channel in the file
    bool reordered = false; ///< The file has them in another order, which ffmpeg's resampler refuses
};
[[nodiscard]] std::optional<FileOrder> fileOrderOf(const QStringList& speakers);

/// ffmpeg's usual layout of a count of channels, which it gives a count that "-ac" writes and channels whose names a
/// file does not tell: "5.1" for six, "10c" beyond eight.
[[nodiscard]] QString usualLayoutOf(int channels);

/// The number of channels of a layout, named or counted; 0 for one that is not known.
[[nodiscard]] int channelCountOfLayout(const QString& layout);

/// Of `candidates`, the layout that holds the channels of `layout` best, as they are mixed into it (`downmixOf`): none
/// lost and none merged that the most channels of a candidate could keep apart, an LFE kept as one, then most of them
/// kept as themselves, the others among their neighbours (a side with the backs, a wide with the front pair) rather
/// than elsewhere, with few speakers besides; of two as good, the first. Channels without names, as "16c", go into the
/// most speakers that are no LFE, unless the encoder keeps an LFE whole (`wholeLfe`), as lossless ones do.
[[nodiscard]] QString nearestLayout(const QString& layout, const QStringList& candidates, bool wholeLfe = false);

/// How the channels of `layout` reach `target`.
struct Downmix {
    /// Our own "pan" filter, where ffmpeg's resampler would lose a channel or put two into the same speakers that
    /// `apart` speakers could keep apart: it knows no rule for wides and speakers above on every version, takes
    /// channels without names as a usual layout with an LFE, and folds two sides into one back centre. Each channel
    /// then goes into the speaker above or below which it stands, else between the two beside it. Empty where the
    /// resampler keeps as much by itself.
    QString filter;
    /// Whether the resampler is to mix the source's LFE into the other speakers, rather than drop it.
    bool mixesLfe = false;
    QStringList moves; ///< Where each channel that `target` lacks goes: "SL goes into FL and BL"
    /// How far our own filter lowers every channel so that no speaker that takes several can clip, in dB; 0 where it
    /// lowers none, as the resampler does, which is told to keep their levels (`keptLevels`).
    double loweredDb = 0;
};
/// Where our own fold lowers every channel so that a speaker that takes several cannot clip, as the notes tell it:
/// "Every channel is lowered by 6 dB, so that the fold cannot clip"; empty where it lowers none.
[[nodiscard]] QString loweringOf(const Downmix& fold);

/// The resampler's options that keep each channel's level where it folds them: it would lower every channel of an
/// output of whole numbers, as PCM's and MP2's are, so that the fold cannot clip, by 8.7 dB for 6.0(front) in stereo,
/// and lowers none of floating-point samples, as AAC's. Both versions keep the level so. A fold of 16-bit samples into
/// 16-bit ones is then summed in whole numbers that wrap where several loud channels meet in one speaker, a click at
/// full scale where the 7.1(wide) of a film goes into stereo: summed in floating point, such a peak is held at full
/// scale instead.
inline constexpr const char* keptLevels = "rematrix_maxval=1000:internal_sample_fmt=dblp";

[[nodiscard]] Downmix downmixOf(const QString& layout, const QString& target, int apart = 0, bool wholeLfe = false);

} // namespace tovicut
