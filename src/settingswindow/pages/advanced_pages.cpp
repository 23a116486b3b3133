/*
 * Ties the id of each advanced page to the function that builds its rows, and makes two lists of
 * menu rows for such pages.
 */
#include "settingswindow/pages/advanced_pages.h"

#include "base/translations.h"
#include "settingswindow/page_list.h"
#include "settingswindow/rows.h"

namespace tovicut {

std::vector<PageDefinition> advancedPages()
{
    // The functions are stored, not called. No entry gives a height, so each page has the default
    // of 560.
    return {
        {AdvancedPage::General, codecCorePage},
        {AdvancedPage::Generic, framesAndColourPage},
        {AdvancedPage::Mpeg, mpegFlagsPage},
        {AdvancedPage::GopAndTimestamps, gopAndTimestampsPage},
        {AdvancedPage::MotionEstimation, motionEstimationPage},
        {AdvancedPage::Quantizer, quantizerPage},
        {AdvancedPage::X264Part1, x264Page},
        {AdvancedPage::X264Part2, x264FlagsPage},
        {AdvancedPage::X265Part1, x265Page},
        {AdvancedPage::X265Part2, x265FlagsPage},
        {AdvancedPage::WebM, webMPage},
        {AdvancedPage::MpegTs, mpegTsPage},
        {AdvancedPage::ProResAndDnxhd, proResAndDnxhdPage},
        {AdvancedPage::Decoding, decodingPage},
        {AdvancedPage::Audio, audioEncodersPage},
    };
}

QStringList defaultOrUpTo(int last)
{
    // For 3 the rows are "Default", 1, 2 and 3: "Default" takes row 0, which moves the number 2
    // into row 2.
    return QStringList{Translations::Option_Default} + numberRows(1, last);
}

QStringList encoderPresetRows()
{
    // "Disable" is row 0, so "Medium" is row 6 and "Placebo" row 10.
    return {"Disable", "Utra Fast", "Super Fast", "Very Fast", "Faster", "Fast",
            "Medium",  "Slow",      "Slower",     "Very Slow", "Placebo"};
}

} // namespace tovicut
