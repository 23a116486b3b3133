/*
 * Finds the program that plays previews, and words the message for when there is none. Search and
 * message take the program's name from one function, so the user is told to install the very
 * program that was looked for.
 */
#include "media/preview_player.h"

#include "platform/special_folders.h"

#include <QDir>
#include <QFileInfo>

namespace tovicut {

QString previewPlayerName(PreviewPlayer player)
{
    return player == PreviewPlayer::Vlc ? "vlc" : "ffplay";
}

QString previewPlayerPath(PreviewPlayer player, const QString& ffmpeg)
{
    // With /opt/ff/ffmpeg in use, an executable /opt/ff/ffplay comes before whatever the general
    // search finds; VLC, or an empty path, goes straight to that search.
    if (player == PreviewPlayer::Standard && !ffmpeg.isEmpty()) {
        const QFileInfo beside(QFileInfo(ffmpeg).dir(), "ffplay");
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    return findProgram(previewPlayerName(player));
}

std::optional<UserMessage> missingPlayerMessage(PreviewPlayer player, const QString& ffmpeg)
{
    if (!previewPlayerPath(player, ffmpeg).isEmpty())
        return std::nullopt;
    const QString caption = player == PreviewPlayer::Vlc ? "VLC Player" : "QT Player";
    return UserMessage{caption + " is not installed.",
                       QString("Previews play in the program %1, which is not on this computer. Install it, or choose "
                               "the other player in the preferences.")
                           .arg(previewPlayerName(player))};
}

} // namespace tovicut
