#pragma once

#include "base/user_message.h"

#include <QByteArray>

#include <optional>

namespace tovicut {

// The private folders that runs make (in the temporary folder, and inside output folders) are noted in a list of the
// user's, and each is held by a lock while a run uses it. A program that was killed leaves its folders unlocked: the
// next start removes them, with the half-written files in them, and nothing that it cannot prove its own.

/// Notes a folder that this user has just made for himself alone, open at `descriptor`, with the device and the inode
/// that it has, and when it was made: a folder that anyone puts at its name later has others. Locks the folder through
/// the descriptor, which holds the lock until it is closed.
void noteMadeFolder(const QByteArray& folder, int descriptor);

struct LeftFolders {
    int removed = 0;
    /// Where the list cannot be read, as where something other than a file has its name.
    std::optional<UserMessage> problem;
};

/// Removes the noted folders that no program holds and that are still the folders that were made, this user's alone,
/// and forgets those that are gone or are not.
LeftFolders removeLeftFolders();

} // namespace tovicut
