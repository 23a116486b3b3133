#pragma once

#include "platform/child_process.h"

#include <optional>
#include <vector>

// What we say to xorriso, which burns the discs, and what it answers.

namespace tovicut {

struct Drive {
    QString address; ///< "/dev/sr0"
    QString model;

    bool operator==(const Drive&) const = default;
};

struct BurnRequest {
    QString image;
    QString drive;
    bool testOnly = false; ///< The laser stays off
    bool keepAppendable = false;
};

/// The program of both commands is empty when xorriso is not installed.
[[nodiscard]] Command driveListCommand();
[[nodiscard]] Command burnCommand(const BurnRequest& request);

[[nodiscard]] std::vector<Drive> drivesIn(const QString& driveList);

/// Nothing for a line that tells no progress.
[[nodiscard]] std::optional<int> burntPercent(const QString& line);

/// The file that xorriso would write in place of a disc; empty for a device.
[[nodiscard]] QString fileBehind(const QString& drive);

} // namespace tovicut
