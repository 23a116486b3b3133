#pragma once

#include "model/source_info.h"

#include <functional>

class QObject;

namespace tovicut {

/// The one ffmpeg line that probes a file, and what it tells of the file by its text and by the checksums that it
/// writes as data.
[[nodiscard]] QStringList probeArguments(const QString& path);
[[nodiscard]] SourceInfo probedSource(const QString& path, QString text, const QByteArray& checksums);

/// Asks ffmpeg what a file holds. A file that cannot be read has no streams: see `isMedia`.
///
/// `done` is never called from within this call, and not at all when `owner` is destroyed first. A probe that
/// `yieldsToOthers` runs at a low priority.
void ProbeMediaFile(const QString& ffmpeg, const QString& path, QObject* owner,
                    std::function<void(const SourceInfo&)> done, bool yieldsToOthers = false);

} // namespace tovicut
