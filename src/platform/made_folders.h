#pragma once

#include <QByteArray>

namespace tovicut {

// The private folders that runs make (in the temporary folder, and inside output folders) are noted in a list of the
// user's, and each is held by a lock while a run uses it. A program that was killed leaves its folders unlocked: the
// next start removes them, with the half-written files in them, and nothing that it cannot prove its own.

/// Notes a folder that this user has just made for himself alone, and locks it. Returns the descriptor that holds the
/// lock, to be given to `releaseMadeFolder`; -1 when it could not be locked.
[[nodiscard]] int noteMadeFolder(const QByteArray& folder);

/// Lets go of the lock of a folder that is gone, or about to go.
void releaseMadeFolder(int descriptor);

/// Removes the noted folders that no program holds and that are still this user's alone, and forgets those that are
/// gone. Returns how many were removed.
int removeLeftFolders();

} // namespace tovicut
