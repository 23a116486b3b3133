#pragma once

#include <QList>
#include <QString>

#include <map>
#include <vector>

// What a player makes of a file: every stream decoded on its own, as ../shared/readback reads it. The sweeps judge
// their rows by this, never by the line that wrote the file or by the program's own verdict.

namespace tovicut {

struct ReadStream {
    int index = -1;
    QString kind; ///< "video", "audio", "subtitle", "data"...
    QString codec;
    int errors = 0;     ///< lines that the decoder complained in, over the whole stream
    double seconds = 0; ///< from the first decoded frame's start to the last one's end
    double start = 0;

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
    double seekAt = 0;
    int errorsAfterSeek = 0; ///< decoding errors over one second from the middle
    int seekExit = 0;

    [[nodiscard]] std::vector<const ReadStream*> ofKind(const QString& kind) const;
    /// Whether a player starting from the middle decodes without a complaint.
    [[nodiscard]] bool decodesAfterSeek() const { return seekExit == 0 && errorsAfterSeek == 0; }
};

/// Reads `path` back with the ffmpeg under test (or `ffmpeg`), with each of `tones` (Hz) measured in every channel.
ReadBack readBack(const QString& path, const QList<double>& tones = {}, const QString& ffmpeg = {});

/// The first audio stream of a file, each channel in the order that the file stores it. The reader decodes a stream to
/// as many channels of the usual layout of that count, which folds a layout of an order of its own or with speakers
/// above into that usual one; so the sound is first decoded into channels without names, then read back.
struct StoredChannels {
    /// As the ffmpeg under test names it: "5.1(side)", "8 channels (FL+FR+...)"; "6 channels" where the file names
    /// none, whatever ffmpeg guesses of more than two.
    QString layout;
    ReadBack file;    ///< the file itself, without tones: its streams' errors and its decode after a seek
    ReadStream sound; ///< with each channel's level and tones; `channels` is 0 where the file holds no sound
};
StoredChannels readBackChannels(const QString& path, const QList<double>& tones, const QString& ffmpeg = {});

/// The reader itself: TOVICUT_READBACK, or readback in the shared folder beside the source tree.
QString readBackProgram();

} // namespace tovicut
