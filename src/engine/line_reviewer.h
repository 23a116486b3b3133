#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tovicut {

/// Takes the line to run, or nothing to abandon the start.
using ReviewAnswer = std::function<void(const std::optional<QString>& line)>;

/// Shows a command line for editing and calls `answer` once, at any time. The next review waits for that.
using LineReviewer = std::function<void(const QString& line, ReviewAnswer answer)>;

} // namespace tovicut
