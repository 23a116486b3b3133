#pragma once

#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// What a player makes of a file: its pictures and sounds decoded together by the ffmpeg under test, on one clock, each
// channel in the stream's own layout, each stream's start and length as the container's edit lists and offsets play
// them. The sweeps judge their rows by this, never by the line that wrote the file or by the program's own verdict, so
// nothing here knows of the program.

namespace tovicut {

struct ReadStream {
    int index = -1;
    QString kind; ///< "video", "audio", "subtitle", "data"...
    QString codec;
    int errors = 0;     ///< lines that the decoder complained in, over the whole stream
    double seconds = 0; ///< from the first decoded frame's start to the last one's end
    double start = 0;   ///< the first decoded frame's time, from the start of the file as it plays all its streams

    // Picture
    int width = 0;
    int height = 0;
    QString sar;
    QString dar;
    QString rate;
    int frames = 0;
    int distinct = 0; ///< different pictures among the frames: a picture that stands still counts once

    // Sound
    int channels = 0;
    QString layout;
    int sampleRate = 0;
    qint64 samples = 0;           ///< the decoded span in samples of the stream's rate
    std::vector<double> levelsDb; ///< each channel's RMS, -90 for silence
    /// With tones asked for: for each channel, the level in dB of each tone.
    std::vector<std::map<double, double>> tonesDb;
};

struct ReadBack {
    bool readable = false;
    QString error; ///< what ffprobe said where the file cannot be read
    QString format;
    double statedSeconds = 0; ///< the container's own claim, NaN where it makes none
    std::vector<ReadStream> streams;

    // One second decoded from the middle, as a player that is sent there.
    double seekAt = 0;
    int errorsAfterSeek = 0; ///< all the streams that a player picks, decoded together
    int seekExit = 0;
    std::optional<int> audioErrorsAfterSeek; ///< the sound alone, where the file holds any
    std::optional<int> videoErrorsAfterSeek; ///< the picture alone, where the file holds any
    /// The frames of each stream that decode in that second, by the numbering of the streams that a player picks.
    std::map<int, int> framesAfterSeek;

    [[nodiscard]] std::vector<const ReadStream*> ofKind(const QString& kind) const;
    /// Whether a player starting from the middle decodes without a complaint.
    [[nodiscard]] bool decodesAfterSeek() const { return seekExit == 0 && errorsAfterSeek == 0; }
};

/// Reads `path` back with the ffmpeg under test (or `ffmpeg`), with each of `tones` (Hz) measured in every channel.
/// TOVICUT_READBACK names another reader of the same output to take a second opinion from.
ReadBack readBack(const QString& path, const QList<double>& tones = {}, const QString& ffmpeg = {});

/// The arguments that pick a file's `track`-th sound for a decode of its own into ffmpeg's null output, timed as the
/// reader times it, from the start of the file as it plays all its streams. Decoded alone, the sound of a transport or
/// program stream (and on 7.1 of an Ogg) begins near 0, and a seek lands elsewhere in it; its pictures, copied beside
/// it, keep the file's clock at no decoder's cost.
QStringList soundOnFileClock(int track);

/// The first audio stream of a file, each channel in the order that the file stores it, whatever the names of its
/// layout: the sound is first decoded into channels without names, then read back.
struct StoredChannels {
    /// As the ffmpeg under test names it: "5.1(side)", "8 channels (FL+FR+...)"; "6 channels" where the file names
    /// none, whatever ffmpeg guesses of more than two.
    QString layout;
    ReadBack file;    ///< the file itself, without tones: its streams' errors and its decode after a seek
    ReadStream sound; ///< with each channel's level and tones; `channels` is 0 where the file holds no sound
};
StoredChannels readBackChannels(const QString& path, const QList<double>& tones, const QString& ffmpeg = {});

} // namespace tovicut
