#pragma once

#include <QList>
#include <QStringList>

// Tiny media files in the scratch home. Each maker returns the file's path; the extension chooses the container.

namespace tovicut {

struct Clip {
    double seconds = 0.4;
    QString size = "64x48";
    QString rate = "25";
    QString picture = "testsrc2"; ///< A lavfi source, with filters behind it if need be; empty for no video
    QStringList sounds = {"sine=frequency=440:sample_rate=48000"}; ///< One lavfi source for each audio stream
    QStringList subtitleFiles;                                     ///< One subtitle stream for each
    QStringList options;                                           ///< Further output options
    double pictureStart = 0;    ///< Seconds after which the picture begins, as after a camera's start
    double soundStart = 0;      ///< The same for every sound
    double soundEndsEarly = 0;  ///< Seconds before the end of the picture at which every sound ends
    bool droppedFrames = false; ///< Every ninth frame is missing, as in a recording of variable frame rate
};

QString makeClip(const QString& name, const Clip& clip = {});
/// The arguments with which `makeClip` writes the clip, all but the output's name: its inputs, their maps and its
/// options.
QStringList clipArguments(const Clip& clip);

/// The same clip for every test of this build and this ffmpeg, made by the first that asks for it and kept beside the
/// test programs. It must not be changed.
QString sharedClip(const QString& name, const Clip& clip);

// Recordings as cameras and phones leave them.

/// A 1 s stream-copy cut of a phone's 30 fps 1280x720, whose AAC begins 9 ms late and lasts 1.003 s. For ".mp4".
Clip phoneCut();
/// MPEG-2 640x480 at 29.97 fps with MP2, both from 0.52 s on, the sound ending 0.1 s before the picture. For ".mpg".
Clip programStream();
/// 2 s of H.264 and AAC cut from a broadcast's transport stream, whose clock stands at 11.4 s at its start. For ".ts".
Clip transportStreamCut();
/// 30 fps nominal with every ninth frame missing, so that its average is 26.67 fps.
Clip variableRate(double seconds);
/// A camera's Theora and Vorbis at 44.1 kHz, on pages of 80 ms, whose sound's timestamps step back 0.1 s every eighth
/// packet: some forty times in 4 s. For ".ogv".
Clip jumpingSound(double seconds);
/// A camera's AVI of MJPEG at 30 fps and MP3 at 32 kHz whose header times its sound four chunks to an MP3 frame, while
/// each chunk holds a whole frame: its sound's packets come in bunches, each lasting 36 ms and the next one stamped 9
/// ms later, so that ffmpeg plays them over one another into a quarter of their length. `cutTo` keeps that share of its
/// bytes, as a copy that stopped.
QString makeBunchedSoundAvi(const QString& name, double seconds, double cutTo = 1);
/// The same camera's AVI with its header right, whose chunks of sound each hold two MP3 frames from `from` seconds on,
/// as a camera that fell behind wrote them: ffmpeg stamps each pair alike, and plays the sound from there bunched up.
/// `soundCodec` "mp2" makes them frames of MP2; a file not `indexed` has no index at its end, as a camera's that was
/// never finished.
QString makeLaterBunchedSoundAvi(const QString& name, double seconds, double from,
                                 const QString& soundCodec = "libmp3lame", bool indexed = true);
/// The same camera's AVI without an index, of `seconds` of a small picture and so of more chunks than a walk of them
/// reads, whose sound is bunched up from `from` seconds on.
QString makeLongLaterBunchedSoundAvi(const QString& name, double seconds, double from);
/// A transport stream of H.264 and AAC, each frame of its sound a packet of its own, or (".vob", ".mpg") a program
/// stream of MPEG-2 and MP2 in a DVD's packs, 160x120 at 25 fps, whose sound's headers are stamped by a clock that
/// goes at half its pace from `from` seconds on, a frame at a time: ffmpeg reads their packets stepping back or
/// standing still, and plays the sound from there bunched up.
QString makeStreamOfBunchedSound(const QString& name, double seconds, double from);
/// Two takes of `seconds` each, 160x120 at 25 fps, joined with `cat`, the second on the clock where the first ends,
/// less a frame of its sound, which steps back once there: a transport stream of H.264 and AAC, or (".vob", ".mpg") a
/// program stream of MPEG-2 and MP2.
QString makeTakesJoinedEndToEnd(const QString& name, double seconds);
/// A camera's AVI of 2 s of MJPEG and PCM whose sound's header begins it `seconds` after the picture, as a player
/// plays it: ffmpeg's muxer writes every stream of an AVI from 0.
QString makeAviWithLateSound(const QString& name, double seconds);
/// Two of a camera's takes of 3 s, 160x120 at 25 fps, joined with `cat` into one transport stream whose clock leaps 12
/// s between them: its clock claims 18 s, and it plays 6. ffmpeg mends that leap, where the line leaves its threshold
/// low enough. For ".ts".
QString makeTakesJoinedWithCat(const QString& name);
/// A camera's Ogg of 8.3 s: Theora at 29.97 fps from 0.033 s, 242 frames, and Vorbis in stereo at 48 kHz, 8.24 s of
/// it. Its first page holds the first 4.4 s of sound under a granule of 0.1 s, so that a reader stamps those packets
/// from -4.3 s on while ffprobe states the sound's start as 0; the later pages' granules fall behind their packets
/// and catch up again, so that the packets step back some fifty times, and the last claims 8.29 s. The sound is a
/// syllable's rhythm on a tone that rises every 2 s (`cameraOggTones`): an output that lost the opening lacks the
/// first, and one whose sound came 4 s early begins with the third. For ".ogv"; `size` may be small, since the shape
/// of the packets is the sound's.
Clip cameraOgg(const QString& size = "720x480");
/// An Ogg of a recorder that began to write part of the way in, 6.3 s of the camera's voice beside Theora at 25 fps,
/// each page's granule counting from 10 s on: ffmpeg stamps the first page of its FLAC, the first second of sound, from
/// 0, and the rest from 11 s on, and takes the leap for a clock begun again. Shared as "granule.ogv".
QString laterGranuleOgg();
/// Its tones in the order heard, 2 s each, and the last of them for the 0.24 s that follow.
inline const QList<double> cameraOggTones{300, 500, 700, 900};

/// Which picture of a program stream loses its times: a B-frame that the stream stamps with both the time at which it
/// is decoded and the later one at which it is shown, or one decoded as it is shown, which carries its showing time
/// alone.
enum class Untimed { DecodedAhead, ShownAsDecoded };

/// 2 s of a program stream of H.264 whose B-frames come in threes, one of them a reference, in which the header of one
/// B-frame's first packet is made to carry no time, as ffmpeg's muxer leaves a picture that begins where another does.
/// Each picture is larger than a pack, so that every other one keeps its own times.
QString makeProgramStreamWithUntimedPicture(const QString& name, Untimed untimed);
/// PAL's 720x576, shown at 16:9.
Clip anamorphicPal();

/// A picture of blue above red, for `Clip::picture`, so that one that comes out turned or flipped shows it.
inline const QString uprightPicture = "color=red,drawbox=x=0:y=0:w=iw:h=ih/2:color=blue:t=fill";

/// The clip as a phone leaves it when it is held upright: stored turned a quarter, with the rotation that shows it as
/// `clip` has it. `clip.size` is the size that it shows.
QString makeTurnedClip(const QString& name, Clip clip);

/// An SRT file with one cue.
QString makeSubtitles(const QString& name, const QString& text = "Hello", double from = 0, double to = 1);

/// A JPEG of `uprightPicture` as a camera stores it when it was held turned: `orientation` is its EXIF orientation, 1
/// (upright), 3 (half a turn), 6 or 8 (a quarter), and `width` by `height` the size in which it is shown.
QString makePhotograph(const QString& name, int orientation, int width = 64, int height = 36);

/// A picture of one colour.
QString makePicture(const QString& name, const QString& colour = "red", int width = 16, int height = 16);

/// Leaves the channels of a WAV without names, as a recorder of many tracks does: ffmpeg writes the usual layout of
/// their count into its channel mask, which this clears. False for a WAV without a mask.
bool clearChannelMask(const QString& path);

} // namespace tovicut
