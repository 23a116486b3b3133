#pragma once

#include "model/source_info.h"

#include <QImage>

#include <functional>
#include <optional>

class QObject;

namespace tovicut {

/// The one ffmpeg line that probes a file, reading `analysedSeconds` of it first where ffmpeg's own analysis is too
/// short, and what it tells of the file by its text and by the checksums that it writes as data. Where that analysis
/// did not reach the picture, the source's `AnalysedSeconds` exceeds the line's, and the file is probed again with
/// those.
[[nodiscard]] QStringList probeArguments(const QString& path, double analysedSeconds = 0);
[[nodiscard]] SourceInfo probedSource(const QString& path, QString text, const QByteArray& checksums,
                                      double analysedSeconds = 0);
/// The line that reads all of a file where only all of it tells what a copy of it meets, as a copy reads it: the times
/// of every picture of a program stream, and the first sound's packets where the probe could not tell how they follow
/// one another (`SoundOrderUnread`). None for other files, or where the file is too large to be read at once.
[[nodiscard]] std::optional<QStringList> wholeReadArguments(const QString& path, const SourceInfo& source);
/// What that line's checksums tell of the source, where it ended well.
void takeWholeRead(SourceInfo& source, const QByteArray& checksums, bool succeeded);
/// Takes the source's sound for one whose timestamps do not follow its samples, which its line stamps anew from them.
/// The times of a transport stream's last packets then tell nothing of where its sound ends.
void stampSoundAnew(SourceInfo& source);
/// The line that reads the first sound of all of a file as a copy reads it, whatever its size, into checksums of
/// which `soundBunchedIn` tells whether it needs stamping anew.
[[nodiscard]] QStringList soundOrderArguments(const QString& path, const SourceInfo& source);
/// The options of an input that make ffmpeg read `seconds` of it before it tells what it holds; none for 0.
[[nodiscard]] QStringList analysisOptions(double seconds);

/// Asks ffmpeg what a file holds. A file that cannot be read has no streams: see `isMedia`.
///
/// `done` is never called from within this call, and not at all when `owner` is destroyed first. A probe that
/// `yieldsToOthers` runs at a low priority.
void ProbeMediaFile(const QString& ffmpeg, const QString& path, QObject* owner,
                    std::function<void(const SourceInfo&)> done, bool yieldsToOthers = false);

/// The same, with the picture of the file's row where its headers tell where that is taken: the same ffmpeg makes it as
/// it probes, since a start of ffmpeg and its opening of a film cost about as much as each of the two. The picture is
/// the one that `MakeThumbnail` makes, and null where that is still to be made.
void ProbeMediaFileAndThumbnail(const QString& ffmpeg, const QString& path, QObject* owner,
                                std::function<void(const SourceInfo&, const QImage&)> done,
                                bool yieldsToOthers = false);

} // namespace tovicut
