#pragma once

#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <vector>

// What a media file really holds, by the word of ffprobe and ffmpeg.

namespace tovicut {

/// One stream or the container, with the field names of ffprobe: "codec_name", "width", "format_name"...
class ProbedFields {
public:
    explicit ProbedFields(QJsonObject fields = {}) : m_fields(std::move(fields)) {}

    /// Empty for a field that is missing.
    QString operator[](const QString& name) const;
    QString tag(const QString& name) const;
    /// The turn that a player gives the picture, in degrees; 0 where the file names none.
    int rotation() const;

private:
    QJsonObject m_fields;
};

struct ProbedFile {
    ProbedFields format;
    std::vector<ProbedFields> video;
    std::vector<ProbedFields> audio;
    std::vector<ProbedFields> subtitles;
    double seconds = 0;

    /// The codecs of the video, audio and subtitle streams, in that order: "h264 aac".
    QString codecs() const;
    /// "64x48"
    QString size() const;
};

/// A file that cannot be read has no streams.
ProbedFile ffprobe(const QString& path);

/// How far the video and sound packets reach from the first of them, in seconds: what a player plays, whatever the
/// container says of its length. `kind` ("video" or "audio") counts the packets of that kind alone.
double packetSeconds(const QString& path, const QString& kind = {});

/// The same of all of them, of the video and of the sound, read at once.
struct PacketSpans {
    double all = 0;
    double video = 0;
    double audio = 0;
};
PacketSpans packetSpans(const QString& path);

/// Whether the video and audio decode to their end without a complaint.
bool decodesCleanly(const QString& path);

QImage frameAt(const QString& path, double seconds);

/// The frames of the first video stream with those numbers, counted from 0, from one run of ffmpeg.
std::vector<QImage> framesNumbered(const QString& path, const std::vector<int>& numbers);

/// Where the picture lies in the frame: all that is not the black of bars.
QRect pictureIn(const QImage& frame);

/// Whether a picture made of `uprightPicture` shows blue above red.
bool isUpright(const QImage& frame, const QRect& picture);

/// When each frame of the first video stream is shown, in seconds.
std::vector<double> frameTimes(const QString& path);

struct Cue {
    double start = 0;
    double end = 0;
};

/// The cues of the first subtitle stream. MP4 ends a cue with a packet of its own, which is left out.
std::vector<Cue> cuesOf(const QString& path);

/// When the sound of the first audio stream sets in after a silence of a tenth of a second or more, in seconds.
std::vector<double> soundOnsets(const QString& path);

/// When the `index`-th sound of a file is first heard, in seconds of the file: where a silence from its first sample at
/// `start` ends, or `start` where it begins with a sound. A lossy encoder smears a little of a sound that sets in into
/// the moments before, 60 dB and more below it.
double firstHeard(const QString& path, int index, double start);

/// "30000/1001" as a number; 0 where it tells none.
double rateOf(const QString& fraction);

/// The loudest sample, in dB below full scale, behind the audio filters `before`.
double peakVolume(const QString& path, const QString& before = "anull");

/// The first audio stream of a file, decoded: its layout as ffmpeg names it ("5.1(side)", "16 channels") and the
/// samples of each channel. No channels where it cannot be read.
struct DecodedSound {
    QString layout;
    bool layoutGuessed = false; ///< The file names no layout, and ffmpeg guessed `layout` of the count
    int rate = 0;
    std::vector<std::vector<float>> channels;
};
DecodedSound decodedSound(const QString& path);

/// The amplitude of a tone of `pitch` Hz in a channel's samples from `from` to `to` seconds, counted by the samples
/// rather than by timestamps, which some muxers write wrong.
double toneAmplitude(const std::vector<float>& samples, int rate, double pitch, double from, double to);

} // namespace tovicut
