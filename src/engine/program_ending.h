#pragma once

#include "platform/child_process.h"

namespace tovicut {

/// How a program of a run ended, in one wording for every way, named as the user knows it ("FFmpeg"). Empty when it
/// exited well.
[[nodiscard]] QString endingOf(const QString& name, const ProcessResult& result);

} // namespace tovicut
