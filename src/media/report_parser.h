#pragma once

#include "model/source_info.h"

#include <optional>

namespace tovicut {

/// What "ffmpeg -i FILE" has printed about a file. `Filesize` stays empty, since the report does not tell it.
[[nodiscard]] SourceInfo parseReport(const QString& report);

/// The part of what ffmpeg printed that reports its input `index`: it ends where the next input's begins, or where
/// ffmpeg begins to tell of its outputs, whose streams would pass for more of the input's.
[[nodiscard]] QString reportOfInput(const QString& text, int index);

/// The parameters of the video's codec, from the list of checksums of its first packet: "47 0x424c0fd4".
[[nodiscard]] QString codecParametersIn(const QString& checksums);

/// How many frames a second the video's packets in the list of checksums follow one another at, over the time that
/// their decoding spans; 0 where it holds fewer than three.
[[nodiscard]] double pictureRateIn(const QString& checksums);

/// Whether the video's packets in the list of checksums are decoded ahead of the times at which they are shown, as
/// B-frames are: a packet shown later than it is decoded.
[[nodiscard]] bool pictureDecodesAheadIn(const QString& checksums);
/// The seconds between the first two key frames of the picture in the checksums; none where they hold one at most.
[[nodiscard]] std::optional<double> keyPictureSecondsIn(const QString& checksums);

/// Whether the video's packets in the list of checksums are each shown at the time at which they are decoded, as a
/// picture without B-frames is: every packet's two times known and the same. AVI keeps no showing times, and its reader
/// gives a packet its decoding time as such only where the picture is shown in that order; of one decoded ahead it
/// gives none. False where the list holds no packet of a video.
[[nodiscard]] bool pictureShownAsDecodedIn(const QString& checksums);
/// Whether each packet of the video in ffmpeg's checksums is larger than a program stream's pack of 2048 bytes. A
/// program stream stamps a pack with the time of the first picture that begins in it: of smaller pictures, which share
/// a pack, all but the first are left without a time of their own.
[[nodiscard]] bool pictureLargerThanPacksIn(const QString& checksums);
/// Whether each packet of the video in ffmpeg's checksums is shown at a time of its own, where a packet without a
/// showing time is shown at its decoding time, as a muxer that needs one gives it. A program stream leaves a picture
/// without a time where the picture begins in a pack that another's time holds, or its start straddles two packs; a
/// copy of it is whole where its decoding time is that picture's place, at or after the first picture's showing time.
/// False where the list holds no packet of a video with a showing time.
[[nodiscard]] bool pictureTimesOwnIn(const QString& checksums);
/// Whether a packet of the video in ffmpeg's checksums that has no showing time belongs elsewhere than at its decoding
/// time, as a B-frame decoded ahead of its showing does: that time is another packet's, or none. A muxer that needs a
/// showing time of every packet stops at such a one, and one that takes its decoding time shows it in another's place.
[[nodiscard]] bool pictureTimesLostIn(const QString& checksums);
/// The same, of a decoding time that is another packet's showing time, or none: a muxer that shows such a packet at its
/// decoding time shows two pictures at one time. One before the first picture's showing time is not counted, as an edit
/// hides it at the start.
[[nodiscard]] bool pictureTimesTakenIn(const QString& checksums);

/// How long the picture lasts, from the start of the earliest stream, where the packets in the list of checksums of the
/// file's first `copiedSeconds` end well before the sound's, which go on to the end of them: a picture shorter than
/// that beside a longer sound. Nothing where both go on, or either is missing.
[[nodiscard]] std::optional<double> shortPictureIn(const QString& checksums, double copiedSeconds);

/// Whether a picture's frames, counted at `counted` a second, come at a rate of their own in the place of the `stated`
/// one: a stream that skips a frame now and then keeps its stated rate, and only a rate well below it is its own.
[[nodiscard]] bool countedRateReplaces(double counted, double stated);

/// The picture's frames a second as its first packets in the list of checksums come, where the report of its stream
/// line states for the average no more than the step of its clock ("60 fps, 60 tbr") and the packets come well below
/// that: a transport stream carries no average, and a phone records 30 frames a second on a clock of 60, as each
/// version of ffmpeg guesses 60 for. 0 where the stated average holds.
[[nodiscard]] double countedFrameRateOf(const QString& videoLine, const QString& checksums);

/// Whether the first sound stream's timestamps may not follow its samples: ffmpeg had to move them forward as it copied
/// it into the checksums, its packets come in bunches, each lasting well past the next one's start, or the file is an
/// Ogg. `text` is what ffmpeg said, `checksums` what it wrote.
[[nodiscard]] bool soundNeedsStampingIn(const QString& text, const QString& checksums);
/// The same where ffmpeg had to move them forward: they step back in time within the first seconds. So do those whose
/// first packet is stamped well before the file's clock begins, whose later ones have to step back to meet it.
[[nodiscard]] bool soundStepsBackIn(const QString& text, const QString& checksums);
/// Of the checksums of a whole file's first sound, whether ffmpeg plays it bunched up: how many of its packets it had
/// to stamp no later than the one before (see `isBunched`). Nothing where they hold no sound.
[[nodiscard]] std::optional<bool> soundBunchedIn(const QString& checksums);

/// An output stream whose timestamps ffmpeg moved forward past the one before, as it does where a source's timestamps
/// step back in time.
struct PushedStream {
    int index = 0;        ///< Of the stream in its output: 1 for "0:1"
    bool isSound = false; ///< The line names it as sound, as ffmpeg 7 does; ffmpeg 5 names any stream by its number
};

/// Where a line of ffmpeg's tells of such a stream.
[[nodiscard]] std::optional<PushedStream> streamPushedForward(const QString& line);

/// Whether there is a video or an audio stream.
[[nodiscard]] bool isMedia(const SourceInfo& source);

} // namespace tovicut
