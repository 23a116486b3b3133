#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// A file's name is bytes, and need not be UTF-8 (`caf\xe9.mp4`, named on a system of another code page). Qt reads names
// as UTF-8 and writes them back as UTF-8, process arguments included, so such a name would become another one that
// does not exist. The program therefore never holds such a path as text: it holds a stand-in, a link to it in a
// private folder of this run, named as file managers show the name (each stray byte as U+FFFD). Every tool opens the
// link; ffmpeg writes through a link to a file that is not there yet into that file. What the program names after a
// file (an output, a folder to show) is worked out on the bytes behind the stand-in.

namespace tovicut {

/// The program's path for a path that the system gave as bytes: their text where they are UTF-8, else a stand-in.
[[nodiscard]] QString pathFromBytes(const QByteArray& path);

/// The path of a local file's address, as a drop or a file manager gives it; empty for any other address.
[[nodiscard]] QString pathFromAddress(const QUrl& address);

/// The bytes of the file that `path` names: those that its stand-in links to, or else the text's.
[[nodiscard]] QByteArray bytesOfPath(const QString& path);

/// The address of the file that `path` names, for a file manager.
[[nodiscard]] QUrl addressOfPath(const QString& path);

/// The path as the user knows it, to be shown: the bytes behind a stand-in, with U+FFFD where they are not UTF-8.
[[nodiscard]] QString readablePath(const QString& path);

// New names are made from old ones, and a name text keeps every byte of them: each byte that is not part of UTF-8 is a
// character of its own, U+DC80 to U+DCFF, which no UTF-8 text holds. For a name that is UTF-8 it is the name itself.

/// The name text of what `path` names.
[[nodiscard]] QString nameTextOf(const QString& path);
/// The bytes of a name text.
[[nodiscard]] QByteArray bytesOfNameText(const QString& text);
/// The program's path for a name text.
[[nodiscard]] QString pathFromNameText(const QString& text);

/// `name` + `ending` within the 255 bytes of a file's name, with as many characters as need be taken off the end of
/// `name`, and none of `ending`. Both are name texts.
[[nodiscard]] QString nameWithinLimit(QString name, const QString& ending);

/// The folder that holds what `path` names, as the program's path.
[[nodiscard]] QString folderOf(const QString& path);

/// The files and folders in a folder, as the program's paths, in no order. Links and special files are left out.
[[nodiscard]] QStringList entriesOf(const QString& folder);

/// Removes the file that `path` names, and never only its stand-in.
bool removeFile(const QString& path);

/// Removes the stand-ins of this run, when it ends.
void removeStandIns();

} // namespace tovicut
