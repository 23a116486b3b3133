#pragma once

#include "model/job_settings.h"

#include <QStringList>

namespace tovicut {

[[nodiscard]] QStringList BuildMetadataOptions(const JobSettings& job);

/// Whether none of the source's tags may reach the output.
[[nodiscard]] bool discardsSourceMetadata(const JobSettings& job);

} // namespace tovicut
