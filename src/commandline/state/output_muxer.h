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
/// The muxer as its copies of sound were measured: "m2ts" for the transport stream's in its Blu-ray mode, in which
/// ffmpeg writes a file named .m2ts or one whose job asks for that mode, and which marks some kinds of sound as
/// Blu-ray's own. The muxer itself for any other.
[[nodiscard]] QString soundCopyMuxerOf(const JobSettings& job, const QString& muxer);
/// How many samples the muxer writes its sound in blocks of, the last filled with silence, so that a sound runs on past
/// its end by up to one block: GXF's 32768, which no line can end sooner. 0 for a muxer that writes each packet as the
/// encoder made it.
[[nodiscard]] int soundBlockSamplesOf(const QString& muxer);
/// Whether the MP3 muxer's header would have a player skip sound of a copy of the codec ("MP3", "mp3 (mp3float)") read
/// by the reader of `inputFormat` ("matroska,webm"). The muxer takes the encoder's delay for its header from the first
/// packet that tells of samples to skip, and a packet of Matroska's that tells only of the padding at its end, as the
/// last one of an MP3 that ffmpeg wrote into Matroska does, gives it a delay below 0: the header then has a player skip
/// 4096 samples at the start, 62 ms of the sound past the encoder's delay of 23 ms, on both versions, a join of such
/// files too. Without that header ("-write_xing 0") the copy plays every sample of its source, the encoder's delay and
/// padding as the silence that they are; a player then tells the length of a sound of variable bitrate from its first
/// frames, which a sound cut short is worse than.
[[nodiscard]] bool copyLosesMp3Start(const QString& muxer, const QString& codec, const QString& inputFormat);
/// Whether the muxer keeps no time at which a frame is shown, only the order in which the frames are decoded, as AVI:
/// a picture of B-frames, each shown after frames that follow it in the file, then plays late beside the sound by the
/// frames that they hold back beyond the one that a decoder holds: one more for x264's and x265's.
[[nodiscard]] bool keepsNoShowingTimes(const QString& muxer);
/// Whether a player times the muxer's frames by the order in which they decode, as AVI and ASF have it: a decoder that
/// holds each frame back until the next arrives then shows the picture a frame behind its sound. GXF's are timed so
/// too, but there the times at which the frames are shown move where its reader lands after a seek, in blocks of sound
/// of 0.68 s: its sound would then begin 0.15 s later on average, and a seek into its last block would find none. Its
/// picture stays a frame late.
[[nodiscard]] bool timesFramesByDecoding(const QString& muxer);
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
