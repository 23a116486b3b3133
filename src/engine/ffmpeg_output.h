#pragma once

#include "media/report_parser.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// What the lines of ffmpeg's console say. Each function takes one whole line, as `ChildProcess` delivers them, and
// makes a text of its own only of what it keeps: ffmpeg may print many thousands of lines a second.

namespace tovicut {

/// A value that ffmpeg leaves out or does not know yet is 0.
struct ProgressLine {
    qint64 frame = 0;
    double seconds = 0;
    qint64 kilobytes = 0;
    std::optional<int> quality; ///< Only lines about video have one

    bool operator==(const ProgressLine&) const = default;
};

[[nodiscard]] std::optional<ProgressLine> parseProgressLine(QStringView line);

/// "1.95 MB   (19.53 MB)": the size so far, and the size that the whole of `totalSeconds` will have at this rate.
[[nodiscard]] QString sizeWithEstimate(qint64 bytes, double seconds, double totalSeconds);

/// The number of the input whose report the line begins, where ffmpeg takes its length from its first and last
/// timestamps, as for MPEG, MPEG TS and Ogg, which jump where recordings were joined or a clock restarted.
[[nodiscard]] std::optional<int> timedInputOf(QStringView line);
[[nodiscard]] inline bool opensTimedInput(QStringView line)
{
    return timedInputOf(line).has_value();
}

/// A phrase that `ErrorWatch` looks for in every line, anywhere in it or only at its end.
struct WatchedPhrase {
    QByteArray words;
    bool atEnd = false;
};

/// Every phrase that `ErrorWatch` looks for, so that a benchmark can make ffmpeg repeat each.
[[nodiscard]] std::vector<WatchedPhrase> watchedPhrases();

/// Spots the failures that ffmpeg reports without always exiting with an error.
class ErrorWatch {
public:
    void read(QStringView line);

    [[nodiscard]] bool hasError() const { return m_hasError || (m_sawInvalidValue && m_sawForOption); }
    /// No failure in a pass that only gathers statistics.
    [[nodiscard]] bool wroteNothing() const { return m_sawEmptyOutput || m_progressIsZero; }
    /// ffmpeg said that the output is empty.
    [[nodiscard]] bool saidOutputIsEmpty() const { return m_sawEmptyOutput; }
    /// The last progress line shows that nothing was written yet: ffmpeg 5 calls no file empty that has a header, but
    /// its last progress line shows it. A run killed before its second progress line shows the same of a file that it
    /// may have written whole.
    [[nodiscard]] bool progressShowsNothing() const { return m_progressIsZero; }
    /// The first line that tells of a source that ends before its index says, or that cannot be decoded; ffmpeg goes
    /// on after it and exits as if all were well.
    [[nodiscard]] const QString& damage() const { return m_damage; }
    /// ffmpeg has guessed the length of a source from its bitrate or its timestamps, and the guess may be far off
    /// either way.
    [[nodiscard]] bool guessedLength() const { return m_guessedLength; }
    /// The inputs, by number, whose length ffmpeg took from the span of their timestamps (`timedInputOf`).
    [[nodiscard]] const std::vector<int>& timedInputs() const { return m_timedInputs; }
    /// The first input is an MP3 whose bytes are as many as its header counts: nothing was cut from it, whatever length
    /// the header's count of frames claims.
    [[nodiscard]] bool firstInputIsWholeMp3() const { return m_firstInputIsWholeMp3; }
    /// The system's words for why the last write failed, such as "No space left on device"; ffmpeg says them well
    /// above its last line.
    [[nodiscard]] const QString& refusal() const { return m_refusal; }
    /// The packets of the sources that ffmpeg 5 could not decode, and the stream of the first of them: "#0:1".
    [[nodiscard]] int undecodedPackets() const { return m_undecodedPackets; }
    [[nodiscard]] const QString& undecodedStream() const { return m_undecodedStream; }
    /// The output streams whose timestamps ffmpeg moved forward past the one before, and how many packets of each.
    struct PushedPackets {
        PushedStream stream;
        qint64 count = 0;
    };
    [[nodiscard]] const std::vector<PushedPackets>& pushedStreams() const { return m_pushedStreams; }
    /// The frames that an audio encoder took that began before the one before them had ended.
    [[nodiscard]] qint64 soundQueuedBackward() const { return m_soundQueuedBackward; }
    /// A muxer was handed packets without the time at which they are shown, and showed them at their decoding time.
    [[nodiscard]] bool madeUpShowingTimes() const { return m_madeUpShowingTimes; }

private:
    bool m_hasError = false;
    bool m_sawInvalidValue = false;
    bool m_sawForOption = false;
    bool m_sawEmptyOutput = false;
    bool m_progressIsZero = false;
    bool m_guessedLength = false;
    std::vector<int> m_timedInputs;
    /// ffmpeg warned, as it opened the input that it opens now, that its bytes are not as many as its header counts.
    bool m_mp3BytesUnlikeHeader = false;
    bool m_firstInputIsWholeMp3 = false;
    QString m_damage;
    QString m_refusal;
    int m_undecodedPackets = 0;
    QString m_undecodedStream;
    std::vector<PushedPackets> m_pushedStreams;
    qint64 m_soundQueuedBackward = 0;
    bool m_madeUpShowingTimes = false;
    /// The line read last, and what it was found to hold.
    struct SearchedLine {
        QString words;
        std::uint64_t found = 0;
        const char* refusal = nullptr;
        std::optional<PushedStream> pushed;
    };
    SearchedLine m_lastLine;
};

/// What ffmpeg says of each stream of one file as a run ends, when it logs at the verbose level.
struct StreamCount {
    QString type;       ///< "video", "audio", "subtitle"
    qint64 packets = 0; ///< Read from an input, or muxed into an output
    qint64 bytes = 0;
    std::optional<qint64> frames;  ///< Decoded or encoded; none for a copied stream
    std::optional<qint64> samples; ///< The same, for sound
    /// Of a source's stream, as the report of the input tells it: frames a second on average, or samples a second. Of
    /// an output's sound, the samples a second that ffmpeg's report of the output tells it chose.
    double rate = 0;

    /// How long the frames or samples that went through a decoder or an encoder last at `rate`; none where that is
    /// not known.
    [[nodiscard]] std::optional<double> seconds(double rateOfStream) const;
};

struct FileCount {
    std::vector<StreamCount> streams; ///< In the order of the file's streams
    qint64 bytes = 0;                 ///< Of the packets of all its streams together
};

/// The statistics that ffmpeg 5 and 7 print alike at the end of a run at the verbose level: the packets and bytes read
/// from each stream of each input and muxed into each stream of each output, with the frames and samples that went
/// through a decoder or an encoder, and the bytes that each file of its own was written. Fed one line at a time,
/// without the level that `withoutLevel` takes off.
class EndStatistics {
public:
    void read(QStringView line);

    [[nodiscard]] const FileCount* input(int index) const { return fileAt(m_inputs, index); }
    [[nodiscard]] const FileCount* output(int index) const { return fileAt(m_outputs, index); }
    [[nodiscard]] int outputCount() const { return static_cast<int>(m_outputs.size()); }
    /// Each "bytes written" in the order in which ffmpeg closed its files: one for each output of its own.
    [[nodiscard]] const std::vector<qint64>& bytesWritten() const { return m_bytesWritten; }
    /// The seeks within each file of `bytesWritten`, after which the file may be smaller than what was written.
    [[nodiscard]] const std::vector<qint64>& seeks() const { return m_seeks; }
    /// Each "bytes read", one for each file that ffmpeg opened to read, of its own or through a filter.
    [[nodiscard]] const std::vector<qint64>& bytesRead() const { return m_bytesRead; }
    /// The input stream that each output stream was copied or decoded from, where ffmpeg mapped it directly.
    [[nodiscard]] std::optional<std::pair<int, int>> sourceOf(int output, int stream) const;
    /// The frames that the last progress line says were repeated to keep a constant rate.
    [[nodiscard]] qint64 duplicatedFrames() const { return m_duplicated; }
    [[nodiscard]] qint64 droppedFrames() const { return m_dropped; }

    /// Counts the frames of input `index`'s pictures at `rate` where ffmpeg's report of them states a rate well above
    /// it, as it states a transport stream's clock's step for its average.
    void countPicturesOfInputAt(int index, double rate);
    /// Of a line that writes many outputs, keeps the counts of the one that ffmpeg's report names `path` alone, as its
    /// output 0: each output is held to its own counts. The bytes written stay those of every file.
    void keepOutputNamed(const QString& path);

private:
    static const FileCount* fileAt(const std::vector<FileCount>& files, int index);

    static StreamCount* streamAt(std::vector<FileCount>& files, unsigned file, unsigned index);

    std::vector<FileCount> m_inputs;
    std::vector<FileCount> m_outputs;
    bool m_readsInputReport = false;
    bool m_readsOutputReport = false;
    std::map<std::pair<int, int>, double> m_reportedRates; ///< Of each output's sound, by file and stream
    std::map<int, QString> m_outputNames;                  ///< Each output's file, as ffmpeg's report names it
    std::vector<qint64> m_bytesWritten;
    std::vector<qint64> m_seeks;
    std::vector<qint64> m_bytesRead;
    std::map<std::pair<int, int>, std::pair<int, int>> m_sources;
    qint64 m_duplicated = 0;
    qint64 m_dropped = 0;
};

/// A line of ffmpeg's console, seen without the level that "-v level+..." writes between the names of ffmpeg's parts
/// that said it and its text: "[mp4 @ 0x1] [warning] late" is "[mp4 @ 0x1] " and "late".
struct LoggedLine {
    QStringView speakers; ///< Empty where the line has no level: its text is then the whole line
    QStringView text;
    bool isVerbose = false; ///< Said at the verbose level or below, which the user did not ask to see

    /// The line as ffmpeg writes it without levels, in `room` where the level stood between its parts.
    [[nodiscard]] QStringView whole(QString& room) const;
};

/// Finds the "[info] " or "[verbose] " of a line, which the views of the result leave out.
[[nodiscard]] LoggedLine withoutLevel(QStringView line);

/// The options that make ffmpeg tell what it read and wrote, and the level of each line.
[[nodiscard]] QStringList statisticsOptions();

/// Turns the text of an ffmpeg that logs with its levels into what the user would have seen at the usual level, plus
/// the statistics of what it read and wrote. Text is held back only until the end of its line.
class ConsoleLevels {
public:
    [[nodiscard]] QString shown(const QString& text);
    /// What is left of an unfinished last line.
    [[nodiscard]] QString rest();

private:
    QString m_unfinished;
};

/// "crop=160:80:0:20" for a line of the crop scan, or an empty text when that line found no picture.
[[nodiscard]] std::optional<QString> parseCropLine(QStringView line);

/// The loudest sample in dB, for the line of the loudness scan that reports it.
[[nodiscard]] std::optional<double> parsePeakLine(QStringView line);

} // namespace tovicut
