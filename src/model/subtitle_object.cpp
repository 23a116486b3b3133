/*
 * Judges a new subtitle by the kinds already listed: soft ones may join soft ones, while a hard
 * one must stand alone.
 */
#include "model/subtitle_object.h"

#include <algorithm>

namespace tovicut {

std::optional<UserMessage> refusalToAddSubtitle(const std::vector<SubtitleObject>& subtitles, SubtitleKind kind)
{
    const auto has = [&](SubtitleKind wanted) {
        return std::ranges::find(subtitles, wanted, &SubtitleObject::Type) != subtitles.end();
    };
    const QString mixing = "Mixing soft subtitles and hardburn subtitles is not adviced.";

    // Bars both kinds, but a second hard one mixes nothing, so its second text stays empty.
    if (has(SubtitleKind::Hard))
        return UserMessage{"There is already a hardburning subtitle.", kind == SubtitleKind::Soft ? mixing : QString()};
    if (kind == SubtitleKind::Hard && has(SubtitleKind::Soft))
        return UserMessage{"There is already a soft subtitle.", mixing};
    return std::nullopt;
}

} // namespace tovicut
