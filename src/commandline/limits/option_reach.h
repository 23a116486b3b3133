#pragma once

#include "model/job_settings.h"

#include <variant>
#include <vector>

// Which jobs a setting of the advanced record takes effect in. The option tables and the settings pages both read this,
// so that a control is disabled exactly where its option stays off the command line.

namespace tovicut {

/// A field of the advanced record, whatever its type: `&AdvancedObject::EncodeOption_Loop`.
using AdvancedSetting =
    std::variant<bool AdvancedObject::*, int AdvancedObject::*, double AdvancedObject::*, QString AdvancedObject::*>;

/// The encoders that are built on ffmpeg's MPEG code. They share its options, but refuse those that their format lacks.
[[nodiscard]] const QStringList& mpegFamily();

/// The video's encoder of a job ("libx264", "copy", empty for none), and the major version of the ffmpeg that runs it,
/// 0 while that is not known. Some options act on one version alone.
struct VideoEncoding {
    QString encoder;
    int ffmpegVersion = 0;
};

/// Why the setting does nothing in this job, in one line for the control's tool tip. Empty when it takes effect.
[[nodiscard]] QString unreachedBecause(const JobSettings& job, const VideoEncoding& video,
                                       const AdvancedSetting& setting);

/// The same for one row of a menu, whose menu as a whole takes effect.
[[nodiscard]] QString rowUnreachedBecause(const JobSettings& job, const VideoEncoding& video, int AdvancedObject::*menu,
                                          int row);

/// What the job is told of a menu's row that it holds, as a preset may, where the page greys that row and the line
/// leaves the menu out: what the row chose is then not done, and the job says so.
struct LeftOutRow {
    QString note;
    bool ofTheSound = false;
};
[[nodiscard]] std::vector<LeftOutRow> leftOutRowsOf(const JobSettings& job, const VideoEncoding& video);

/// Whether the setting takes effect, with the value that the job holds.
[[nodiscard]] bool reaches(const JobSettings& job, const VideoEncoding& video, const AdvancedSetting& setting);

} // namespace tovicut
