#pragma once

#include "model/filter_kind.h"
#include "settingswindow/row.h"

namespace tovicut {

/// In the order of the selector's rows.
enum class AdvancedPage {
    General,
    Generic,
    Mpeg,
    GopAndTimestamps,
    MotionEstimation,
    Quantizer,
    X264Part1,
    X264Part2,
    X265Part1,
    X265Part2,
    WebM,
    MpegTs,
    ProResAndDnxhd,
    Decoding,
    Audio,
};

/// `SettingsPage::Advanced` and `SettingsPage::Filter` are no pages themselves, but stand for one of the other two.
using PageId = std::variant<SettingsPage, AdvancedPage, FilterKind>;

struct PageDefinition {
    PageId id;
    Page (*rows)();
    int height = 560; ///< The least that the window has while it shows the page
};

// Each list is in the file of its name in pages/.
[[nodiscard]] std::vector<PageDefinition> mainPages();
[[nodiscard]] std::vector<PageDefinition> advancedPages();
[[nodiscard]] std::vector<PageDefinition> filterPages();

[[nodiscard]] std::vector<PageDefinition> allPages();

} // namespace tovicut
