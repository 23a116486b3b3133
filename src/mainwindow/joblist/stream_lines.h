#pragma once

#include "model/batch_object.h"

#include <QString>

#include <functional>

namespace tovicut {

/// The lines of a job's row that tell what its source holds.
struct StreamLines {
    QString video;
    QString audio;
    QString subtitles;
};

/// `fits` says whether a line fits the row. A video line that does not fit leaves out the facts that tell least
/// first, the pixel format, then the pixels' shape, then the bitrate, so that the codec, the size and the rate stay.
[[nodiscard]] StreamLines streamLinesOf(const batchObject& job, const std::function<bool(const QString&)>& fits);

} // namespace tovicut
