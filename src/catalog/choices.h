#pragma once

#include "model/batch_object.h"

#include <QStringList>

// Choices that change more of a job than one field. Each writes the records; the caller then shows and announces them.
// Those about the video do nothing to a job without video. Every other choice of the video and audio pages, the audio
// codec included, is stored as it is.

namespace tovicut {

/// Stores the codec with its defaults, which include those of one audio stream: `audioStream`, or the first when the
/// job has no such stream.
void chooseVideoCodec(batchObject& job, const QString& codec, int audioStream = 0);

/// A row of `Menus::sizes`. Sets the width, height and aspect, and for DV and DNxHD what the size demands.
void chooseSize(batchObject& job, const QString& size);

/// A row of `Menus::frameRates`. DNxHD's bitrate and a VOB's target type follow it.
void chooseFrameRate(batchObject& job, const QString& frameRate);

/// A row of the pixel format menu. DNxHD's bitrate follows its depth.
void choosePixelFormat(batchObject& job, const QString& pixelFormat);

/// A row of the bitrate mode menu: see `VideoObject::bitratePreset`.
void chooseBitrateMode(batchObject& job, int mode);

/// A typed width. Under a fixed aspect ratio the height follows it. "0" is not stored.
void enterWidth(batchObject& job, const QString& width);
void enterHeight(batchObject& job, const QString& height);

/// The rows that `VideoObject::aspectratio` counts.
[[nodiscard]] QStringList aspectRatioRows();

/// Gives a job a stream with its container's default codec, or with MOV's for an audio format. False, with the job
/// unchanged, when it has video already.
bool addVideoStream(batchObject& job);

/// A first stream gets the defaults of the job's container and video codec; a further one copies the last, without its
/// external file. False, with the job unchanged, when the container holds no sound.
bool addAudioStream(JobSettings& job);

} // namespace tovicut
