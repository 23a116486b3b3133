#pragma once

#include "model/run_plan.h"
#include "model/typed_fields.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tovicut {

struct ConversionRequest {};

/// Converts a short range into a temporary file, whatever the job's own trimming says.
struct PreviewRequest {
    int startSeconds = 0;
    int lengthSeconds = 5;
    bool muteAudio = false;
};

// A merge joins the sources of the whole batch into the `outputFile` of the first job, which carries the run.
struct ConcatMergeRequest {};        ///< Copies the streams
struct ComplexFilterMergeRequest {}; ///< Encodes them with the first job's settings

/// Converts the sources of the whole batch with the first job's settings, for one DVD image.
using DvdRequest = DvdSettings;

/// Makes the job's `outputFile` from numbered images.
struct ImagesRequest {
    // An image's path is `pathBeforeCounter`, its number in `counterFormat`, and `extension`.
    QString pathBeforeCounter;
    QString counterFormat; ///< "%03d"
    QString extension;     ///< With its dot
    int firstNumber = 0;   ///< The range may begin below the first image and end beyond the last
    int lastNumber = 0;
    bool loop = false;
    QString frameDuration; ///< "2 seconds"; without a number an image lasts one frame
    QString loopLength;    ///< "10 seconds"; without a number a loop runs until it is stopped
};

constexpr double defaultImageRate = 25; ///< ffmpeg's, for a sequence without a rate

/// The path of the image of that number.
[[nodiscard]] QString imagePathOf(const QString& pathBeforeCounter, const ImagesRequest& images, qint64 number);
/// The numbers of the range whose images are there, in order. An end below the start takes the start image alone.
[[nodiscard]] std::vector<qint64> imageNumbers(const ImagesRequest& images);
/// The number of images that the sequence reads, those of the range that are there; at least one.
[[nodiscard]] qint64 imageCount(const ImagesRequest& images);
/// The seconds of an image time or a movie length as its menu writes it ("Disabled", "1 second", "0.5 seconds") or as
/// typed ("2", "1.5 s", "00:01:00"): 0 for none, and nothing for a text that is no such length or lies beyond the rule.
[[nodiscard]] std::optional<double> typedImageSeconds(const QString& text, const TypedRule& rule = typed::imageSeconds);

/// The length of the movie; 0 for a loop without an end.
[[nodiscard]] double movieSeconds(const ImagesRequest& images);

using BuildRequest = std::variant<ConversionRequest, PreviewRequest, ConcatMergeRequest, ComplexFilterMergeRequest,
                                  DvdRequest, ImagesRequest>;

} // namespace tovicut
