#pragma once

#include "base/user_message.h"
#include "model/preferences.h"

#include <QStringList>

#include <vector>

namespace tovicut {

/// What a drop on the main window asks for. Its first item decides.
struct Drop {
    enum class Kind {
        Nothing,
        FFmpegExecutable, ///< By its name alone: `IsFFmpegBinary` has yet to test it
        FFmpegMissing,    ///< Files that cannot be taken until there is an ffmpeg
        Subtitle,         ///< For the job under the pointer
        Files,            ///< For the importer
    };

    Kind kind = Kind::Nothing;
    QStringList files;                ///< The one executable or subtitle file, or all that is to be imported
    std::vector<UserMessage> skipped; ///< One for each file that was left out
};

enum class DropTarget { Window, JobRow };

[[nodiscard]] Drop sortDroppedItems(const QStringList& paths, DropTarget target, const Preferences& preferences);

/// Files handed over from outside, each folder in place of all files in and below it, as a drop takes them.
[[nodiscard]] QStringList withFoldersWalked(const QStringList& paths);

} // namespace tovicut
