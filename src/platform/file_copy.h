#pragma once

#include "platform/opened_file.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tovicut {

/// Copies what `from` holds, as long as it was when the copy began and no longer, into `to`, a step at a time between
/// the event loop's other work: the window goes on answering through the copy of an hour of sound, with no thread and
/// no program of its own. `done` is told whether the copy is whole, never from within this call, and not at all when
/// `owner` goes first.
void copyInSteps(std::shared_ptr<const OpenedFile> from, OpenedFile to, QObject* owner,
                 std::function<void(bool isWhole)> done);

} // namespace tovicut
