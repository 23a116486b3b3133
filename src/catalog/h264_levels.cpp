/*
 * Brings a level's name to the spelling of a table of macroblock limits, then holds the picture's
 * size and rate against the row found. An unknown level or an empty size passes.
 */
#include "catalog/h264_levels.h"

#include <algorithm>
#include <cmath>

namespace tovicut::catalog {
namespace {

struct Level {
    const char* name;
    qint64 frameMacroblocks;
    qint64 macroblocksPerSecond;
};

// The limits of the standard's table of levels.
constexpr Level levels[] = {
    {"1", 99, 1485},         {"1b", 99, 1485},       {"1.1", 396, 3000},       {"1.2", 396, 6000},
    {"1.3", 396, 11880},     {"2", 396, 11880},      {"2.1", 792, 19800},      {"2.2", 1620, 20250},
    {"3", 1620, 40500},      {"3.1", 3600, 108000},  {"3.2", 5120, 216000},    {"4", 8192, 245760},
    {"4.1", 8192, 245760},   {"4.2", 8704, 522240},  {"5", 22080, 589824},     {"5.1", 36864, 983040},
    {"5.2", 36864, 2073600}, {"6", 139264, 4177920}, {"6.1", 139264, 8355840}, {"6.2", 139264, 16711680},
};

constexpr int macroblock = 16;

} // namespace

bool h264LevelHolds(const QString& level, QSize size, double frameRate)
{
    // The menu and stored presets write "3.0" as well as "3", and x264 takes "31" for 3.1.
    QString name = level.trimmed().toLower();
    // A dot goes in before ".0" comes off, so "40" becomes "4.0" and then "4". "1b" is a level's
    // own name and stays whole.
    if (!name.contains('.') && name.size() == 2 && name != "1b")
        name.insert(1, '.');
    if (name.endsWith(".0"))
        name.chop(2);
    const auto* found = std::ranges::find_if(levels, [&](const Level& each) { return name == each.name; });
    if (found == std::end(levels) || size.isEmpty())
        return true;

    // Rounded up, since a partly filled macroblock counts whole: 1920x1080 gives 120 x 68 = 8160,
    // within level 4's 8192.
    const qint64 across = (size.width() + macroblock - 1) / macroblock;
    const qint64 down = (size.height() + macroblock - 1) / macroblock;
    const qint64 frame = across * down;
    // Squares stand in for a square root: level 3 allows 113 macroblocks a side, as 113 x 113 =
    // 12769 is within 8 x 1620 = 12960.
    const bool sidesFit = across * across <= 8 * found->frameMacroblocks && down * down <= 8 * found->frameMacroblocks;
    // An unknown rate, zero or NaN, passes.
    const bool rateFits = !(frameRate > 0) || frame * frameRate <= found->macroblocksPerSecond * 1.0;
    return frame <= found->frameMacroblocks && sidesFit && rateFits;
}

} // namespace tovicut::catalog
