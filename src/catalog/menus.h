#pragma once

#include "model/batch_object.h"

#include <QStringList>

#include <optional>

// What the catalog offers for a job. Asking writes nothing: a job's values come from its preset and from choices.h.

namespace tovicut {

/// The rows of the menus that depend on the container and the video codec, in the texts that records hold. A job may
/// hold a text that is no row of its menu.
struct Menus {
    QStringList extensions;

    QStringList videoCodecs; ///< Begins with "PassThru". Empty, like the next three, for a job without video.
    QStringList sizes;
    QStringList frameRates;
    QStringList videoBitrates; ///< Empty for a codec whose bitrate follows from the picture

    QStringList audioCodecs; ///< Begins with "PassThru". Empty, like the next three, for a container without sound.
    QStringList sampleRates;
    QStringList audioBitrates;
    QStringList channels;

    bool operator==(const Menus&) const = default;
};

/// The menus for a job as it stands. Ask again after every choice: the size and frame rate can narrow other menus.
[[nodiscard]] Menus menusFor(const JobSettings& job);
/// The same for a job whose source is known: DNxHD's bitrates at "Default" follow the depth of its picture.
[[nodiscard]] Menus menusFor(const batchObject& job);

/// What a video container offers with a codec, or with its default codec when it has no values for that one.
/// All menus are empty for any other name.
[[nodiscard]] Menus SelectContainer(const QString& container, const QString& videoCodec = {});

/// The audio menus of an audio format, or else those of a video container with its default codec.
[[nodiscard]] Menus SelectAudioContainer(const QString& container);

/// Whether a file of this extension takes video of this codec. ".dv", ".h264" and ".m2v" choose a muxer that takes
/// their own codec alone, and the menus offer them only with it.
[[nodiscard]] bool extensionHoldsCodec(const QString& extension, const QString& videoCodec);
/// The codec of such an extension; nothing for one that takes any.
[[nodiscard]] std::optional<QString> codecOfExtension(const QString& extension);
/// The one sound codec that the muxer of an extension such as ".dv" takes beside its picture, as the menus store it.
inline constexpr const char* streamExtensionSound = "PCM_S16LE";
/// False for the extensions of a picture's stream alone, ".h264" and ".m2v".
[[nodiscard]] bool extensionHoldsSound(const QString& extension);

/// Whether the muxer takes the frame rate from the picture's number of lines, whatever the stream's own is: GXF's
/// plays a picture of any other rate too fast or too slow.
[[nodiscard]] bool rateFollowsSize(const JobSettings& job);
/// The row of the rate menu for that many lines, as the measured pictures of GXF tell it: NTSC's for its line count,
/// else PAL's.
[[nodiscard]] QString frameRateOfLines(int lines);

/// "MOV", "MP4"... "OGG" also names an audio format; whether a job has video decides which it means.
[[nodiscard]] QStringList videoContainerNames();

/// The tags that the FOURCC menu offers beside a typed one. Each fits only its own codec, and not in every container.
[[nodiscard]] QStringList fourccTags();

} // namespace tovicut
