#pragma once

#include "commandline/state/build_state.h"

// The families of advanced options, in the order in which they stand on a line. All need a job with video.

namespace tovicut {

/// Options of the source's input.
[[nodiscard]] QStringList decoderOptions(const BuildState& build);
/// Has the decoder hand over its motion vectors, and draws them before any other filter moves the picture.
void showMotionVectors(BuildState& build);

/// For the preset menus of x264 and x265.
[[nodiscard]] QStringList speedPresets();

[[nodiscard]] QStringList proresOptions(const BuildState& build);
[[nodiscard]] QStringList h264Options(const BuildState& build);
[[nodiscard]] QStringList h265Options(const BuildState& build);
/// Entries for `BuildState::x265Params`.
[[nodiscard]] QStringList h265Parameters(const BuildState& build);

/// Entropy coding, motion search and the description of the colours.
[[nodiscard]] QStringList encoderCoreOptions(const BuildState& build);
/// From version 7 on ffmpeg takes the primaries and the transfer from the frames, whatever the options say.
void tagColours(BuildState& build);
/// The field order is told on the pictures themselves: from version 7 on "-top" reaches the container alone, whose
/// word then disagrees with the pictures'.
void markFieldOrder(BuildState& build);
/// For VP9 too.
[[nodiscard]] QStringList vp8Options(const BuildState& build);
/// Says what VP8 makes of a speed outside what its time to spend takes.
void noteVp8Speed(BuildState& build);

/// B-frames, reference frames and how the kinds of frames share the bits.
[[nodiscard]] QStringList frameOptions(const BuildState& build);
/// The B-frames that the encoder is asked for: the page's, or none from x264 or x265 into a container that keeps no
/// time at which a frame is shown.
[[nodiscard]] QString bFrameCount(const BuildState& build);
/// Whether the line asks the encoder for B-frames, on the page or in the user's own options.
[[nodiscard]] bool asksForBFrames(const BuildState& build);

/// The encoders' switches, the scaler and prediction.
[[nodiscard]] QStringList codecFlagOptions(const BuildState& build);
[[nodiscard]] QStringList gopOptions(const BuildState& build);
/// x264 holds the least GOP length to half the GOP length and one, and the job says so.
void noteLeastGopLength(BuildState& build);
[[nodiscard]] QStringList quantizerOptions(const BuildState& build);
/// x264 takes a step between quantizers beyond its coarsest one as that, and the job says so.
void noteQuantizerStep(BuildState& build);
/// x264 codes no more slices than rows of macroblocks, and the job says so.
void noteSliceCount(BuildState& build);

/// All that a copied video gets too: the transport stream, timestamps, the timecode and threads.
[[nodiscard]] QStringList muxerOptions(const BuildState& build);

} // namespace tovicut
