#pragma once

#include <QString>

#include <optional>

// What the lines of ffmpeg's console say. Each function takes one whole line, as `ChildProcess` delivers them.

namespace tovicut {

/// A value that ffmpeg leaves out or does not know yet is 0.
struct ProgressLine {
    qint64 frame = 0;
    double seconds = 0;
    qint64 kilobytes = 0;
    std::optional<int> quality; ///< Only lines about video have one

    bool operator==(const ProgressLine&) const = default;
};

[[nodiscard]] std::optional<ProgressLine> parseProgressLine(const QString& line);

/// "1.95 MB   (19.53 MB)": the size so far, and the size that the whole of `totalSeconds` will have at this rate.
[[nodiscard]] QString sizeWithEstimate(qint64 bytes, double seconds, double totalSeconds);

/// Spots the failures that ffmpeg reports without always exiting with an error.
class ErrorWatch {
public:
    void read(const QString& line);

    [[nodiscard]] bool hasError() const { return m_hasError || (m_sawInvalidValue && m_sawForOption); }
    /// No failure in a pass that only gathers statistics.
    [[nodiscard]] bool wroteNothing() const { return m_sawEmptyOutput || m_progressIsZero; }
    /// The first line that tells of a source that ends before its index says, or that cannot be decoded; ffmpeg goes
    /// on after it and exits as if all were well.
    [[nodiscard]] const QString& damage() const { return m_damage; }
    /// ffmpeg has guessed the length of a source from its bitrate, and the guess may be far off either way.
    [[nodiscard]] bool guessedLength() const { return m_guessedLength; }
    /// The system's words for why the last write failed, such as "No space left on device"; ffmpeg says them well
    /// above its last line.
    [[nodiscard]] const QString& refusal() const { return m_refusal; }

private:
    bool m_hasError = false;
    bool m_sawInvalidValue = false;
    bool m_sawForOption = false;
    bool m_sawEmptyOutput = false;
    bool m_progressIsZero = false;
    bool m_guessedLength = false;
    QString m_damage;
    QString m_refusal;
};

/// What ffmpeg says at the end of a run of what it has written: its last progress line and its summary.
class WrittenAmount {
public:
    void read(const QString& line);

    /// How far the written streams reach, from where the output begins. None when no line told it.
    [[nodiscard]] std::optional<double> seconds() const { return m_seconds; }
    /// The video and the sound together. None when ffmpeg has given no summary.
    [[nodiscard]] std::optional<qint64> kilobytes() const { return m_kilobytes; }

private:
    std::optional<double> m_seconds;
    std::optional<qint64> m_kilobytes;
};

/// "crop=160:80:0:20" for a line of the crop scan, or an empty text when that line found no picture.
[[nodiscard]] std::optional<QString> parseCropLine(const QString& line);

/// The loudest sample in dB, for the line of the loudness scan that reports it.
[[nodiscard]] std::optional<double> parsePeakLine(const QString& line);

} // namespace tovicut
