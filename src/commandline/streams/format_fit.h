#pragma once

#include "base/user_message.h"
#include "catalog/format_limits.h"
#include "commandline/streams/audio_encoder.h"
#include "model/batch_object.h"

#include <QSize>

#include <optional>

// Which sample rates, channel counts, pixel formats and sizes a job's muxer and encoders take: what the ffmpeg in use
// lists of its encoders, joined with what scripts/measure-formats measured of the muxers. The builder adapts what the
// user left at "Original" by these answers, the refusals turn down a stored choice by them, and the pages grey out the
// rows that they rule out.

namespace tovicut {

/// The values of one kind that fit, and why no others do.
struct Fit {
    std::optional<QList<int>> only; ///< None where every value fits
    QString reason;                 ///< "MXF holds 48 kHz only"

    [[nodiscard]] bool takes(int value) const { return !only || only->contains(value); }
    /// The fitting value nearest to `value`, and of two as near the greater; `value` itself where it fits.
    [[nodiscard]] int nearest(int value) const;
};

/// Where an audio stream goes: its muxer (empty where that is not known) and its encoder, with their names as the
/// settings window shows them.
struct SoundDestination {
    QString muxer;
    QString container; ///< "MXF"
    AudioEncoder encoder;
    QString codec; ///< "PCM_S16LE"
};

[[nodiscard]] SoundDestination soundDestinationOf(const JobSettings& job, const AudioObject& audio,
                                                  const FFmpegCapabilities& ffmpeg);

/// Why a copy of the source's sound that the record takes cannot go where the job writes it: its muxer takes nothing of
/// the codec, writes it so that it cannot be read back, or takes it at other rates or numbers of channels alone, as
/// measured; or the source chains recordings of other kinds, which no one stream of a copy holds, wherever it goes.
/// Else nothing where the record encodes, goes into a file of its own, or the copy is held.
[[nodiscard]] std::optional<UserMessage> unheldCopyOf(const batchObject& job, const AudioObject& audio,
                                                      const FFmpegCapabilities& ffmpeg);

/// Whether the job's muxer, `muxer`, takes nothing of a copy of the `source`'s stream of `codec`, as ffmpeg names it,
/// of the `kind` ("audio", "video"), or writes it so that it cannot be read back: as measured of the codec in the
/// source's kind of file and of its picture, or of the codec's encoder where its copies were not measured. The job
/// tells the muxer's mode, as AVCHD's Blu-ray mode, in which some sound reads back that does not in a plain transport
/// stream.
[[nodiscard]] std::optional<catalog::MuxerRefusal> copyRefusalOf(const batchObject& job, const batchObject& source,
                                                                 const QString& muxer, const QString& codec,
                                                                 const QString& kind, int version);

/// Why a copy of the source's picture could not go where the job writes it, whether it copies or encodes: its muxer
/// takes nothing of the codec, or writes it so that it cannot be read back, as measured of a source of its kind.
[[nodiscard]] std::optional<UserMessage> unheldPictureCopyOf(const batchObject& job, const FFmpegCapabilities& ffmpeg);

/// The layouts that a destination names in every frame, where it names the others in its first frame alone, so that a
/// player that starts anywhere later cannot decode them: AAC in the frames of its own that MPEG TS carries. None where
/// every layout that it holds is named throughout.
[[nodiscard]] std::optional<QStringList> layoutsNamedThroughout(const SoundDestination& destination);

[[nodiscard]] Fit sampleRatesFitting(const SoundDestination& destination, const FFmpegCapabilities& ffmpeg);
[[nodiscard]] Fit channelCountsFitting(const SoundDestination& destination, const FFmpegCapabilities& ffmpeg);

/// The bitrates of the menu, in kbit/s, that the encoder takes at a sample rate and a number of channels.
[[nodiscard]] Fit bitratesFitting(const SoundDestination& destination, int sampleRate, int channels,
                                  const FFmpegCapabilities& ffmpeg);

/// The number of channels of a row of the channels menu; 0 for "Original" and what is no row.
[[nodiscard]] int channelCountOf(const QString& row);
/// How a number of channels is named in the status text and the reasons: "Mono", "5.1", "3 channels".
[[nodiscard]] QString channelsName(int count);

/// The sizes, each with its frame rate, that the job's muxer and video encoder take; empty where they take any.
struct PictureFormat {
    QSize size;
    double frameRate = 0;
};
struct PictureFit {
    std::vector<PictureFormat> only;
    QString reason;

    [[nodiscard]] bool takes(QSize size) const;
    /// The one whose frame rate is nearest to `frameRate`; of those, one of the sizes that `offered` rows begin with.
    [[nodiscard]] const PictureFormat* nearest(double frameRate, const QStringList& offered = {}) const;
};
[[nodiscard]] PictureFit picturesFitting(const JobSettings& job, const FFmpegCapabilities& ffmpeg);

/// The steps in which the job's video encoder takes widths and heights; two, which every size written keeps to, for
/// most.
struct SizeStep {
    QSize step{2, 2};
    QString reason; ///< "RV10 takes sizes in steps of 16 pixels only"

    [[nodiscard]] bool takes(QSize size) const
    {
        return size.width() % step.width() == 0 && size.height() % step.height() == 0;
    }
    /// The size of whole steps nearest to `size`, of two as near the greater.
    [[nodiscard]] QSize nearest(QSize size) const;
};
[[nodiscard]] SizeStep sizeStepOf(const JobSettings& job, const FFmpegCapabilities& ffmpeg);

/// The longest width and height that the job's video encoder takes in its muxer, with why no longer one fits.
struct LongestSides {
    QSize sides;
    QString reason; ///< "H264 takes pictures up to 16384 pixels wide and 16384 high"
    [[nodiscard]] bool takes(QSize size) const
    {
        return size.width() <= sides.width() && size.height() <= sides.height();
    }
};

/// None where the encoder and the muxer take any that ffmpeg makes.
[[nodiscard]] std::optional<LongestSides> longestSidesOf(const JobSettings& job, const FFmpegCapabilities& ffmpeg);

/// ffmpeg makes no picture at all whose sides, each with 128 pixels more, span 2^28 pixels or more ("Picture size
/// 16384x16384 is invalid"), whatever encodes it.
[[nodiscard]] bool ffmpegMakesPicture(QSize size);

/// Empty where the video encoder of the job takes the pixel format, a row of the pixel format menu.
[[nodiscard]] QString pixelFormatUnfit(const JobSettings& job, const QString& row, const FFmpegCapabilities& ffmpeg);

/// The pixel formats, as ffmpeg names them, that the job's muxer stores of its video encoder's pictures, or else that
/// the encoder writes; none where every one is. ffmpeg writes the others into a muxer without a word, and the file
/// reads back as another format or not at all; and it converts a format that an encoder does not list into one that
/// it lists, which some encoders then refuse.
struct PixelFit {
    std::optional<QStringList> only;
    QString reason; ///< "MOV holds RAWVIDEO pictures as rgb24, bgr24 or uyvy422 only"; empty where the encoder narrows
    QString codec;  ///< Where the encoder narrows, as the settings window names it

    [[nodiscard]] bool takes(const QString& format) const { return !only || only->contains(format); }
    /// Why `format` cannot be written: "DNxHD writes no rgb24 pictures", where the encoder's list would be too long.
    [[nodiscard]] QString reasonFor(const QString& format) const;
    /// The stored format nearest to `format`: one that keeps its colour and its alpha where it has them, then one of
    /// its kind (RGB or YUV), then of the nearest chroma and depth; `format` itself where it is stored.
    [[nodiscard]] QString nearest(const QString& format) const;
};
[[nodiscard]] PixelFit pixelFormatsFitting(const JobSettings& job, const FFmpegCapabilities& ffmpeg);

/// Why a row of a menu cannot work for the job as it stands; empty where it can. "Original" always can: it adapts.
/// The stored bitrate is held to the row at the rate and the channels that the line writes beside it, `written`, or
/// where those are not known, at those chosen, or else at a common recording's.
[[nodiscard]] QString sampleRateRowUnfit(const JobSettings& job, const AudioObject& audio, const QString& row,
                                         const FFmpegCapabilities& ffmpeg, const WrittenSound& written = {});
[[nodiscard]] QString channelsRowUnfit(const JobSettings& job, const AudioObject& audio, const QString& row,
                                       const FFmpegCapabilities& ffmpeg, const WrittenSound& written = {});
[[nodiscard]] QString bitrateRowUnfit(const JobSettings& job, const AudioObject& audio, const QString& row,
                                      const FFmpegCapabilities& ffmpeg, const WrittenSound& written = {});
[[nodiscard]] QString sizeRowUnfit(const JobSettings& job, const QString& row, const FFmpegCapabilities& ffmpeg);
/// A row of the pixel format menu that the muxer cannot store; a row that the encoder does not take is no such row,
/// since ffmpeg converts it to the nearest that the encoder takes.
[[nodiscard]] QString pixelFormatRowUnfit(const JobSettings& job, const QString& row, const FFmpegCapabilities& ffmpeg);

} // namespace tovicut
