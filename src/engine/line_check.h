#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovicut {

/// ffmpeg's own words where it refuses an option of the line, or nothing.
using LineCheckAnswer = std::function<void(const std::optional<QString>& refusal)>;

/// Asks `ffmpeg` whether it takes the options of a line that holds words of the user's own, before the line runs, and
/// hands `done` ffmpeg's own answer where it does not. Nothing is read or written: each input is named by a file that
/// does not exist, and ffmpeg reads the options before it opens the inputs, and opens every input before any output.
/// A check that cannot run is no answer. `done` follows once, never from within this call, unless `owner` goes first.
void checkLineOptions(const QString& ffmpeg, const QStringList& arguments, QObject* owner, LineCheckAnswer done);

/// Asks `ffmpeg` whether the muxer `muxer` takes `tag` for the pictures of `encoder`, by one small frame written into a
/// private folder, and hands `done` ffmpeg's answer where the muxer refuses it: each muxer keeps its own list of the
/// tags of a codec, and ffmpeg fails at the file's header. Any other ending is no answer.
void checkVideoTag(const QString& ffmpeg, const QString& encoder, const QString& muxer, const QString& tag,
                   QObject* owner, LineCheckAnswer done);

} // namespace tovicut
