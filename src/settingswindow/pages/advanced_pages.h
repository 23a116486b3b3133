#pragma once

#include "settingswindow/row.h"

// Jobs and preset files hold the row numbers of these pages' menus. No row may move or go, not even one whose option
// ffmpeg has dropped.

namespace tovicut {

[[nodiscard]] Page codecCorePage();
[[nodiscard]] Page framesAndColourPage();
[[nodiscard]] Page mpegFlagsPage();
[[nodiscard]] Page gopAndTimestampsPage();
[[nodiscard]] Page motionEstimationPage();
[[nodiscard]] Page quantizerPage();
[[nodiscard]] Page x264Page();
[[nodiscard]] Page x264FlagsPage();
[[nodiscard]] Page x265Page();
[[nodiscard]] Page x265FlagsPage();
[[nodiscard]] Page webMPage();
[[nodiscard]] Page mpegTsPage();
[[nodiscard]] Page proResAndDnxhdPage();
[[nodiscard]] Page decodingPage();
[[nodiscard]] Page audioEncodersPage();

/// "Default", then the numbers from 1, so that each stands in the row of its own number.
[[nodiscard]] QStringList defaultOrUpTo(int last);

/// The speeds that x264 and x265 share.
[[nodiscard]] QStringList encoderPresetRows();

} // namespace tovicut
