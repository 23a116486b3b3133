#pragma once

#include "catalog/menus.h"
#include "model/run_plan.h"
#include "settingswindow/row.h"

namespace tovicut {

[[nodiscard]] Page generalPage();
[[nodiscard]] Page videoPage();
[[nodiscard]] Page audioPage();
[[nodiscard]] Page softSubtitlePage();
[[nodiscard]] Page hardSubtitlePage();
[[nodiscard]] Page metadataPage();

/// One of the menus that the catalog offers for the page's job.
[[nodiscard]] MenuRows catalogRows(QStringList Menus::*menu);

/// What the job's lines would be, asked without a file made or written, under the user's preferences.
[[nodiscard]] RunPlan askedPlan(const Subject& subject, const batchObject& job);
/// The same for the subject's own job. Each is a whole build of the job, and a showing of a page, whose rows ask for it
/// many times, builds it once.
[[nodiscard]] RunPlan askedPlan(const Subject& subject);

} // namespace tovicut
