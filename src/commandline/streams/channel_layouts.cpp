#include "commandline/streams/channel_layouts.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <optional>

namespace tovicut {
namespace {

struct Layout {
    const char* name;
    const char* speakers;
};

// ffmpeg's own list, as "ffmpeg -layouts" gives it on both versions, up to the layouts of sixteen channels.
constexpr Layout layouts[] = {
    {"mono", "FC"},
    {"stereo", "FL+FR"},
    {"2.1", "FL+FR+LFE"},
    {"3.0", "FL+FR+FC"},
    {"3.0(back)", "FL+FR+BC"},
    {"4.0", "FL+FR+FC+BC"},
    {"quad", "FL+FR+BL+BR"},
    {"quad(side)", "FL+FR+SL+SR"},
    {"3.1", "FL+FR+FC+LFE"},
    {"5.0", "FL+FR+FC+BL+BR"},
    {"5.0(side)", "FL+FR+FC+SL+SR"},
    {"4.1", "FL+FR+FC+LFE+BC"},
    {"5.1", "FL+FR+FC+LFE+BL+BR"},
    {"5.1(side)", "FL+FR+FC+LFE+SL+SR"},
    {"6.0", "FL+FR+FC+BC+SL+SR"},
    {"6.0(front)", "FL+FR+FLC+FRC+SL+SR"},
    {"hexagonal", "FL+FR+FC+BL+BR+BC"},
    {"6.1", "FL+FR+FC+LFE+BC+SL+SR"},
    {"6.1(back)", "FL+FR+FC+LFE+BL+BR+BC"},
    {"6.1(front)", "FL+FR+LFE+FLC+FRC+SL+SR"},
    {"7.0", "FL+FR+FC+BL+BR+SL+SR"},
    {"7.0(front)", "FL+FR+FC+FLC+FRC+SL+SR"},
    {"7.1", "FL+FR+FC+LFE+BL+BR+SL+SR"},
    {"7.1(wide)", "FL+FR+FC+LFE+BL+BR+FLC+FRC"},
    {"7.1(wide-side)", "FL+FR+FC+LFE+FLC+FRC+SL+SR"},
    {"octagonal", "FL+FR+FC+BL+BR+BC+SL+SR"},
    {"hexadecagonal", "FL+FR+FC+BL+BR+BC+SL+SR+TFL+TFC+TFR+TBL+TBC+TBR+WL+WR"},
};

} // namespace

QStringList speakersOf(const QString& layout)
{
    const auto* found = std::ranges::find_if(layouts, [&](const Layout& each) { return layout == each.name; });
    return found == std::end(layouts) ? QStringList() : QString(found->speakers).split('+');
}

int channelCountOfLayout(const QString& layout)
{
    static const QRegularExpression counted(R"(^(\d+)c$)");
    if (const auto match = counted.match(layout); match.hasMatch())
        return match.captured(1).toInt();
    return static_cast<int>(speakersOf(layout).size());
}

namespace {

/// The speakers that a downmix may put a channel into without moving it elsewhere in the room: a wide or a
/// front-of-centre into the front pair, a back into the sides or a side into the backs. A centre and an LFE have none
/// but themselves.
int groupOf(const QString& speaker)
{
    static const QStringList front{"FL", "FR", "FLC", "FRC", "WL", "WR"};
    static const QStringList surround{"SL", "SR", "BL", "BR", "BC", "SDL", "SDR"};
    if (front.contains(speaker))
        return 1;
    if (surround.contains(speaker))
        return 2;
    if (speaker.startsWith('T'))
        return 3;
    return 0;
}

/// How well `speakers` hold the channels of `own`: a channel kept as itself counts most, one that stays among its
/// neighbours less, one that has to move elsewhere or is lost counts against, and so does each speaker besides.
int fitOf(const QStringList& own, const QStringList& speakers)
{
    int fit = 0;
    for (const QString& speaker : own) {
        const auto isNeighbour = [&](const QString& other) {
            return groupOf(speaker) != 0 && groupOf(other) == groupOf(speaker);
        };
        if (speakers.contains(speaker))
            fit += 3;
        else if (std::ranges::any_of(speakers, isNeighbour))
            fit += 2;
        else
            fit -= 1;
    }
    for (const QString& speaker : speakers) {
        if (!own.contains(speaker))
            fit -= 1;
    }
    return fit;
}

} // namespace

QString nearestLayout(const QString& layout, const QStringList& candidates)
{
    const QStringList own = speakersOf(layout);
    if (own.isEmpty())
        return {};
    QString nearest;
    std::optional<int> best;
    for (const QString& candidate : candidates) {
        const QStringList speakers = speakersOf(candidate);
        if (speakers.isEmpty())
            continue;
        if (const int fit = fitOf(own, speakers); !best || fit > *best) {
            nearest = candidate;
            best = fit;
        }
    }
    return nearest;
}

} // namespace tovicut
