#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovicut {

/// The bytes of a regular file; nothing when it cannot be read or is larger than any settings file could be.
[[nodiscard]] std::optional<QByteArray> readSmallFile(const QString& path);

/// Replaces a file whole or not at all, and creates its folder when that is missing. Only a regular file is replaced,
/// also where the name is a link to it: never a device, a pipe or a folder.
[[nodiscard]] bool writeFileSafely(const QString& path, const QByteArray& bytes);

/// Whether `writeFileSafely` would write here: the name, or what its links lead to, is a regular file or nothing yet.
[[nodiscard]] bool isReplaceable(const QString& path);

/// Makes a folder and those missing on the way to it, each for this user alone. Folders that are there stay as they
/// are.
[[nodiscard]] bool makePrivatePath(const QString& folder);

/// Whether a file, a folder or a link, even a dangling one, has this name. A name text counts byte for byte. It is
/// looked up in the folder as `holdsName` finds it, so that no link swapped in on the way lets the look tell what
/// another folder holds.
[[nodiscard]] bool isNameOnDisk(const QString& path);

/// Makes a folder of this user's alone, or says that it cannot be that: anyone may make a folder of its name in a
/// shared folder first.
[[nodiscard]] bool isPrivateFolder(const QString& path);

/// Whether the file lies on a disk of this machine, where a read returns or fails in a moment, rather than on a share
/// of the network, where a read can wait for as long as the server does not answer.
[[nodiscard]] bool isOnLocalDisk(const QString& path);

enum class LongStem {
    Kept,      ///< A name longer than a file's name may be is returned as it is, and cannot be written
    Shortened, ///< As many characters as need be are taken off the end of the stem's own name
};

/// The first of `stem` + `extension`, `stem` + "_0" + `extension`, `stem` + "_1" + `extension`... that is not taken.
[[nodiscard]] QString firstFreeName(const QString& stem, const QString& extension,
                                    const std::function<bool(const QString&)>& isTaken = isNameOnDisk,
                                    LongStem longStem = LongStem::Kept);

/// A path that a save dialog gave, with `extension` (".mp4") in place of the one typed, or added when none was. Only
/// `extension` itself and the `known` ones ("mov", without dots) count as typed, in any case: "Mr.Bean" and
/// "Trip.2024" keep their endings.
[[nodiscard]] QString withExtension(const QString& path, const QString& extension, const QStringList& known);

} // namespace tovicut
