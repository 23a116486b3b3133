/*
 * Declares the functions that build the filter pages, grouped by the source file that defines
 * them. They all take no argument and return a Page, a signature that ofPicture relies on as it
 * takes such a function as its template argument. A new page needs a declaration here and an entry
 * in filterPages().
 */
#pragma once

#include "settingswindow/row.h"

namespace tovicut {

// geometry_pages.cpp
[[nodiscard]] Page croppingPage();
[[nodiscard]] Page paddingPage();
[[nodiscard]] Page scalePage();
[[nodiscard]] Page rotatePage();

// field_pages.cpp
[[nodiscard]] Page telecinePage();
[[nodiscard]] Page yadifPage();
[[nodiscard]] Page kernelDeinterlacingPage();
[[nodiscard]] Page motionDeinterlacingPage();
[[nodiscard]] Page w3fDeinterlacingPage();
[[nodiscard]] Page temporalInterlacingPage();
[[nodiscard]] Page interleaveFieldsPage();
[[nodiscard]] Page dejudderPage();

// colour_pages.cpp
[[nodiscard]] Page colorBalancePage();
[[nodiscard]] Page colorCurvesPage();
[[nodiscard]] Page colorMatrixPage();
[[nodiscard]] Page histogramEqPage();
[[nodiscard]] Page vignettePage();

// effect_pages.cpp
[[nodiscard]] Page dctDenoisePage();
[[nodiscard]] Page denoise3DPage();
[[nodiscard]] Page boxblurPage();
[[nodiscard]] Page unsharpenPage();
[[nodiscard]] Page enhancedLbgPage();
[[nodiscard]] Page edgeDetectPage();

// overlay_pages.cpp
[[nodiscard]] Page watermarkPage();
[[nodiscard]] Page renderTimecodePage();
[[nodiscard]] Page drawTextPage();

// fade_pages.cpp
[[nodiscard]] Page videoFadePage();
// Entered in filterPages() without ofPicture, unlike the video fade, so it stays usable in a job
// that writes no video.
[[nodiscard]] Page audioFadePage();

// sound_pages.cpp
[[nodiscard]] Page volumePage();
[[nodiscard]] Page audioTempoPage();
[[nodiscard]] Page earwaxPage();
[[nodiscard]] Page binauralPage();

} // namespace tovicut
