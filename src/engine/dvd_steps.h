#pragma once

#include "engine/step.h"

namespace tovicut {

/// The steps that make a DVD's folder from its VOB files, and the image from that folder.
[[nodiscard]] std::vector<Step> dvdToolSteps(const DvdSettings& dvd, const QStringList& VOBFiles,
                                             const QString& folder);

} // namespace tovicut
