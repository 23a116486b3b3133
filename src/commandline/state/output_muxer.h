#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The muxer that ffmpeg picks for a file's extension when no "-f" names one; both versions pick the same. Empty for an
/// extension that it is not known for.
[[nodiscard]] QString muxerForFile(const QString& file);
/// The muxer that a "-f" of the builder's names for the main output; empty where the extension chooses.
[[nodiscard]] QString forcedMuxerOf(const JobSettings& job);
/// The muxer of the main output: a target's, the container's own, or the one that its extension chooses.
[[nodiscard]] QString outputMuxerOf(const BuildState& build);
/// The same for a job that has not been built, whose output has its extension.
[[nodiscard]] QString outputMuxerOf(const JobSettings& job);
/// How many samples the muxer writes its sound in blocks of, the last filled with silence, so that a sound runs on past
/// its end by up to one block: GXF's 32768, which no line can end sooner. 0 for a muxer that writes each packet as the
/// encoder made it.
[[nodiscard]] int soundBlockSamplesOf(const QString& muxer);
/// Whether the muxer keeps no time at which a frame is shown, only the order in which the frames are decoded, as AVI:
/// a picture of B-frames, each shown after frames that follow it in the file, then plays late beside the sound by the
/// frames that they hold back, 80 ms and more for x264's.
[[nodiscard]] bool keepsNoShowingTimes(const QString& muxer);
/// Whether a player finds a place in the muxer's files by the times of their packets alone, with no index of their key
/// frames, as in a program or transport stream: it shows the picture from the next key frame on, and of a frame whose
/// references lie before the place, what its decoder makes up.
[[nodiscard]] bool isSoughtByPacketTimes(const QString& muxer);
/// Whether the builder places the key frames itself: for x264 and x265, whose own GOP is 250 frames and x265's open,
/// in a muxer that `isSoughtByPacketTimes`, where the job leaves the GOP length to the encoder. It then writes a closed
/// GOP each half second, as discs and broadcasts hold them.
[[nodiscard]] bool placesKeyFramesForSeeking(const QString& muxer, const QString& encoder,
                                             const AdvancedObject& advanced);

} // namespace tovicut
