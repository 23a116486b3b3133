#pragma once

#include "platform/opened_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tovicut {

/// A folder that this user has made for himself alone, held open for as long as it lives, and named through what holds
/// it. Whoever may write the folder that it stands in may rename it and put a folder of their own at its name, and
/// may put this user's own folder there: what is written and read here still reaches this folder, wherever it has
/// gone, and what is renamed out of it lands in the folder that it was made in. It is noted in the user's list of made
/// folders and locked while it lives, and goes with all it holds when this object does; its name is removed only while
/// it still names this folder.
class HeldFolder {
public:
    /// Not valid.
    HeldFolder() = default;
    /// Made inside `parent`, named `stem` and six characters chosen at random. Not valid where the folder could not be
    /// made, or cannot be this user's alone, as on a file system without owners; nor where someone else's link lies on
    /// the way to `parent`, or neither this program nor its children could reach the folder but by a name that
    /// someone else may change. `problem` then says why, unless it is only a file system without owners.
    HeldFolder(const QByteArray& parent, const QByteArray& stem);
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    [[nodiscard]] bool isValid() const { return m_folder >= 0; }
    /// Why nothing is to be written in `parent`, where that is why the folder is not valid.
    [[nodiscard]] const QString& problem() const { return m_problem; }

    /// Its path as it was made: what a person is shown, and the name that the list of made folders keeps.
    [[nodiscard]] const QByteArray& path() const { return m_path; }

    /// The path of `name` in this folder as this program and the programs that it starts reach it: through the
    /// descriptor that holds the folder, so that no rename of the folder or of those above it leads elsewhere; without
    /// /proc, the folder's path, which no one else can change then.
    [[nodiscard]] QByteArray pathOf(const QByteArray& name) const;

    /// Whether the folder holds an entry of this name.
    [[nodiscard]] bool holds(const QByteArray& name) const;

    /// The names of what the folder holds.
    [[nodiscard]] QByteArrayList names() const;

    /// The regular file `name` in this folder, opened for reading through the descriptor that holds the folder.
    [[nodiscard]] OpenedFile openFile(const QByteArray& name) const;

    /// A new file `name` in this folder, opened for writing through the descriptor that holds the folder.
    [[nodiscard]] OpenedFile createFile(const QByteArray& name, mode_t mode) const;

    /// Renames `name` to `target` in the folder that this one was made in. The rename replaces whatever is at the
    /// target, a link included, and never writes through it.
    [[nodiscard]] bool moveOut(const QByteArray& name, const QByteArray& target) const;

    /// Renames `name` to `target` in the folder that this one was made in, only where nothing has that name: nothing
    /// there is replaced, and no link is written through. False, with `errno` EEXIST, where the name is taken.
    [[nodiscard]] bool moveOutAsNew(const QByteArray& name, const QByteArray& target) const;

    /// Removes the folder and all it holds now, as this object's end would.
    void remove();

private:
    QByteArray m_path;
    int m_parent = -1;  ///< The folder that it was made in
    int m_folder = -1;  ///< Holds the folder, and a lock on it while it is used
    QByteArray m_reach; ///< What names its entries: the descriptor's path, or where there is none, the folder's own
    QString m_problem;
};

/// Keeps the output folder that a person has chosen open from now on, where others could rename it and put another
/// folder, or a link to one, at its name: the private folders of runs are then made in the folder that was chosen, by
/// its name or not. A folder that only this user can change stays unheld, so that nothing keeps its disk busy.
void holdOutputFolder(const QString& folder);

/// How this program and the programs that it starts name what the descriptor holds open, whatever is put at its name:
/// this process's own entry in /proc, not /proc/self, which the children may enter while its user may inspect this
/// process. Where they may not, as in a session that makes the program not dumpable, the children inherit the
/// descriptor and each reaches it through its own entry. Nothing without /proc.
[[nodiscard]] std::optional<QByteArray> reachOfDescriptor(int descriptor);

/// The folder at `path`, as an O_PATH descriptor of its own that the caller closes: the one held since it was chosen as
/// an output folder, or else the one reached one name at a time without following anyone else's link. -1 where there is
/// none, or it lies beyond someone else's link.
[[nodiscard]] int openFolderAsChosen(const QByteArray& path);

struct EntryAsChosen {
    int descriptor = -1;           ///< O_PATH, or -1
    bool passesOthersLink = false; ///< Why it is -1, where that is why
    int error = 0;                 ///< Else why, as `errno` tells it
};

/// What the absolute `path` names, as an O_PATH descriptor of its own that the caller closes, reached as
/// `openFolderAsChosen` reaches a folder: each name on the way is opened without following a link, and a link of this
/// user's or the superuser's is then read and followed from the folder that holds it, the last name's too, while
/// anyone else's is not followed at all. What the descriptor holds is what was reached, whatever is renamed later.
[[nodiscard]] EntryAsChosen openEntryAsChosen(const QByteArray& path);

/// What `name` in the folder open at `folder` is, reached as `openEntryAsChosen` reaches the last name of a path: a
/// link of anyone else's there is not followed. The folder stays open.
[[nodiscard]] EntryAsChosen openEntryIn(int folder, const QByteArray& name);

/// Whether anything, a link too, has the name `path`. It is looked up in the folder that stands for its folder: the one
/// held since it was chosen, or else the one reached without following anyone else's link, so that what the look finds
/// tells nothing of a folder that a link swapped in on the way leads to. Nothing has a name in a folder that can be
/// reached only through someone else's link.
[[nodiscard]] bool holdsName(const QByteArray& path);

/// The names in the folder at `path`, read in the folder that stands for it, as `holdsName` looks: so that no name of a
/// folder that a link swapped in leads to is told. None where the folder can be reached only through someone else's
/// link.
[[nodiscard]] QByteArrayList namesInFolderAsChosen(const QByteArray& path);

/// Removes all that the folder open at `folder` holds, through that descriptor: links are removed, never followed.
void removeContents(int folder);

/// Removes the folder open at `folder`, with all it holds, and then `name` in the folder open at `parent` where that
/// name still is that folder. Returns whether the name was removed.
bool removeFolderThrough(int parent, const QByteArray& name, int folder);

} // namespace tovicut
