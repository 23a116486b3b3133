#pragma once

#include "model/run_plan.h"

#include <QStringList>

#include <vector>

// A stored line is the quoted text of ffmpeg's arguments, with placeholders for what is known only during the run. A
// placeholder counts only outside quotes. Every word with a "*" is stored in quotes, so no path or title can be one.

namespace tovicut {

/// What the steps before a plan's lines have found.
struct ScanResults {
    QString crop;    ///< "crop=W:H:X:Y"; empty when none was found
    double gain = 0; ///< Decibels; only a gain above 0 is applied
    bool subtitleExtractionFailed = false;
};

/// The arguments for one of the plan's lines, as built or as the user has edited it.
[[nodiscard]] QStringList argumentsOf(const QString& line, const RunPlan& plan, const ScanResults& scans = {});

/// An option of a line, with its value where it takes one.
struct LineOption {
    QString name; ///< "-c:v"
    QString value;

    bool operator==(const LineOption&) const = default;
};

/// A file that ffmpeg writes by a line, and the options before it that are its own: ffmpeg takes each option for the
/// file that follows it, so that the first file's options hold the inputs as well.
struct LineFile {
    QString name;
    std::vector<LineOption> options;
};

/// The files that ffmpeg writes by `arguments`, in their order.
[[nodiscard]] std::vector<LineFile> filesOf(const QStringList& arguments);

/// What ffmpeg writes by `arguments`, in their order: each word that is neither an option nor an option's value, as a
/// file, "-" or a protocol's address.
[[nodiscard]] QStringList outputsOf(const QStringList& arguments);

/// The arguments that turn source number `index` of a DVD plan into its VOB file.
[[nodiscard]] QStringList dvdArgumentsOf(const RunPlan& plan, qsizetype index, const ScanResults& scans = {});

// For the builders: the filters that the scans will decide. Each may stand wherever a filter may.
[[nodiscard]] QString detectedCropFilter();
[[nodiscard]] QString detectedGainFilter();
/// The stream of a DVD line that each source fills with its own sound, or with its silence.
[[nodiscard]] QString dvdSoundStream();
/// The filter that each source's sound of a disc begins with, which `RunPlan::VOBSoundStamps` holds.
[[nodiscard]] QString dvdSoundStamp();
/// The filter that each source's sound of a disc ends with, which `RunPlan::VOBSoundShapes` holds.
[[nodiscard]] QString dvdSoundShape();
/// The moment of a DVD line that lies `before` seconds before the end of each source, which each fills with its own:
/// a fade out ends with each title. It stands for a number where a filter's option takes one.
[[nodiscard]] QString dvdSourceEndLess(double before);

/// The stored form of a line's words.
[[nodiscard]] QString storedLine(const QStringList& words);

/// The stored form of a line that is run once for each source, whose input goes between the two lists.
[[nodiscard]] QString storedTemplate(const QStringList& beforeInput, const QStringList& afterInput);

} // namespace tovicut
