#pragma once

#include "model/source_info.h"

#include <QImage>

#include <functional>
#include <optional>

class QObject;

namespace tovicut {

struct PictureHead;

/// Where a row's picture is taken from a file.
struct ThumbnailSeek {
    int second = 0;
    bool toKeyPicture = false; ///< The key frame before the second, decoded alone
    /// Where ffmpeg's clock puts the file's beginning: an Ogg of FLAC that a recorder began part of the way in is
    /// stamped from where its granules begin, and its second is counted from there.
    double clockStart = 0;
    friend bool operator==(const ThumbnailSeek&, const ThumbnailSeek&) = default;
};

/// Where the picture of a file that ffmpeg told of as `source` is taken.
[[nodiscard]] ThumbnailSeek thumbnailSeekOf(const SourceInfo& source);
/// Where it will be taken, as far as the file's headers tell before ffmpeg has looked at it.
[[nodiscard]] ThumbnailSeek expectedThumbnailSeek(const PictureHead& head);
/// Whether ffmpeg looks into the first pictures of the input of a row's picture before it seeks.
enum class InputAnalysis {
    Full,
    /// None where the picture is a key frame decoded alone, and the file's headers tell its streams and its clock
    /// starts at 0: the analysis would only decode pictures that are never shown, a third of the picture's cost.
    None,
};

/// Whether a seek into the file lands where it does after ffmpeg's analysis without it: the analysis finds where the
/// file's clock starts, and a seek without it counts from 0.
[[nodiscard]] bool seeksAlikeWithoutAnalysis(const SourceInfo& source);

/// The options of ffmpeg's input that the picture is taken from, before its -i.
[[nodiscard]] QStringList thumbnailInputOptions(ThumbnailSeek seek, InputAnalysis analysis = InputAnalysis::Full);
/// The options of the output that writes it as PNG into `output`, after the options that choose its stream.
[[nodiscard]] QStringList thumbnailOutputOptions(const QString& output);
/// The picture that such an output wrote; a null image where it wrote none.
[[nodiscard]] QImage thumbnailFrom(const QByteArray& data);

/// Grabs one frame, 150 pixels wide and as high as its display aspect makes it, at a low priority. Where there is none
/// the image is null, and a window shows `No_image` for it.
///
/// `done` is never called from within this call, and not at all when `owner` is destroyed first.
void MakeThumbnail(const QString& ffmpeg, const QString& path, const SourceInfo& source, QObject* owner,
                   std::function<void(const QImage&)> done);

} // namespace tovicut
