#pragma once

#include <QPixmap>

namespace tovicut {

/// The application's icon with the average progress of the converting jobs, and a counter when there are many jobs.
[[nodiscard]] QPixmap progressIcon(qint64 progressSum, int convertingCount, int jobCount);

} // namespace tovicut
