/*
 * Reads the kind behind the television standard in a job's target type and looks up its container
 * and video encoder in a table.
 */
#include "commandline/target_type.h"

#include "base/text.h"

#include <algorithm>
#include <iterator>

namespace tovicut {
namespace {

struct Kind {
    const char* name; ///< Behind the television standard: "pal-dvd"
    const char* extension;
    const char* videoEncoder;
};

constexpr Kind kinds[] = {
    {"vcd", ".mpg", "mpeg1video"}, {"svcd", ".mpg", "mpeg2video"}, {"dvd", ".mpg", "mpeg2video"},
    {"dv", ".dv", "dvvideo"},      {"dv50", ".dv", "dvvideo"},
};

} // namespace

std::optional<OwnTarget> ownTargetOf(const JobSettings& job)
{
    const QString target = job.EncodeGeneralObject.EncodeOption_TargetType.toLower();
    if (!target.contains('-') || sameText(job.EncodeContainer, "VOB"))
        return std::nullopt;
    // All that stands behind the first hyphen: "pal-dvd" gives "dvd". A kind that the table lacks
    // means no target, as does a missing hyphen.
    const QString kind = target.section('-', 1);
    const auto* found = std::ranges::find_if(kinds, [&](const Kind& each) { return kind == each.name; });
    if (found == std::end(kinds))
        return std::nullopt;
    return OwnTarget{target, found->extension, found->videoEncoder};
}

} // namespace tovicut
