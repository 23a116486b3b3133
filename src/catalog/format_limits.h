#pragma once

#include <QList>
#include <QSize>
#include <QStringList>

#include <optional>

// What ffmpeg's muxers and encoders take of sample rates, channels, sizes, pixel formats and bitrates, as
// scripts/measure-formats has measured it on ffmpeg 5.1 and 7.1 (measured_formats.tsv). Beside it stands what the
// ffmpeg in use lists of its encoders (`EncoderFormats`); an encoder takes a value only where both allow it.

namespace tovicut::catalog {

/// The ffmpeg names of the encoders that the formats may choose, as the program writes them, which are asked what
/// they take.
[[nodiscard]] QStringList encodersOfFormats();

/// The muxer name that stands for an encoder on its own.
inline constexpr char anyMuxer[] = "-";

/// Of the measured candidates, the only ones that pass; none where every one does. `version` is ffmpeg's major version,
/// 0 when it is not known, which counts as the newest.
[[nodiscard]] std::optional<QList<int>> measuredSampleRates(const QString& muxer, const QString& encoder, int version);
[[nodiscard]] std::optional<QList<int>> measuredChannelCounts(const QString& muxer, const QString& encoder,
                                                              int version);
/// The channel layouts, in the names of ffmpeg's filters ("5.1(side)", "16c" for sixteen channels without names), that
/// the muxer keeps of the encoder's sound: the file reads back with the same layout. None where it keeps every one that
/// was tried.
[[nodiscard]] std::optional<QStringList> measuredLayouts(const QString& muxer, const QString& encoder, int version);
/// As "720x576@25": the sizes, each with a frame rate of PAL ("25") or NTSC ("29.97") at which it passes.
[[nodiscard]] std::optional<QStringList> measuredPictures(const QString& muxer, const QString& encoder, int version);
/// The frame rate at which a muxer of television holds pictures of so many lines, the same for each of its encoders;
/// none for a line count that it was not measured with.
[[nodiscard]] std::optional<double> measuredRateOfLines(const QString& muxer, int lines);
/// The pixel formats of the pixel format menu, as ffmpeg names them ("uyvy422"), that a muxer stores of an encoder's
/// pictures so that they read back as they were written.
[[nodiscard]] std::optional<QStringList> measuredPixelFormats(const QString& muxer, const QString& encoder,
                                                              int version);

/// The steps in pixels in which an encoder takes widths and heights, where one is more than the two that every size
/// the program writes keeps to; none otherwise.
[[nodiscard]] std::optional<QSize> measuredSizeSteps(const QString& encoder, int version);

/// The longest width and height that an encoder takes, each beside a short other side, in a muxer where it takes
/// shorter ones there than alone (`anyMuxer`); none where it was not measured, or takes any up to 65536.
[[nodiscard]] std::optional<QSize> measuredLongestSides(const QString& muxer, const QString& encoder, int version);

/// The bitrates in Mbit/s that DNxHD has for a size ("1920x1080"), a frame rate ("25", "29.97") and a pixel format;
/// empty for a combination that it does not have.
[[nodiscard]] QList<int> dnxhdBitrates(const QString& size, const QString& frameRate, const QString& pixelFormat,
                                       bool interlaced, int version);

/// The bitrates in kbit/s of the bitrate menu that libvorbis takes at a rate and a number of channels; none where it
/// takes every one, and an empty list where it takes none of them.
[[nodiscard]] std::optional<QList<int>> vorbisBitratesTaken(int sampleRate, int channels, int version);

/// The sample rates and the numbers of channels that were tried. A row of rates or channels speaks of these alone.
[[nodiscard]] QList<int> measuredSampleRateCandidates();
[[nodiscard]] QList<int> measuredChannelCountCandidates();
/// The layouts that were tried. A row of layouts speaks of these alone.
[[nodiscard]] QStringList measuredLayoutCandidates();
/// The pixel formats that were tried, as ffmpeg names them. A row of pixel formats speaks of these alone.
[[nodiscard]] QStringList measuredPixelFormatCandidates();

/// The encoders that were tried in a muxer: the table knows whether the muxer refuses these alone.
[[nodiscard]] QStringList encodersTriedIn(const QString& muxer);

/// A muxer that takes nothing of an encoder, at any sample rate, number of channels or size that was tried.
struct MuxerRefusal {
    int heldFrom = 0; ///< The major version of ffmpeg from which the muxer takes it; 0 where none does
};
/// Whether the muxer refuses the encoder's stream in `version` of ffmpeg, 0 for an unknown one, which counts as the
/// newest. An encoder that this ffmpeg lacks is no refusal of the muxer's: that is for the capability check to say.
[[nodiscard]] std::optional<MuxerRefusal> muxerRefusal(const QString& muxer, const QString& encoder, int version);

/// The codecs of sound and pictures, as ffmpeg names a source's, whose copies were tried in every muxer.
[[nodiscard]] bool copyMeasured(const QString& codec);
/// What the source's first seconds tell of a copied picture, beside its codec and its kind of file.
struct CopiedPicture {
    bool shownAsDecoded = false;  ///< Without B-frames, each picture shown as it is decoded
    bool largerThanPacks = false; ///< Each packet larger than a program stream's pack
    bool timesOwn = false;        ///< Of a program stream read whole, each picture shown at a time of its own
};
/// Whether the muxer takes nothing of a copied stream of that codec, or writes one that cannot be read back, in
/// `version` of ffmpeg: a sound at any rate or number of channels that was tried, a picture at any size. Of a source
/// that ffmpeg reads as `sourceFormat` (the first name of its format, "mpegts", "h264" for a raw stream) where that
/// kind of file was tried for the codec ("aac/mpegts", "h264/matroska"), and else as the codec alone was. A picture
/// `shownAsDecoded`, without B-frames, is held to what was tried of such a picture in its kind of file where that was
/// tried ("h264/avi/in-order"): AVI and a raw stream keep no showing times, and some muxers take a copy of those of
/// such a picture alone. A picture whose packets are `largerThanPacks` is held to what was tried of such large pictures
/// ("hevc/mpegts/large"), where that was: a program stream gives each of them a time of its own, and smaller pictures
/// share a pack and its one time. A program stream's picture whose `timesOwn` keep each picture in its place is held to
/// what was tried of such a file ("hevc/mpeg/timed").
[[nodiscard]] std::optional<MuxerRefusal> copyRefusal(const QString& muxer, const QString& codec,
                                                      const QString& sourceFormat, CopiedPicture picture, int version);

} // namespace tovicut::catalog
